#pragma once
// A scripted recogniser: the lines it reads, and what a re-read of any box gives.

#include "platform/TextRecognizer.h"

#include <atomic>
#include <functional>

class FakeTextRecognizer final : public TextRecognizer {
public:
  QList<RecognizedText> recognize(const QImage& image) override {
    ++reads;
    lastSize = image.size();
    if (fails) throw Failure{};
    return lines;
  }
  std::optional<QString> reread(const QImage&, const QRect& box, const QString&, Model) override {
    rereadBoxes << box;
    return rereadAs ? rereadAs(box) : std::nullopt;
  }

  void prepare() override { ++prepared; }

  // One line whose units all lie in one box each, laid out from `box` (image pixels, top-left)
  // one equal cell per unit.
  static RecognizedText line(const QString& text, QRectF box, double confidence = 0.9) {
    RecognizedText t{text, confidence, {}};
    const double cell = box.width() / std::max<qsizetype>(text.size(), 1);
    for (qsizetype i = 0; i < text.size(); ++i)
      t.boxes << (text[i] == u' ' ? QRectF() : QRectF(box.x() + i * cell, box.y(), cell, box.height()));
    return t;
  }

  QList<RecognizedText> lines;
  bool fails = false;
  std::function<std::optional<QString>(const QRect&)> rereadAs;
  QList<QRect> rereadBoxes;
  QSize lastSize;
  int reads = 0;
  std::atomic<int> prepared = 0;  // from any thread
};
