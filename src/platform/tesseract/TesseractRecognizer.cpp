// Tesseract 5 in LSTM mode, English only, with the dictionaries off: addresses and tickers are no
// words, and a dictionary "corrects" them into other ones. The engine's own line confidence
// follows each word's weakest glyph, so a line's confidence here is the mean of its glyphs'.
// Strips are not inverted: screens mix light and dark, and the engine binarises line by line.
// This file is the module veltrax-ocr.so, which the app loads when it first reads text: the
// engine and what it links (leptonica and its image formats, curl, archive) stay out of the
// process until then.
#include "platform/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

extern "C" void omp_set_max_active_levels(int);

namespace {

using Engine = std::unique_ptr<tesseract::TessBaseAPI>;

Engine make() {
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
  std::vector<std::string> values{"0", "0"};
  if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) return nullptr;
  api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
  api->SetVariable("debug_file", "/dev/null");
  return api;
}

void setImage(tesseract::TessBaseAPI& api, const QImage& gray) {
  api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
  api.SetSourceResolution(144);
}

class TesseractRecognizer final : public TextRecognizer {
public:
  QList<RecognizedText> recognize(const QImage& image) override {
    Lease lease = take();
    tesseract::TessBaseAPI* api = lease.api.get();
    if (!api || image.isNull()) throw Failure{};
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    setImage(*api, gray);
    if (api->Recognize(nullptr) != 0) throw Failure{};
    QList<RecognizedText> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    double confidenceSum = 0;
    int glyphs = 0;
    auto finish = [&] {
      if (lines.isEmpty()) return;
      lines.last().confidence = glyphs ? confidenceSum / glyphs / 100.0 : 0;
      confidenceSum = 0;
      glyphs = 0;
    };
    if (it) do {
        const std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (!symbol) continue;
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || lines.isEmpty()) {
          finish();
          lines.append(RecognizedText{});
        } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
          lines.last().text += u' ';
          lines.last().boxes.append(QRectF());
        }
        int left = 0, top = 0, right = 0, bottom = 0;
        it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom);
        const QString text = QString::fromUtf8(symbol.get());
        for (qsizetype i = 0; i < text.size(); ++i)
          lines.last().boxes.append(QRectF(left, top, right - left, bottom - top));
        lines.last().text += text;
        confidenceSum += it->Confidence(tesseract::RIL_SYMBOL);
        ++glyphs;
      } while (it->Next(tesseract::RIL_SYMBOL));
    finish();
    api->Clear();
    return lines;
  }

  std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed) override {
    Lease lease = take();
    tesseract::TessBaseAPI* api = lease.api.get();
    if (!api || box.isEmpty()) return std::nullopt;
    const QImage gray = image.copy(box).convertToFormat(QImage::Format_Grayscale8);
    api->SetVariable("tessedit_char_whitelist", allowed.toUtf8().constData());
    api->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    setImage(*api, gray);
    const std::unique_ptr<char[]> text(api->GetUTF8Text());
    api->SetVariable("tessedit_char_whitelist", "");
    api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    api->Clear();
    if (!text) return std::nullopt;
    const QString read = QString::fromUtf8(text.get()).trimmed();
    if (read.isEmpty()) return std::nullopt;
    return read;
  }

  void prepare() override { take(); }

private:
  // An engine for one read, given back when the read ends. Making one costs far more than a read,
  // so engines are kept, one for each read that ran at the same time as the others.
  struct Lease {
    TesseractRecognizer& owner;
    Engine api;
    ~Lease() {
      if (!api) return;
      {
        const std::lock_guard hold(owner.lock);
        owner.idle.push_back(std::move(api));
      }
      owner.changed.notify_all();
    }
  };
  Lease take() {
    // One core per read: the engine's own threads would take three times the CPU for a tenth
    // less time, and on a busy machine their spinning made a read ten times slower. The engine
    // asks for its thread count in the code itself, which no thread-count setting overrides;
    // allowing no active level runs every parallel region on the calling thread. The setting
    // belongs to that thread.
    omp_set_max_active_levels(0);
    std::unique_lock hold(lock);
    // A read that starts while an engine is being made (the warm-up's) waits for that one.
    changed.wait(hold, [this] { return !idle.empty() || making == 0; });
    if (!idle.empty()) {
      Engine api = std::move(idle.back());
      idle.pop_back();
      return Lease{*this, std::move(api)};
    }
    ++making;
    hold.unlock();
    Engine api = make();
    hold.lock();
    --making;
    hold.unlock();
    changed.notify_all();
    return Lease{*this, std::move(api)};
  }

  std::mutex lock;
  std::condition_variable changed;
  std::vector<Engine> idle;
  int making = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TextRecognizer* veltrax_ocr_create(int version) {
  if (version != TextRecognizer::moduleVersion) return nullptr;
  return new TesseractRecognizer;
}
