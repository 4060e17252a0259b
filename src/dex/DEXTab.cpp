/*
 * Computes and paints the tab from its two flags and the area it is given, keeping no other state.
 * frame places the rectangle, shape builds the outline on it, and paint layers glow, fill, border,
 * symbol and text in that order.
 */
#include "dex/DEXTab.h"

#include "dex/ChartFormats.h"
#include "platform/Translation.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>

QRectF DEXTab::frame(const QRectF& area) const {
  const double x = left ? area.left() : area.right() - tabWidth;
  // In a 108 x 166 area the tab starts 20 down, and its x offset is 0 on the left or 26 on the
  // right.
  return {x, area.top() + (area.height() - tabHeight) / 2, tabWidth, tabHeight};
}

QPainterPath DEXTab::shape(const QRectF& area) const {
  const QRectF t = frame(area);
  const double d = 2 * radius;
  QPainterPath path;
  if (left) {
    path.moveTo(t.topLeft());
    path.lineTo(t.right() - radius, t.top());
    // arcTo takes the full circle's box and counts angles anticlockwise from the right, so 90 with
    // a sweep of -90 runs from the top to the right side.
    path.arcTo(QRectF(t.right() - d, t.top(), d, d), 90, -90);
    path.lineTo(t.right(), t.bottom() - radius);
    path.arcTo(QRectF(t.right() - d, t.bottom() - d, d, d), 0, -90);
    path.lineTo(t.bottomLeft());
  } else {
    path.moveTo(t.topRight());
    path.lineTo(t.left() + radius, t.top());
    path.arcTo(QRectF(t.left(), t.top(), d, d), 90, 90);
    path.lineTo(t.left(), t.bottom() - radius);
    path.arcTo(QRectF(t.left(), t.bottom() - d, d, d), 180, 90);
    path.lineTo(t.bottomRight());
  }
  path.closeSubpath();
  return path;
}

QColor DEXTab::ink() const {
  return hot ? dropTabHotInk() : dropTabInk();
}
QColor DEXTab::fill() const {
  return hot ? dropTabHotFill() : dropTabFill();
}
QColor DEXTab::border() {
  return dropTabBorder();
}

void DEXTab::paint(QPainter& p, const QRectF& area) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath outline = shape(area);
  // The glow: the outline stroked ever wider and fainter, standing in for a blur.
  const double blur = hot ? 15 : 10, opacity = hot ? 0.38 : 0.16;
  // Hot strokes run 15, 13 and so on down to 1, idle ones from 10 to 2. The pen is centred on the
  // outline, so a width of 2 * step reaches step pixels outwards.
  for (int step = int(blur); step > 0; step -= 2) {
    QColor glow = mint();
    glow.setAlphaF(float(opacity * 2 / blur * (1 - double(step) / (blur + 1))));
    p.setPen(QPen(glow, 2 * step, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);
  }
  p.fillPath(outline, fill());
  // The border lies inside the outline.
  p.save();
  // Clipping hides the outer half of the 3-pixel pen, leaving 1.5 inside. The inner save and
  // restore keep the clip from the symbol and text.
  p.setClipPath(outline);
  p.setPen(QPen(border(), 3));
  p.drawPath(outline);
  p.restore();

  const QRectF t = frame(area);
  const QFont font = uiFont(15, QFont::Bold);
  const double textHeight = QFontMetricsF(font).height();
  // Centres the 26-pixel symbol, the 8-pixel gap and the text as one block: a text height of 18
  // makes 52, starting 26 above the centre.
  const double top = t.center().y() - (26 + 8 + textHeight) / 2;
  Symbols::draw(p, QStringLiteral("chart.line.uptrend.xyaxis"), QRectF(t.center().x() - 13, top, 26, 26), 26, ink());
  p.setPen(ink());
  p.setFont(font);
  p.drawText(QRectF(t.left(), top + 26 + 8, t.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop,
             ::tr(QStringLiteral("DEX")));
  p.restore();
}
