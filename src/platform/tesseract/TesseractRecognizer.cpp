// Tesseract 5 in LSTM mode, English only, with the dictionaries off: addresses and tickers are no
// words, and a dictionary "corrects" them into other ones. The engine's own line confidence
// follows each word's weakest glyph, so a line's confidence here is the mean of its glyphs'.
// Strips are not inverted: screens mix light and dark, and the engine binarises line by line.
#include "platform/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <mutex>
#include <vector>

extern "C" void omp_set_num_threads(int);

namespace {

// One engine per thread, made on its first use and kept: making one costs far more than a read.
tesseract::TessBaseAPI* engine() {
  thread_local std::unique_ptr<tesseract::TessBaseAPI> api;
  thread_local bool tried = false;
  if (!tried) {
    tried = true;
    // One core per read: the engine's own threads would take three times the CPU for a tenth
    // less time.
    omp_set_num_threads(1);
    auto fresh = std::make_unique<tesseract::TessBaseAPI>();
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values{"0", "0"};
    if (fresh->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) == 0) {
      fresh->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
      fresh->SetVariable("debug_file", "/dev/null");
      api = std::move(fresh);
    }
  }
  return api.get();
}

void setImage(tesseract::TessBaseAPI& api, const QImage& gray) {
  api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
  api.SetSourceResolution(144);
}

class TesseractRecognizer final : public TextRecognizer {
public:
  QList<RecognizedText> recognize(const QImage& image) override {
    tesseract::TessBaseAPI* api = engine();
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
        for (qsizetype i = 0; i < text.size(); ++i) lines.last().boxes.append(QRectF(left, top, right - left, bottom - top));
        lines.last().text += text;
        confidenceSum += it->Confidence(tesseract::RIL_SYMBOL);
        ++glyphs;
      } while (it->Next(tesseract::RIL_SYMBOL));
    finish();
    api->Clear();
    return lines;
  }

  std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed) override {
    tesseract::TessBaseAPI* api = engine();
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
};

}  // namespace

TextRecognizer& TextRecognizer::system() {
  static TesseractRecognizer recognizer;
  return recognizer;
}
