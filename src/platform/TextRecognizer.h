#pragma once
// On-device text recognition: the lines of text in an image, each with its confidence and the
// box of any range of its text. Blocking: call it off the main thread. The system engine keeps
// one recogniser per thread that uses it, made on that thread's first call and kept.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <exception>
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
  // The text of one box of the image read as a single line of `allowed` characters only; none when
  // nothing is read.
  virtual std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed) = 0;

  // Tesseract's LSTM engine with English and no dictionaries.
  static TextRecognizer& system();
};
