#pragma once
// The tab at a screen edge while a token is dragged towards it: the chart symbol over "DEX" on
// a mint-edged tab whose screen-side corners are square. Idle and hot (a drop it takes is over
// it) differ in content colour, fill and glow only. Always laid out left to right.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

struct DEXTab {
  bool left;  // at the left screen edge
  bool hot;

  static constexpr double areaWidth = 108, areaHeight = 166, tabWidth = 82, tabHeight = 126, radius = 25;

  // The tab inside its 108 x 166 area: against the screen-side edge, centred vertically.
  QRectF frame(const QRectF& area) const;
  // Square corners on the screen side, rounded ones on the inner side.
  QPainterPath shape(const QRectF& area) const;
  QColor ink() const;
  QColor fill() const;
  static QColor border();
  void paint(QPainter& p, const QRectF& area) const;
};
