/*
 * Sizes and paints a capsule button whose face is either a text or a symbol. sizeHint() and
 * paintEvent() share the same padding and both test the symbol first, so a change to one layout
 * needs the same change in the other.
 */
#include "ui/SoftButton.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>

#include <cmath>

SoftButton::SoftButton(const QString& text, bool primary, QWidget* parent) : PanelButton(parent), isPrimary(primary) {
  setText(text);
  setFont(uiFont(11, primary ? QFont::Medium : QFont::Normal));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SoftButton::setSymbol(const QString& name) {
  symbol = name;
  // Copied before the text is cleared, or the name would be empty.
  setAccessibleName(text());
  setText(QString());
  updateGeometry();
  update();
}

QSize SoftButton::sizeHint() const {
  if (!symbol.isEmpty()) return QSize(int(std::ceil(14 + 2 * padding())), height);
  const double textWidth = fontMetrics().horizontalAdvance(text());
  return QSize(int(std::ceil(textWidth + 2 * padding())), height);
}

void SoftButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(isDown() ? 0.68 : 1.0);
  const QRectF box = QRectF(rect());
  p.fillPath(capsule(box), isPrimary ? primaryFill() : chip());
  // The border lies inside the capsule's edge.
  p.setPen(QPen(withAlpha(paper(), 0.18), 1));
  p.drawPath(capsule(box.adjusted(0.5, 0.5, -0.5, -0.5)));
  paintFocusRing(p, capsule(ringBox()), ember(), 2);
  p.setPen(paper());
  p.setFont(font());
  const QRectF inner = box.adjusted(padding(), 0, -padding(), 0);
  if (!symbol.isEmpty()) {
    Symbols::draw(p, symbol, QRectF(inner.center() - QPointF(7, 7), QSizeF(14, 14)), 14, paper());
    return;
  }
  // A text 40 wide on a plain button gives a hint of 64 and 40 inside the padding; the limit of 41
  // leaves room for rounding, so a label that fits is not elided.
  p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
             fontMetrics().elidedText(text(), Qt::ElideRight, int(inner.width()) + 1));
}
