/*
 * Pure functions that build on each other: a fitted picture turns a drag into fractions, and the
 * fractions give the placement and the mask. Fractions do not depend on the view's size, so a crop
 * holds when the view is resized.
 */
#include "video/MovieCrop.h"

#include <algorithm>

namespace MovieCrop {

QRectF fit(QSizeF size, QSizeF bounds) {
  // Phrased as a negated test so that NaN sides also give an empty rectangle.
  if (!(size.width() > 0 && size.height() > 0 && bounds.width() > 0 && bounds.height() > 0)) return {};
  const double s = std::min(bounds.width() / size.width(), bounds.height() / size.height());
  const double w = size.width() * s, h = size.height() * s;
  return {(bounds.width() - w) / 2, (bounds.height() - h) / 2, w, h};
}

std::optional<QRectF> select(const QRectF& rect, const QRectF& frame) {
  const QRectF r = rect.normalized().intersected(frame);
  if (r.isEmpty() || r.width() < 36 || r.height() < 24) return std::nullopt;
  return QRectF((r.left() - frame.left()) / frame.width(), (r.top() - frame.top()) / frame.height(),
                r.width() / frame.width(), r.height() / frame.height());
}

QRectF frame(const std::optional<QRectF>& region, QSizeF source, QSizeF bounds) {
  if (!region) return fit(source, bounds);
  const QRectF c = fit(QSizeF(source.width() * region->width(), source.height() * region->height()), bounds);
  if (c.isEmpty()) return {};
  const double w = c.width() / region->width(), h = c.height() / region->height();
  // For a 1600 × 900 source, 800 × 450 bounds and the top right quarter, the picture goes to
  // (-800, -450) at 1600 × 900.
  return {c.left() - w * region->left(), c.top() - h * (1 - region->bottom()), w, h};
}

QRectF mask(const QRectF& region, QSizeF placed) {
  return {placed.width() * region.left(), placed.height() * (1 - region.bottom()), placed.width() * region.width(),
          placed.height() * region.height()};
}

}  // namespace MovieCrop
