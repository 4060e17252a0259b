/*
 * Sizes follow in a chain without stored state: the chrome's height limits the width, the width
 * gives a 16:9 height, and the window adds margins and chrome.
 */
#include "video/MovieGeometry.h"

#include <algorithm>
#include <cmath>

namespace MovieGeometry {

double chromeHeight(const State& s) {
  return chrome + (s.editing ? editor : 0);
}

double playerWidth(const QRectF& area, const State& s) {
  const double preferred = s.large ? largeWidth : smallWidth;
  // The lower bound wins over the three upper ones: a very narrow screen gets a wider player.
  return std::max(minimumWidth,
                  std::min({preferred, area.width() - margins, (area.height() - chromeHeight(s)) * 16 / 9}));
}

double playerHeight(const QRectF& area, const State& s) {
  // The page's height comes from the area, not the width: 1080 high leaves 912, cut to 520.
  if (s.cinema && s.large && !s.editing)
    return std::max(pageMinimum, std::min(area.height() - chromeHeight(s), pageMaximum));
  return std::ceil(playerWidth(area, s) * 9 / 16);
}

double windowHeight(const QRectF& area, const State& s) {
  return chromeHeight(s) + (s.hasVideo ? playerHeight(area, s) : 0);
}

// In a 1920 × 1080 area at the origin, a large video is 672 × 378, so the right-hand frame is
// (1216, 267, 704, 546).
QRectF frame(const QRectF& area, const State& s, bool right) {
  const double w = playerWidth(area, s) + margins;
  const double h = windowHeight(area, s);
  const double x = right ? area.x() + area.width() - w : area.x();
  const double y = std::round(area.y() + area.height() / 2 - h / 2);
  return {x, y, w, h};
}

}  // namespace MovieGeometry
