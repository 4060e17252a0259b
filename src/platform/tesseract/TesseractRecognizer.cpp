// Tesseract 5 in LSTM mode, English only, with the dictionaries off: addresses and tickers are no
// words, and a dictionary "corrects" them into other ones. The engine's own line confidence
// follows each word's weakest glyph, so a line's confidence here is the mean of its glyphs'.
// Strips are not inverted: screens mix light and dark, and the engine binarises line by line.
// Re-reads that ask for it run the Latin-script model instead.
// This file is the module veltrax-ocr.so, which the app loads when it first reads text: the
// engine and what it links (leptonica and its image formats, curl, archive) stay out of the
// process until then.
#include "platform/TextRecognizer.h"

#include <QFile>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

extern "C" void omp_set_max_active_levels(int);

namespace {

using Engine = std::unique_ptr<tesseract::TessBaseAPI>;
using Model = TextRecognizer::Model;

// The parts of a model file a read uses. The LSTM engine loads its word list whatever the
// dictionary settings say, and it reads the whole file before it picks its parts: the
// Latin-script word list is 89 MB, which the process would hold for as long as the engine lives.
// The file is a count, a table of that many offsets (-1 for a part it lacks) and the parts in the
// table's order; the copy given to the engine lacks the word list.
bool withoutWordList(const char* name, std::vector<char>* data) {
  constexpr int wordList = 19;
  QFile file(QFile::decodeName(name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  qint32 count = 0;
  if (file.read(reinterpret_cast<char*>(&count), sizeof count) != sizeof count) return false;
  // A file of another layout (or byte order) is the engine's to make sense of, whole.
  if (count <= wordList || count > 64) {
    const QByteArray whole = QByteArray(reinterpret_cast<const char*>(&count), sizeof count) + file.readAll();
    data->assign(whole.begin(), whole.end());
    return true;
  }
  std::vector<qint64> offsets(static_cast<size_t>(count)), kept(static_cast<size_t>(count), -1);
  const qint64 table = qint64(sizeof count) + qint64(sizeof(qint64)) * count;
  if (file.read(reinterpret_cast<char*>(offsets.data()), table - qint64(sizeof count)) != table - qint64(sizeof count))
    return false;
  data->assign(size_t(table), 0);
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] < table || offsets[i] > size) continue;
    qint64 end = size;
    for (size_t j = i + 1; j < offsets.size(); ++j)
      if (offsets[j] >= 0) {
        end = offsets[j];
        break;
      }
    if (end < offsets[i]) return false;
    if (i == wordList) continue;
    kept[i] = qint64(data->size());
    data->resize(data->size() + size_t(end - offsets[i]));
    if (!file.seek(offsets[i]) || file.read(data->data() + kept[i], end - offsets[i]) != end - offsets[i]) return false;
  }
  std::memcpy(data->data(), &count, sizeof count);
  std::memcpy(data->data() + sizeof count, kept.data(), size_t(table) - sizeof count);
  return true;
}

Engine make(Model model) {
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
  std::vector<std::string> values{"0", "0"};
  const char* language = model == Model::english ? "eng" : "Latin";
  if (api->Init(nullptr, 0, language, tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false, withoutWordList) !=
      0)
    return nullptr;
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
    Lease lease = take(Model::english);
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

  std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed, Model model) override {
    Lease lease = take(model);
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

  void prepare() override {
    take(Model::english);
    take(Model::latinScript);
  }

private:
  // An engine for one read, given back when the read ends. Making one costs far more than a read,
  // so engines are kept, one for each read that ran at the same time as the others.
  struct Lease {
    TesseractRecognizer& owner;
    Model model;
    Engine api;
    ~Lease() {
      if (!api) return;
      {
        const std::lock_guard hold(owner.lock);
        owner.idle[size_t(model)].push_back(std::move(api));
      }
      owner.changed.notify_all();
    }
  };
  Lease take(Model model) {
    // One core per read: the engine's own threads would take three times the CPU for a tenth
    // less time, and on a busy machine their spinning made a read ten times slower. The engine
    // asks for its thread count in the code itself, which no thread-count setting overrides;
    // allowing no active level runs every parallel region on the calling thread. The setting
    // belongs to that thread.
    omp_set_max_active_levels(0);
    std::unique_lock hold(lock);
    if (model == Model::latinScript && noLatinScript) model = Model::english;
    // A read that starts while an engine is being made (the warm-up's) waits for that one.
    std::vector<Engine>& kept = idle[size_t(model)];
    changed.wait(hold, [&] { return !kept.empty() || making[size_t(model)] == 0; });
    if (!kept.empty()) {
      Engine api = std::move(kept.back());
      kept.pop_back();
      return Lease{*this, model, std::move(api)};
    }
    ++making[size_t(model)];
    hold.unlock();
    Engine api = make(model);
    hold.lock();
    --making[size_t(model)];
    // Without the Latin-script data the English model reads in its place, for good.
    if (!api && model == Model::latinScript) {
      noLatinScript = true;
      hold.unlock();
      changed.notify_all();
      return take(Model::english);
    }
    hold.unlock();
    changed.notify_all();
    return Lease{*this, model, std::move(api)};
  }

  std::mutex lock;
  std::condition_variable changed;
  std::array<std::vector<Engine>, 2> idle;
  std::array<int, 2> making{};
  bool noLatinScript = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TextRecognizer* veltrax_ocr_create(int version) {
  if (version != TextRecognizer::moduleVersion) return nullptr;
  return new TesseractRecognizer;
}
