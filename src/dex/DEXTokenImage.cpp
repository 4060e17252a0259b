/*
 * Draws a token's round picture, either from the widget's own state or into another painter
 * through the static paint(). The setters store their values and ask for a redraw, and
 * paintEvent() hands those values to paint(), so both routes give the same look.
 */
#include "dex/DEXTokenImage.h"

#include "dex/ChartFormats.h"
#include "platform/Text.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

DEXTokenImage::DEXTokenImage(double size, QWidget* parent) : QWidget(parent), side(size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DEXTokenImage::set(const std::optional<QImage>& bitmap, const QString& label) {
  picture = bitmap;
  text = label;
  update();
}

void DEXTokenImage::setDiameter(double size) {
  side = size;
  // The size policy is fixed, so the layout follows a new diameter only once it is told to ask
  // sizeHint() again.
  updateGeometry();
  update();
}

QSize DEXTokenImage::sizeHint() const {
  const int s = int(std::ceil(side));
  return {s, s};
}

QString DEXTokenImage::letters(const QString& label) {
  return truncateGraphemes(label, 2).toUpper();
}

void DEXTokenImage::paint(QPainter& p, const QRectF& box, const std::optional<QImage>& bitmap, const QString& label) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath circle;
  circle.addEllipse(box);
  p.setClipPath(circle);
  // A null bitmap gets the letters too, which keeps its zero size out of the divisions below.
  if (bitmap && !bitmap->isNull()) {
    // Scaled to fill: the shorter side meets the circle, the longer one is cut off.
    const QSizeF source = bitmap->size();
    // A 200 by 100 picture in a 40 by 40 box gives max(0.2, 0.4) = 0.4, so it is drawn 80 by 40
    // and loses 20 on each side.
    const double scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    p.drawImage(target, *bitmap);
  } else {
    QColor disc = mint();
    disc.setAlphaF(0.15f);
    p.fillPath(circle, disc);
    const QString shown = letters(label);
    if (!shown.isEmpty()) {
      p.setFont(uiFont(letterSize(box.width()), QFont::Bold));
      p.setPen(mint());
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
  }
  p.setClipping(false);
  QColor ring = paper();
  ring.setAlphaF(0.13f);
  p.setPen(QPen(ring, 1));
  p.setBrush(Qt::NoBrush);
  // Half a unit inward keeps the whole one-wide stroke inside the box.
  p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  p.restore();
}

void DEXTokenImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, QRectF(0, 0, side, side), picture, text);
}
