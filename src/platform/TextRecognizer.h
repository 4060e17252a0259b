#pragma once
// On-device text recognition: the lines of text in an image, each with its confidence and the
// box of any range of its text. Blocking: call it off the main thread. The system engine lives in
// a module of its own (veltrax-ocr.so beside the executable), loaded on its first use, so that
// neither the engine nor the libraries it pulls in cost anything until text is read; it keeps
// one recogniser for each read running at once, made when first needed and kept.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

struct RecognizedText {
  QString text;
  double confidence = 0;  // 0...1: the mean of its glyphs' confidences
  // One box per UTF-16 unit of `text`, in image pixels from the top-left corner; empty for the
  // spaces between words.
  QList<QRectF> boxes;

  // The box of text[start, start + length) normalised to the image, origin at its bottom-left
  // corner; none when no glyph of the range has a box.
  std::optional<QRectF> boundingBox(qsizetype start, qsizetype length, QSizeF imageSize) const;
};

class TextRecognizer {
public:
  struct Failure : std::exception {
    const char* what() const noexcept override { return "text recognition unavailable"; }
  };

  virtual ~TextRecognizer() = default;
  // The lines in reading order. Throws Failure when the engine cannot run.
  virtual QList<RecognizedText> recognize(const QImage& image) = 0;
  // The trained model a re-read runs. The Latin-script one learnt every language written in Latin
  // letters, from other texts than the English one, and misreads other glyphs: two reads that the
  // two models agree on are worth more than two of one. Where its data is not installed, the
  // English model reads in its place.
  enum class Model { english, latinScript };
  // The text of one box of the image read as a single line of `allowed` characters only; none when
  // nothing is read.
  virtual std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed,
                                        Model model = Model::english) = 0;
  // Makes the engine ready, so that the next read does not wait for it to load; blocking, and
  // silent when the engine cannot run (the next read then fails).
  virtual void prepare() {}

  // Tesseract's LSTM engine with English, and the Latin-script model for re-reads that ask for it,
  // from the module beside the executable, or from the one `useModule` named before the first read.
  static TextRecognizer& system();
  static void useModule(const QString& path);
  // The same engine from the module file `path`, loaded on first use; a module that is missing,
  // does not load, or makes no engine fails every read.
  static std::unique_ptr<TextRecognizer> fromModule(const QString& path);
  // What the module exports: `moduleEntry`, called with `moduleVersion`, gives a new engine, or
  // none when the module was built against another version of this interface.
  static constexpr int moduleVersion = 2;
  static constexpr const char* moduleEntry = "veltrax_ocr_create";
  static constexpr const char* moduleName = "veltrax-ocr.so";
};
