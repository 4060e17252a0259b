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
  // The view takes the player after it started, as the surface does on its next layout.
  player->play();
  QTest::qWait(100);
  view.update(player, true);
  EXPECT_TRUE(view.controlsShown());
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.frames() > 10; }, 10000)) << view.frames();
  view.update(player, false);
  EXPECT_FALSE(view.controlsShown());
  // Let go of, the player sends its frames nowhere.
  view.update(nullptr, false);
  const qint64 seen = view.frames();
  QTest::qWait(300);
  EXPECT_EQ(view.frames(), seen);
}

}  // namespace
