#pragma once
// What the recogniser reads of a screen strip: grey, each region's text dark on white whatever the
// region's own colours. Screens put light windows on dark desktops and dark bars beside light
// text, and a strip whose halves differ has no one threshold, nor one polarity: each region's
// background is found from the pixels around, and a pixel is as dark as it differs from its own
// region's background. A strip is never inverted as a whole.

#include <QImage>

namespace RegionLevels {

// `image` in Format_Grayscale8, each pixel 255 less twice its distance in grey from the
// background of the region it lies in.
QImage inked(const QImage& image);

}  // namespace RegionLevels
