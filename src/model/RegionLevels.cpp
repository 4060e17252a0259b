#include "model/RegionLevels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Tiles of 12 points at the 2 pixels a point the recogniser reads at: wider than a glyph's
// stroke, so that the commonest grey of a tile and the half tile around it is its background.
constexpr int tile = 24;
// Backgrounds closer than this are one region's (a gradient, a shade of the same panel).
constexpr int sameRegion = 28;
// A pixel's region is the one most pixels within this radius belong to: a glyph's stroke, thinner
// than the window, never counts as a region of its own, a window's edge keeps its place.
constexpr int radius = 8;
constexpr int maxRegions = 8;

}  // namespace

QImage RegionLevels::inked(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  const int w = grey.width(), h = grey.height();
  if (w == 0 || h == 0) return grey;
  const auto at = [&](int x, int y) { return int(grey.constScanLine(y)[x]); };

  // Each tile's background: the modal 4-level bin of the tile and the half tile around it, then
  // the mean of the pixels in that bin.
  const int tw = (w + tile - 1) / tile, th = (h + tile - 1) / tile;
  std::vector<int> modes(size_t(tw) * th);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      std::array<int, 64> bins{};
      std::array<int, 64> sums{};
      const int x0 = std::max(0, tx * tile - tile / 2), x1 = std::min(w, (tx + 1) * tile + tile / 2);
      const int y0 = std::max(0, ty * tile - tile / 2), y1 = std::min(h, (ty + 1) * tile + tile / 2);
      for (int y = y0; y < y1; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = x0; x < x1; ++x) ++bins[row[x] >> 2], sums[row[x] >> 2] += row[x];
      }
      const auto top = std::max_element(bins.begin(), bins.end()) - bins.begin();
      modes[size_t(ty) * tw + tx] = sums[top] / std::max(bins[top], 1);
    }

  // Regions: the tiles' backgrounds grouped where they lie close.
  std::vector<int> sorted = modes;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> levels;  // each region's background, its darkest tile's first
  std::vector<std::pair<int, int>> spans;
  for (const int m : sorted)
    if (spans.empty() || m - spans.back().second > sameRegion)
      spans.push_back({m, m});
    else
      spans.back().second = m;
  if (spans.size() > maxRegions) {
    // Too many to tell apart (a picture): the tiles keep their own backgrounds, one region.
    spans = {{sorted.front(), sorted.back()}};
  }
  for (const auto& [low, high] : spans) levels.push_back((low + high) / 2);
  const auto regionOf = [&](int mode) {
    for (size_t r = 0; r < spans.size(); ++r)
      if (mode <= spans[r].second) return int(r);
    return int(spans.size() - 1);
  };
  std::vector<int> tileRegion(modes.size());
  for (size_t i = 0; i < modes.size(); ++i) tileRegion[i] = regionOf(modes[i]);

  // Each pixel's region before the vote: its tile's, where every neighbouring tile is in the same
  // region; else the nearest in grey of the regions around.
  const int regions = int(levels.size());
  std::vector<uchar> label(size_t(w) * h);
  std::vector<char> mixed(size_t(tw) * th, 0);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      const int own = tileRegion[size_t(ty) * tw + tx];
      unsigned present = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = tx + dx, ny = ty + dy;
          if (nx >= 0 && ny >= 0 && nx < tw && ny < th) present |= 1u << tileRegion[size_t(ny) * tw + nx];
        }
      mixed[size_t(ty) * tw + tx] = present != (1u << own);
      for (int y = ty * tile; y < std::min(h, (ty + 1) * tile); ++y)
        for (int x = tx * tile; x < std::min(w, (tx + 1) * tile); ++x) {
          int best = own;
          if (present != (1u << own)) {
            const int v = at(x, y);
            for (int r = 0; r < regions; ++r)
              if ((present >> r & 1u) && std::abs(v - levels[r]) < std::abs(v - levels[best])) best = r;
          }
          label[size_t(y) * w + x] = uchar(best);
        }
    }

  // The vote, only where regions meet: counts of each region's pixels within the radius, from
  // summed-area tables.
  std::vector<uchar> voted = label;
  if (regions > 1) {
    std::vector<std::vector<int>> sums(size_t(regions), std::vector<int>(size_t(w + 1) * (h + 1), 0));
    for (int r = 0; r < regions; ++r) {
      std::vector<int>& s = sums[size_t(r)];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          s[size_t(y + 1) * (w + 1) + x + 1] = (label[size_t(y) * w + x] == r) + s[size_t(y) * (w + 1) + x + 1] +
                                               s[size_t(y + 1) * (w + 1) + x] - s[size_t(y) * (w + 1) + x];
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!mixed[size_t(y / tile) * tw + x / tile]) continue;
        const int x0 = std::max(0, x - radius), x1 = std::min(w, x + radius + 1);
        const int y0 = std::max(0, y - radius), y1 = std::min(h, y + radius + 1);
        int best = label[size_t(y) * w + x], most = -1;
        for (int r = 0; r < regions; ++r) {
          const std::vector<int>& s = sums[size_t(r)];
          const int n = s[size_t(y1) * (w + 1) + x1] - s[size_t(y0) * (w + 1) + x1] - s[size_t(y1) * (w + 1) + x0] +
                        s[size_t(y0) * (w + 1) + x0];
          if (n > most) most = n, best = r;
        }
        voted[size_t(y) * w + x] = uchar(best);
      }
  }

  // Ink: how far each pixel lies from its region's background, the tile's own where the pixel is
  // in its tile's region (a shade that drifts along a panel), else the region's.
  QImage out(w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y) {
    uchar* row = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const size_t t = size_t(y / tile) * tw + x / tile;
      const int r = voted[size_t(y) * w + x];
      const int background = r == tileRegion[t] ? modes[t] : levels[size_t(r)];
      row[x] = uchar(255 - std::min(255, 2 * std::abs(at(x, y) - background)));
    }
  }
  return out;
}
