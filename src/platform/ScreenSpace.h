#pragma once
// The global screen space of the app's screen rules: points, origin at the bottom-left corner of
// the primary screen, y up. Qt, X11 and AT-SPI count from the top-left corner, y down; the one
// flip between them needs the primary screen's height and reads the same both ways.
// Rectangles here are half-open, as the rules take them: QRectF::contains counts its right and
// bottom edges.

#include <QPointF>
#include <QRectF>

#include <cmath>

namespace ScreenSpace {

inline bool contains(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}
inline QPointF flip(QPointF p, double primaryHeight) {
  return {p.x(), primaryHeight - p.y()};
}
inline QRectF flip(const QRectF& r, double primaryHeight) {
  return {r.x(), primaryHeight - r.bottom(), r.width(), r.height()};
}
inline double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace ScreenSpace
