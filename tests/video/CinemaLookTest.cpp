/*
 * Checks the functions that turn playback and window state into what the views display. Each test
 * passes plain values in and reads a plain description back: zoom and offsets, symbol names,
 * labels, columns of buttons. No page, clock or widget is made, so the expected values can be
 * worked out by hand.
 */
#include "support/QtPrinters.h"
#include "video/CinemaLook.h"
#include "video/MovieLook.h"

#include <gtest/gtest.h>

namespace {

using State = CinemaTransport::State;

// The video's box is given as fractions of the page. Zoom is the largest that fits the box into
// the space, at most 2.5: for 0.5 by 0.4 it is min(1 / 0.5, 1 / 0.4) = 2. The shift brings the
// box's corner to the frame's origin, -0.1 * 448 * 2 = -89.6, and the frame is centred: a height
// of 0.4 * 252 * 2 = 201.6 leaves 25.2 above. The 0.05 by 0.04 box would need 20, so the limit
// applies and its frame is 56 by 25.2.
TEST(CinemaLook, TheViewportZoomsOntoTheVideo) {
  const QSizeF space(448, 252);
  const struct {
    std::optional<State> state;
    bool focused;
    double zoom;
    QPointF shift;
    QRectF frame;
  } cases[] = {
      {State{false, 1, QRectF(0.1, 0.2, 0.5, 0.4)}, true, 2, {-89.6, -100.8}, {0, 25.2, 448, 201.6}},
      {State{false, 1, QRectF(0.1, 0.2, 0.5, 0.4)}, false, 1, {0, 0}, {0, 0, 448, 252}},
      {std::nullopt, true, 1, {0, 0}, {0, 0, 448, 252}},
      {State{false, 1, QRectF(0, 0, 1, 1)}, true, 1, {0, 0}, {0, 0, 448, 252}},
      {State{false, 1, QRectF(0, 0, 0.05, 0.04)}, true, 2.5, {0, 0}, {(448 - 56) / 2.0, (252 - 25.2) / 2, 56, 25.2}},
  };
  for (const auto& c : cases) {
    const CinemaLook::Viewport v = CinemaLook::viewport(space, c.state, c.focused);
    EXPECT_DOUBLE_EQ(v.zoom, c.zoom);
    EXPECT_EQ(v.page, QSizeF(448 * c.zoom, 252 * c.zoom));
    // Products such as 0.2 * 252 * 2 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(v.shift.x(), c.shift.x(), 1e-9);
    EXPECT_NEAR(v.shift.y(), c.shift.y(), 1e-9);
    EXPECT_NEAR(v.frame.x(), c.frame.x(), 1e-9);
    EXPECT_NEAR(v.frame.y(), c.frame.y(), 1e-9);
    EXPECT_NEAR(v.frame.width(), c.frame.width(), 1e-9);
    EXPECT_NEAR(v.frame.height(), c.frame.height(), 1e-9);
  }
}

// The transport buttons need a state to show. The play symbol names what a press will do: a paused
// video gets play.fill, a running one pause.fill.
TEST(CinemaLook, TheToolRow) {
  const State paused{true, 5, QRectF(0, 0, 1, 1)};
  CinemaLook::Tools t = CinemaLook::tools("Netflix", "www.netflix.com", false, true, std::nullopt, true);
  EXPECT_EQ(t.backSymbol, "chevron.left");
  EXPECT_EQ(t.backLabel, "Back");
  EXPECT_FALSE(t.transport);
  EXPECT_TRUE(t.spinner);
  t = CinemaLook::tools("Netflix", "help.netflix.com", true, false, paused, true);
  EXPECT_EQ(t.backSymbol, "xmark");
  EXPECT_EQ(t.backLabel, "Back");
  EXPECT_TRUE(t.transport);
  EXPECT_EQ(t.playSymbol, "play.fill");
  EXPECT_EQ(t.playLabel, "Play / pause");
  EXPECT_EQ(t.toggleSymbol, "rectangle.on.rectangle");
  EXPECT_EQ(t.toggleHelp, "Full window");
  // With the last argument false, the toggle offers the video instead of the full window.
  t = CinemaLook::tools("Netflix", "", false, false, State{false, 5, QRectF(0, 0, 1, 1)}, false);
  EXPECT_EQ(t.playSymbol, "pause.fill");
  EXPECT_EQ(t.toggleSymbol, "viewfinder");
  EXPECT_EQ(t.toggleHelp, "Video");
}

// A tooltip is the column's heading and the button's title joined by a middle dot.
TEST(MovieLook, ServiceColumnsAndPages) {
  const MovieLook::ServiceColumn side = MovieLook::services(true);
  EXPECT_EQ(side.symbol, "rectangle.split.2x1");
  EXPECT_EQ(side.heading, "Open at the side");
  ASSERT_EQ(side.buttons.size(), 2u);
  EXPECT_EQ(side.buttons[0].title, "Netflix");
  EXPECT_EQ(side.buttons[1].tooltip, "Open at the side · Apple TV");
  const MovieLook::ServiceColumn other = MovieLook::services(false);
  EXPECT_EQ(other.symbol, "globe");
  EXPECT_EQ(other.heading, "Open in app or browser");
  ASSERT_EQ(other.buttons.size(), 3u);
  EXPECT_EQ(other.buttons[2].title, "Kinopoisk");
  EXPECT_EQ(other.buttons[0].tooltip, "Open in app or browser · Prime Video");

  MovieLook::State s;
  s.editing = true;
  s.service = QStringLiteral("Netflix");
  s.netflixChosen = true;
  MovieLook l = MovieLook::of(s);
  EXPECT_EQ(l.editor, MovieLook::Editor::servicePage);
  EXPECT_EQ(l.servicePlaceholder, "www.netflix.com/watch/…");
  // A look is a value computed from the state, so a changed field shows only after a new call to
  // of().
  s.netflixChosen = false;
  s.service = QStringLiteral("Apple TV");
  EXPECT_EQ(MovieLook::of(s).servicePlaceholder, "tv.apple.com/…");
  // The mirror tools: the hint over the whole window, "Full window" over a crop.
  MovieLook::State mirror;
  mirror.feed = true;
  EXPECT_EQ(MovieLook::of(mirror).title, MovieLook::Title::mirrorTools);
  EXPECT_FALSE(MovieLook::of(mirror).fullWindowButton);
  mirror.mirrorRegion = true;
  EXPECT_TRUE(MovieLook::of(mirror).fullWindowButton);
  // While the picker is up the mirror tile spins and the list takes no input.
  MovieLook::State picking;
  picking.editing = picking.choosing = true;
  EXPECT_TRUE(MovieLook::of(picking).mirrorBusy);
  EXPECT_FALSE(MovieLook::of(picking).listEnabled);
}

}  // namespace
