// A real player: mpv with Debian's MPRIS plugin on a session bus of the test's own, playing two
// files that are both titled "Intro", each with its own cover beside it; and a player of the
// test's own on the same bus that floods its answer.
#include "model/ModelFixture.h"
#include "panel/Deck.h"
#include "panel/MusicCard.h"
#include "panel/OverviewFeeds.h"
#include "platform/HttpClient.h"
#include "platform/MediaPlayers.h"
#include "platform/Translation.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/QtPrinters.h"
#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString plugin = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");
constexpr int waitMs = 15000;

// An MPRIS player on a connection of its own, owning org.mpris.MediaPlayer2.<name>: it answers
// the property read with `properties` and every other call with an empty reply.
class OwnPlayer final : public QDBusVirtualObject {
public:
  QVariantMap properties;

  bool start(const QByteArray& address, const QString& name) {
    connection = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("own-player"));
    return connection.isConnected() &&
           connection.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this) &&
           connection.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name);
  }
  ~OwnPlayer() override {
    connection.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
    QDBusConnection::disconnectFromBus(QStringLiteral("own-player"));
  }
  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
    if (message.member() == u"GetAll") return bus.send(message.createReply(QVariant::fromValue(properties)));
    return bus.send(message.createReply());
  }

private:
  QDBusConnection connection{QString()};
};

struct EndToEndMusic : ::testing::Test {
  QTemporaryDir dir;
  // One bus for the suite: Qt keeps the first session bus it reaches for the whole process.
  static inline std::unique_ptr<SessionBus> bus;
  static void TearDownTestSuite() { bus.reset(); }
  static bool busUp() {
    if (bus) return true;
    bus = std::make_unique<SessionBus>();
    if (bus->start(QByteArray())) return true;
    bus.reset();
    return false;
  }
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
  ASSERT_TRUE(busUp());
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

// Any program on the bus may own a player's name: a 16 MB title, a thousand artists and track ids
// and artwork addresses of a megabyte are cut to what a card shows, whole characters each.
TEST_F(EndToEndMusic, AFloodedAnswerIsCutToWhatTheCardShows) {
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  ASSERT_TRUE(busUp());
  const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");  // one character of four units
  const QString title = thumb.repeated(2 * 1024 * 1024);         // 16 MiB in UTF-8
  QStringList artists;
  for (int i = 0; i < 1000; ++i) artists << QStringLiteral("Band %1").arg(i);
  QVariantMap metadata{
      {"xesam:title", title},
      {"xesam:artist", artists},
      {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/t" + QString("/a").repeated(512 * 1024)))},
      {"mpris:artUrl", "file:///" + QString("a/").repeated(512 * 1024) + "cover.png"},
      {"mpris:length", qlonglong(240'000'000)},
  };
  OwnPlayer own;
  own.properties = {{"PlaybackStatus", "Playing"}, {"Metadata", metadata}, {"Position", qlonglong(3'000'000)}};
  ASSERT_TRUE(own.start(bus->address, "flood"));

  players = MediaPlayers::createSystem(f.workspace, http);
  std::optional<PlayerReply> reply;
  players->send("flood", PlayerCommand::none, [&](PlayerReply r) { reply = std::move(r); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
  ASSERT_EQ(reply->state, PlayerReply::State::answered);
  ASSERT_TRUE(reply->track);
  const NowPlaying& read = *reply->track;
  EXPECT_EQ(read.title, thumb.repeated(maxPlayerTextCharacters));
  EXPECT_EQ(read.artist, artists.join(", ").left(maxPlayerTextCharacters));
  EXPECT_EQ(read.trackID, "") << "a cut id would name another track";
  EXPECT_EQ(read.artUrl, "") << "a cut address would name another file";
  EXPECT_TRUE(read.playing);
  EXPECT_EQ(read.position, 3);
  EXPECT_EQ(read.length, 240);

  // The card shows the cut title, which names the track for its cover.
  f.music = players.get();
  m = &f.make();
  f.store.set(musicPlayerKey, QString("flood"));
  m->music = true;
  Deck deck(*m);
  MusicCard card(deck);
  card.resize(300, MusicCard::playingHeight);
  player(*m, "read");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m->track->isEmpty(); }, 5000));
  card.render();
  QStringList texts;
  for (QLabel* label : card.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(thumb.repeated(maxPlayerTextCharacters)));
  EXPECT_EQ(m->coverKey, thumb.repeated(maxPlayerTextCharacters));
}

}  // namespace
