/*
 * Draws the strip and computes where a part of its text lands; both take the font from fontOf, so
 * the measured place fits the drawn text.
 */
#include "support/TextStrip.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont fontOf(const TextStrip& strip) {
  QFont font(strip.family);
  font.setPixelSize(strip.pixelSize);
  font.setWeight(QFont::Weight(strip.weight));
  return font;
}

}  // namespace

QImage TextStrip::render() const {
  QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(paper);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  // From here on units are points: at scale 2 a strip of 1120 by 126 becomes 2240 by 252 pixels.
  p.scale(scale, scale);
  if (!window.isEmpty()) p.fillRect(window, windowPaper);
  p.setFont(fontOf(*this));
  p.setPen(ink);
  p.drawText(QRectF(shift, drop, width, height), Qt::AlignCenter, text);
  return image;
}

QRectF TextStrip::place(const QString& part) const {
  const QFontMetricsF metrics(fontOf(*this));
  const double left = shift + (width - metrics.horizontalAdvance(text)) / 2;
  // The first occurrence counts; a part that is not in the text is placed at its start.
  const qsizetype at = std::max<qsizetype>(text.indexOf(part), 0);
  const double x = left + metrics.horizontalAdvance(text.left(at));
  return QRectF(x, drop + (height - metrics.height()) / 2, metrics.horizontalAdvance(part), metrics.height());
}
