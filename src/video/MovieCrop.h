#pragma once
// The arithmetic of a mirrored window's picture: fitting it whole into a view, turning a drag over
// the preview into a crop, and placing the whole picture so that the crop fills the view.
// Drags and crops are in the preview's top-left space; `frame` is in the view's bottom-left
// space (y up), which the painter flips once (ScreenSpace::flip).

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace MovieCrop {

// The picture fitted whole and centred into `bounds`; empty when either has a side of 0 or less.
QRectF fit(QSizeF size, QSizeF bounds);
// The crop a drag selects, as fractions of the fitted picture `frame`: the drag (any corner
// first) cut to the picture; none when that is empty or under 36 × 24 points.
std::optional<QRectF> select(const QRectF& rect, const QRectF& frame);
// Where the whole picture goes so that `region` of it fills `bounds`, centred; with no region
// the fitted picture.
QRectF frame(const std::optional<QRectF>& region, QSizeF source, QSizeF bounds);
// The part of the placed picture that stays visible, in the picture's own bottom-left space.
QRectF mask(const QRectF& region, QSizeF placed);

}  // namespace MovieCrop
