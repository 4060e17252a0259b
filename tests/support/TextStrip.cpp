#include "support/TextStrip.h"

#include <QFont>
#include <QPainter>

QImage TextStrip::render() const {
  QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(paper);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(scale, scale);
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(weight));
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
  return image;
}
