// A real player: mpv with Debian's MPRIS plugin on a session bus of the test's own, playing two
// files that are both titled "Intro", each with its own cover beside it.
#include "model/ModelFixture.h"
#include "panel/OverviewFeeds.h"
#include "platform/HttpClient.h"
#include "platform/MediaPlayers.h"
#include "platform/Translation.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/QtPrinters.h"
#include "support/SessionBus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString plugin = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");
constexpr int waitMs = 15000;

struct EndToEndMusic : ::testing::Test {
  QTemporaryDir dir;
  SessionBus bus;
  ChildProcess mpv;
  ModelFixture f;
  NetworkHttpClient http;
  std::unique_ptr<MediaPlayers> players;
  Model* m = nullptr;

  // One file of `seconds` of tone, titled "Intro", in a folder of its own with a cover of `colour`.
  bool track(const QString& folder, QRgb colour, int seconds) {
    QDir(dir.path()).mkpath(folder);
    QImage cover(32, 32, QImage::Format_RGB32);
    cover.fill(colour);
    if (!cover.save(dir.filePath(folder + "/cover.png"))) return false;
    QProcess ffmpeg;
    ffmpeg.start(ChildProcess::find("ffmpeg"),
                 {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                  QString("sine=frequency=440:duration=%1").arg(seconds), "-metadata", "title=Intro", "-metadata",
                  "artist=Band " + folder, "-c:a", "flac", dir.filePath(folder + "/intro.flac")});
    return ffmpeg.waitForFinished(20000) && ffmpeg.exitCode() == 0;
  }
  bool play() {
    return mpv.start(ChildProcess::find("mpv"),
                     {"--no-config", "--script=" + plugin, "--ao=null", "--no-video", "--no-terminal", "--idle=no",
                      dir.filePath("a/intro.flac"), dir.filePath("b/intro.flac")});
  }
  // Reads every 250 ms until `done` holds: a read asked before the last one answered would
  // void it.
  bool until(const std::function<bool()>& done, int ms = waitMs) {
    QElapsedTimer since;
    since.start();
    return QTest::qWaitFor(
        [&] {
          if (done()) return true;
          if (m->music.get() && since.elapsed() > 250) {
            since.restart();
            player(*m, "read");
          }
          return false;
        },
        ms);
  }
  QRgb coverColour() const { return m->cover.get() ? m->cover.get()->pixel(0, 0) : 0; }
};

TEST_F(EndToEndMusic, ThePlayerIsReadControlledAndLost) {
  REQUIRE_TOOL(ChildProcess::find("mpv"), "mpv");
  REQUIRE_TOOL(QString(QFile::exists(plugin) ? plugin : ""), "mpv-mpris");
  REQUIRE_TOOL(ChildProcess::find("ffmpeg"), "ffmpeg");
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  ASSERT_TRUE(track("a", qRgb(200, 0, 0), 40));
  ASSERT_TRUE(track("b", qRgb(0, 0, 200), 40));
  ASSERT_TRUE(bus.start(QByteArray()));
  players = MediaPlayers::createSystem(f.workspace, http);
  f.music = players.get();
  m = &f.make();
  f.store.set(musicPlayerKey, QString("mpv"));
  m->music = true;

  // Nothing on the bus yet: the empty card, and a read starts nothing.
  player(*m, "read");
  QTest::qWait(300);
  EXPECT_EQ(m->track.get(), "");
  EXPECT_TRUE(m->music.get());

  ASSERT_TRUE(play());
  ASSERT_TRUE(until([&] { return m->track.get() == "Intro" && m->elapsed.get() > 0.3 && m->cover->has_value(); }))
      << m->track->toStdString();
  EXPECT_EQ(m->artist.get(), "Band a");
  EXPECT_TRUE(m->playing.get());
  EXPECT_NEAR(m->duration.get(), 40, 0.5);
  EXPECT_EQ(coverColour(), qRgb(200, 0, 0));
  const QString first = m->coverKey;

  // "play" pauses, and the position stands.
  player(*m, "play");
  ASSERT_TRUE(until([&] { return !m->playing.get(); }));
  const double paused = m->elapsed.get();
  QTest::qWait(600);
  player(*m, "read");
  QTest::qWait(300);
  EXPECT_NEAR(m->elapsed.get(), paused, 0.05);

  // "next": the same title, another track id and the other cover.
  player(*m, "next");
  // Until the file's tags are read the player names the track by its file.
  ASSERT_TRUE(until([&] { return m->coverKey != first && m->artist.get() == "Band b" && m->cover->has_value(); }))
      << m->coverKey.toStdString();
  EXPECT_EQ(m->track.get(), "Intro");
  EXPECT_EQ(coverColour(), qRgb(0, 0, 200));

  // Gone: the empty card, the feeder stays on.
  mpv.process.kill();
  mpv.process.waitForFinished(5000);
  ASSERT_TRUE(until([&] { return m->track->isEmpty(); }));
  EXPECT_TRUE(m->music.get());
  EXPECT_FALSE(m->cover->has_value());

  // Hung: no answer within 2 s turns the card off with the notice.
  ASSERT_TRUE(play());
  ASSERT_TRUE(until([&] { return m->track.get() == "Intro"; }));
  ASSERT_EQ(::kill(pid_t(mpv.pid()), SIGSTOP), 0);
  QTest::qWait(500);  // whatever read was under way has answered
  QElapsedTimer waited;
  waited.start();
  player(*m, "read");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m->music.get(); }, 5000));
  EXPECT_LT(waited.elapsed(), 2500);
  EXPECT_EQ(m->notice.get(), ::tr("Allow Music in Automation"));
  ::kill(pid_t(mpv.pid()), SIGCONT);
}

}  // namespace
