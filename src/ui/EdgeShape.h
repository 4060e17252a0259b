#pragma once
// The panel's outline: straight along the screen edge it sits against, with concave fillets of
// radius 46 into that edge at the top and the bottom and convex corners of radius 36 away from it.

#include <QPainterPath>
#include <QRectF>

class QWidget;

struct EdgeShape {
  bool right = false;  // the straight side lies at the right of the rectangle

  // Built at (0, 0) of the shape's own space from the rectangle's size alone. Sizes too small
  // for the corners fold the outline over itself; it is drawn as computed.
  QPainterPath path(const QRectF& rect) const;
  // With `shaped` (no compositor draws the see-through corners) `window` takes the outline at its
  // own size as its shape; without, it is a rectangle again. Called again on every resize.
  void shape(QWidget& window, bool shaped) const;
  // The same for any outline, given in the window's own space: the one way the app's see-through
  // windows are shaped where nothing blends them.
  static void shape(QWidget& window, const QPainterPath& outline, bool shaped);
};
