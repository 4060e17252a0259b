#pragma once
// The player window's sizes and place, from the player's state and the usable area of its
// screen. Rectangles are in the screen rules' space: origin at the bottom-left corner of the
// primary screen, y up (ScreenSpace); the caller flips the result once for Qt.

#include <QRectF>

namespace MovieGeometry {

inline constexpr double chrome = 168;  // the surface outside the video: insets and control bar
inline constexpr double editor = 249;  // added while the link editor is open
inline constexpr double margins = 32;  // window width minus video width
inline constexpr double smallWidth = 448, largeWidth = 672, minimumWidth = 356;
inline constexpr double pageMinimum = 200, pageMaximum = 520;  // a large inline page's video height

struct State {
  bool editing = false;
  bool large = false;
  bool cinema = false;    // an inline streaming page is shown
  bool hasVideo = false;  // any source is present
};

double chromeHeight(const State& s);
double playerWidth(const QRectF& area, const State& s);
double playerHeight(const QRectF& area, const State& s);
double windowHeight(const QRectF& area, const State& s);
// The frame flush against the left or right edge of `area`, centred vertically (y rounded to a
// whole point, halves away from zero), not clamped to the area.
QRectF frame(const QRectF& area, const State& s, bool right);

}  // namespace MovieGeometry
