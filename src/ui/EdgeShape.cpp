/*
 * Builds the panel's outline for a left edge, mirrors it for a right one, and can cut a window to
 * it with a mask.
 */
#include "ui/EdgeShape.h"

#include <QRegion>
#include <QTransform>
#include <QWidget>

QPainterPath EdgeShape::path(const QRectF& rect) const {
  const double w = rect.width(), h = rect.height();
  QPainterPath p;
  p.moveTo(0, 0);
  p.cubicTo(0, 25.76, 20.24, 46, 46, 46);
  p.lineTo(w - 36, 46);
  p.cubicTo(w - 15.84, 46, w, 61.84, w, 82);
  // The outer side starts 82 down: the fillet's 46 plus the corner's 36.
  p.lineTo(w, h - 82);
  p.cubicTo(w, h - 61.84, w - 15.84, h - 46, w - 36, h - 46);
  p.lineTo(46, h - 46);
  p.cubicTo(20.24, h - 46, 0, h - 25.76, 0, h);
  p.closeSubpath();
  if (!right) return p;
  // Maps x to w - x, so the straight side moves from 0 to w.
  return QTransform(-1, 0, 0, 1, w, 0).map(p);
}

void EdgeShape::shape(QWidget& window, bool shaped) const {
  shape(window, shaped ? path(QRectF(window.rect())) : QPainterPath(), shaped);
}

void EdgeShape::shape(QWidget& window, const QPainterPath& outline, bool shaped) {
  if (!shaped) {
    if (!window.mask().isEmpty()) window.clearMask();
    return;
  }
  window.setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
