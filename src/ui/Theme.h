#pragma once
// The one dark theme every surface of the panel draws with: colours from 24-bit hex values, the
// seven theme values and the font helper. Sizes are points: one point is one logical pixel.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

// A colour's channels from 0 to 1. Red is taken unmasked, so bits above the 24th raise it past 1.
struct RGB {
  double red = 0, green = 0, blue = 0;
  bool operator==(const RGB&) const = default;
};
RGB rgb(qint64 v);
// The hex value as a colour at full opacity (Qt keeps a red above 1 as an extended colour).
QColor hexColor(qint64 v);

const QColor& ink();    // black: text on `paper`
const QColor& paper();  // white: the panel's default text and icons
const QColor& fade();   // secondary text, captions, back and close controls
const QColor& ember();  // accent text and icons
const QColor& tile();   // card and row backgrounds
const QColor& chip();   // plain buttons and unselected chips

// `curve`: the rounded outline of cards, rows and tiles.
inline constexpr double curveRadius = 14;
QPainterPath curve(const QRectF& rect);
QPainterPath capsule(const QRectF& rect);

// The desktop's sans-serif at `pixels` logical pixels; fractional sizes stay exact.
QFont uiFont(double pixels, QFont::Weight weight = QFont::Normal);
