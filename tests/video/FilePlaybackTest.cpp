#include "platform/MoviePlayer.h"
#include "video/FilePlayback.h"
#include "video/MovieMedia.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FilePlayback, AnH264MovieDeliversFramesAndItsControlsFollowTheFlag) {
  if (MovieMedia::folder().isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) FAIL() << "ffmpeg could not make the test movies";
    GTEST_SKIP() << "ffmpeg is missing";
  }
  FilePlayback view;
  view.resize(448, 252);
  view.show();
  // The real decoder, from the build's module.
  const std::shared_ptr<MoviePlayer> player = MoviePlayer::make();
  ASSERT_TRUE(player);
  player->setSource(QUrl::fromLocalFile(MovieMedia::path("clip.mp4")));
  // The view takes the player after it started, as the surface does on its next layout: at its
  // first picture rather than after a pause, since the clip lasts 3 s, and a main thread held up
  // that long on a loaded machine saw it end before the view took it.
  bool started = false;
  player->frame = [&](const QImage&) {
    started = true;
    view.update(player, true);
  };
  player->play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.frames() > 10; }, 10000))
      << view.frames() << " frames; the player " << (started ? "started" : "delivered no picture") << " and "
      << (player->playing() ? "plays" : "stopped");
  EXPECT_TRUE(view.controlsShown());
  view.update(player, false);
  EXPECT_FALSE(view.controlsShown());
  // Let go of, the player sends its frames nowhere while it plays on.
  view.update(nullptr, false);
  const qint64 seen = view.frames();
  int moves = 0;
  player->positionChanged = [&](qint64) { ++moves; };
  EXPECT_TRUE(QTest::qWaitFor([&] { return moves > 5 || !player->playing(); }, 10000)) << moves;
  EXPECT_EQ(view.frames(), seen);
}

}  // namespace
