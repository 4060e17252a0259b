/*
 * Checks the window's rectangle and the video's size against worked numbers for several screens,
 * sides and states. One table sends an area and a state through playerWidth, playerHeight and
 * frame and compares exact values. The second test ties the three together by fixed differences,
 * so a change to one of them alone shows up.
 */
#include "support/QtPrinters.h"
#include "video/MovieGeometry.h"

#include <gtest/gtest.h>

namespace {

using MovieGeometry::State;

TEST(MovieGeometry, SizesAndPlacesTheWindowAtEitherEdge) {
  const QRectF screen(0, 0, 1440, 900);
  // The flags are positional: editing, large, a third that makes the large video 520 high instead
  // of 378 unless editing, and last whether there is a video.
  const State clip{false, false, false, true};
  const State largeClip{false, true, false, true};
  const State editingClip{true, false, false, true};
  const State editingEmpty{true, false, false, false};
  const struct {
    QRectF area;
    State state;
    bool right;
    double width, height;  // of the video
    QRectF frame;
  } cases[] = {
      {screen, clip, true, 448, 252, {960, 240, 480, 420}},
      {screen, clip, false, 448, 252, {0, 240, 480, 420}},
      {screen, largeClip, true, 672, 378, {736, 177, 704, 546}},
      // 115.5 rounds away from zero, here in the rules' own space.
      {screen, editingClip, true, 448, 252, {960, 116, 480, 669}},
      {screen, editingEmpty, true, 448, 252, {960, 242, 480, 417}},
      {QRectF(0, 0, 1440, 875), clip, true, 448, 252, {960, 228, 480, 420}},
      {screen, {false, true, true, true}, true, 672, 520, {736, 106, 704, 688}},
      {screen, {true, true, true, true}, true, 672, 378, {736, 53, 704, 795}},
      // The lower bound wins on a small screen; the window then reaches past the area.
      {QRectF(0, 0, 1024, 600), {true, false, false, true}, false, 356, 201, {0, -9, 388, 618}},
      {QRectF(-1440, -80, 1440, 900), clip, false, 448, 252, {-1440, 160, 480, 420}},
  };
  // For the first row x is 1440 - 480 = 960 and y is (900 - 420) / 2 = 240.
  for (const auto& c : cases) {
    EXPECT_EQ(MovieGeometry::playerWidth(c.area, c.state), c.width) << c.area << c.frame;
    EXPECT_EQ(MovieGeometry::playerHeight(c.area, c.state), c.height) << c.area << c.frame;
    EXPECT_EQ(MovieGeometry::frame(c.area, c.state, c.right), c.frame) << c.area;
  }
}

TEST(MovieGeometry, TheWindowIsTheVideoAndItsChrome) {
  const QRectF screen(0, 0, 1440, 900);
  for (const bool large : {false, true}) {
    const State s{false, large, false, true};
    const QRectF frame = MovieGeometry::frame(screen, s, true);
    EXPECT_EQ(frame.height(), MovieGeometry::playerHeight(screen, s) + 168);
    EXPECT_EQ(frame.width(), MovieGeometry::playerWidth(screen, s) + 32);
  }
  // While editing, 417 takes the place of 168: with a 252 high video the window is 669 high.
  EXPECT_EQ(MovieGeometry::chromeHeight({true, false, false, false}), 417);
}

}  // namespace
