#include "platform/TextRecognizer.h"

std::optional<QRectF> RecognizedText::boundingBox(qsizetype start, qsizetype length, QSizeF imageSize) const {
  QRectF united;
  for (qsizetype i = std::max<qsizetype>(start, 0); i < start + length && i < boxes.size(); ++i)
    if (!boxes[i].isEmpty()) united = united.isNull() ? boxes[i] : united.united(boxes[i]);
  if (united.isNull() || imageSize.isEmpty()) return std::nullopt;
  // Image boxes run from the top-left corner; the normalised box from the bottom-left.
  return QRectF(united.x() / imageSize.width(), 1 - united.bottom() / imageSize.height(),
                united.width() / imageSize.width(), united.height() / imageSize.height());
}
