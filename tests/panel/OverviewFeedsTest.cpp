/*
 * Checks how the overview's cards are filled from battery, disk, calendar and music player, and
 * the small functions behind disk share, track time, bar fill and keys. The feed functions put
 * requests to fakes, and a test answers them by hand, so it can hide a card, turn music off or
 * swap the order of answers while a request is under way. Results are then read from the model.
 * Battery values come from files in a temporary folder, while the disk figure is that of the real
 * root volume. Each Feeds test calls make() first, because it sets the model pointer that the
 * checks use.
 */
#include "model/ModelFixture.h"
#include "panel/MusicCard.h"
#include "panel/OverviewFeeds.h"
#include "panel/Pages.h"
#include "platform/DateText.h"
#include "platform/DiskSpace.h"
#include "platform/PowerSources.h"
#include "platform/Translation.h"
#include "platform/fake/FakeEventStore.h"
#include "platform/fake/FakeMediaPlayers.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Feeds : ::testing::Test {
  ModelFixture f;
  std::shared_ptr<FakeEventStore> calendar = std::make_shared<FakeEventStore>();
  FakeMediaPlayers players;
  QTemporaryDir supplies;
  // Members are initialised in order of declaration, so the folder has to stand above the reader
  // that is given its path.
  std::unique_ptr<PowerSources> power = PowerSources::createSystem(supplies.path());
  Model* m = nullptr;

  // The fakes are put into the fixture before it builds the model. With `test` true the model is
  // the demo instance, which leaves calendar and player alone.
  Model& make(bool test = false) {
    f.calendar = calendar;
    f.music = &players;
    f.power = power.get();
    m = &f.make(test);
    return *m;
  }
  // Writes a supply folder with a type and a capacity file. Calling it again overwrites the
  // capacity, which is how a test changes the charge between two refreshes.
  void battery(const QByteArray& capacity) {
    QDir(supplies.path()).mkpath(QStringLiteral("BAT0"));
    for (auto [file, value] : {std::pair{"type", QByteArray("Battery\n")}, std::pair{"capacity", capacity}}) {
      QFile out(supplies.filePath(QStringLiteral("BAT0/") + QLatin1String(file)));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(value);
    }
  }
  // Toggles the widget, so a second call for the same widget shows it again. The tests below use
  // such pairs.
  void hide(OverviewWidget w) {
    WidgetLayout layout = m->widgets.get();
    layout.toggle(w);
    m->widgets = layout;
  }
  // The given local time on the day of the fixture's clock, not of the real one, so stored events
  // fall on the day the feed asks about.
  Date at(int hour, int minute) const {
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970(f.clock.now())), Qt::LocalTime).date();
    return dateFromSeconds(double(QDateTime(day, QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch()));
  }
  // Builds the line expected for an event: short start time, two spaces, title. It uses the user's
  // locale, so the expectations hold whatever locale the tests run in.
  static QString text(Date start, const QString& title) {
    return dateText(start, DateStyle::shortTime, userLocale()) + QStringLiteral("  ") + title;
  }
};

TEST_F(Feeds, RefreshReadsBatteryAndDiskAndAsksTheCalendarAndThePlayer) {
  make();
  battery("57\n");
  refreshOverview(*m);
  EXPECT_EQ(m->charging.get(), 57);
  // The root volume is read a second time here. The two readings are compared as whole
  // percentages, not as byte counts.
  const std::optional<DiskSpace> space = diskSpace(QStringLiteral("/"));
  ASSERT_TRUE(space);
  EXPECT_EQ(m->disk.get(), diskInUse(space->total, space->free));
  EXPECT_EQ(calendar->reads.size(), 1u);
  EXPECT_TRUE(players.sends.empty()) << "the player is read only while the card is on";

  // A capacity that is not a whole number leaves the meter empty; a battery gone leaves it be.
  battery("57.5\n");
  // Only now does a refresh reach the player, and it sends the command that merely reads.
  m->music = true;
  refreshOverview(*m);
  EXPECT_EQ(m->charging.get(), std::nullopt);
  ASSERT_EQ(players.sends.size(), 1u);
  EXPECT_EQ(players.sends[0].command, PlayerCommand::none);
  battery("40\n");
  refreshOverview(*m);
  QDir(supplies.filePath("BAT0")).removeRecursively();
  refreshOverview(*m);
  EXPECT_EQ(m->charging.get(), 40);

  // Hidden widgets are not read.
  const size_t reads = calendar->reads.size(), sends = players.sends.size();
  hide(OverviewWidget::calendar);
  hide(OverviewWidget::music);
  refreshOverview(*m);
  EXPECT_EQ(calendar->reads.size(), reads);
  EXPECT_EQ(players.sends.size(), sends);
}

TEST_F(Feeds, TheDemoInstanceReadsBatteryAndDiskOnly) {
  make(true);
  battery("57\n");
  m->music = true;
  refreshOverview(*m);
  EXPECT_EQ(m->charging.get(), 57);
  EXPECT_TRUE(m->disk->has_value());
  EXPECT_TRUE(calendar->reads.empty());
  EXPECT_TRUE(players.sends.empty());
  // Direct calls are held back as well, even one that may ask for calendar access and one that
  // carries a key press.
  readEvents(*m, true);
  player(*m, "next");
  EXPECT_TRUE(calendar->reads.empty());
  EXPECT_TRUE(players.sends.empty());
}

// The result is the used share in whole percent: 421 free of 1000 leaves 57.9, cut to 57, and
// 999.9 free leaves 0.01, cut to 0. A total of zero, below zero or NaN gives no value instead of a
// share.
TEST(DiskInUse, SharesTruncateAndAnEmptyTotalGivesNone) {
  struct Case {
    double total, free;
    std::optional<qint64> used;
  };
  const Case cases[] = {
      {1000, 421, 57},
      {1000, 1000, 0},
      {1000, 0, 100},
      {1000, 999.9, 0},
      {0, 0, std::nullopt},
      {-5, 1, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), 1, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(diskInUse(k.total, k.free), k.used) << k.total << " " << k.free;
}

TEST_F(Feeds, EventsComeInStartOrderFromNowToTheDaysEnd) {
  make();
  calendar->access = true;
  // Stored out of order on purpose, and one has no title: the list must come out as 0:00, 9:00,
  // 12:00, 15:00, with the word for "Event" standing in at noon.
  calendar->stored = {{at(15, 0), "Review"}, {at(9, 0), "Standup"}, {at(12, 0), ""}, {at(0, 0), "Holiday"}};
  refreshOverview(*m);
  ASSERT_EQ(calendar->reads.size(), 1u);
  EXPECT_EQ(calendar->reads[0].from, f.clock.now());
  // The read ends where the next local day starts. Going through the calendar date keeps this
  // right on days that are not 24 hours long, where adding seconds would miss midnight.
  const QDate today = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970(f.clock.now())), Qt::LocalTime).date();
  EXPECT_EQ(qint64(secondsSince1970(calendar->reads[0].to)),
            today.addDays(1).startOfDay(Qt::LocalTime).toSecsSinceEpoch());
  EXPECT_TRUE(m->events->isEmpty()) << "nothing before the answer";
  calendar->answerReads();
  EXPECT_EQ(m->events.get(), QStringList({text(at(0, 0), "Holiday"), text(at(9, 0), "Standup"),
                                          text(at(12, 0), ::tr("Event")), text(at(15, 0), "Review")}));
  EXPECT_EQ(m->eventStatus.get(), "");
}

// The times are the user's own, as the agenda's dates are, while the interface stays English.
TEST_F(Feeds, EventTimesFollowTheUsersLocale) {
  ScopedLocale german("de_DE.UTF-8");
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  make();
  calendar->access = true;
  // A time after noon tells the two styles apart: the German short form is 23:05, with no AM or
  // PM. The umlaut checks that the title comes through whole.
  calendar->stored = {{at(23, 5), "Spät"}};
  readEvents(*m, false);
  calendar->answerReads();
  EXPECT_EQ(m->events.get(), QStringList({"23:05  Spät"}));
}

// The second argument of readEvents says whether access may be requested: with false a refusal
// only empties the list, with true it leads to a request whose outcome sets the status.
TEST_F(Feeds, WithoutAccessTheListEmptiesAndAskingRequestsIt) {
  make();
  calendar->access = true;
  calendar->stored = {{at(23, 0), "Late"}};
  readEvents(*m, false);
  calendar->answerReads();
  ASSERT_EQ(m->events->size(), 1);

  // Access taken away: the list empties, the status stays, nothing is requested unasked.
  calendar->access = false;
  // A status set by hand shows whether the unasked read touches it.
  m->eventStatus = QString("Show events");
  readEvents(*m, false);
  calendar->answerReads();
  EXPECT_TRUE(m->events->isEmpty());
  EXPECT_EQ(m->eventStatus.get(), "Show events");
  EXPECT_EQ(calendar->requested, 0);

  // Refused, then refused again: the same text.
  readEvents(*m, true);
  calendar->answerReads();
  ASSERT_EQ(calendar->requested, 1);
  calendar->answerRequests();
  EXPECT_EQ(m->eventStatus.get(), ::tr("Allow Calendar in Settings"));
  readEvents(*m, true);
  calendar->answerReads();
  calendar->answerRequests();
  EXPECT_EQ(m->eventStatus.get(), ::tr("Allow Calendar in Settings"));

  // Granted: read again at once.
  calendar->grants = true;
  readEvents(*m, true);
  calendar->answerReads();
  calendar->answerRequests();
  // The one read waiting here was started by the grant itself, as the test has not called
  // readEvents again. Its answer fills the list and clears the status.
  ASSERT_EQ(calendar->reads.size(), 1u);
  calendar->answerReads();
  EXPECT_EQ(m->events.get(), QStringList({text(at(23, 0), "Late")}));
  EXPECT_EQ(m->eventStatus.get(), "");
}

TEST_F(Feeds, OnlyTheNewestReadIsTakenAndNoneForAHiddenCard) {
  make();
  calendar->access = true;
  calendar->stored = {{at(22, 0), "Old"}};
  readEvents(*m, false);
  calendar->stored = {{at(22, 0), "New"}};
  readEvents(*m, false);
  // The newer read is answered first. The older one then answers with "Old", which would replace
  // "New" if the feed took answers in order of arrival.
  calendar->answerRead(1);
  calendar->stored = {{at(22, 0), "Old"}};
  calendar->answerRead(0);
  EXPECT_EQ(m->events.get(), QStringList({text(at(22, 0), "New")}));

  // The list still holds "New" at this point, so the empty list below shows that hiding leaves
  // neither the former events nor the late answer.
  readEvents(*m, false);
  hide(OverviewWidget::calendar);
  calendar->answerReads();
  EXPECT_TRUE(m->events->isEmpty());

  // A grant that comes while the card is hidden reads nothing.
  hide(OverviewWidget::calendar);
  calendar->access = false;
  calendar->grants = true;
  readEvents(*m, true);
  calendar->answerReads();
  hide(OverviewWidget::calendar);
  calendar->answerRequests();
  EXPECT_TRUE(calendar->reads.empty());
}

// Title and artist are the same for every id, so tests can change the track id or the cover
// address alone.
NowPlaying intro(const QString& trackID, const QString& art = "file:///covers/a.png") {
  NowPlaying now;
  now.title = "Intro";
  now.artist = "Band";
  now.playing = true;
  now.position = 12.5;
  now.length = 200;
  now.trackID = trackID;
  now.artUrl = art;
  return now;
}

// One flat colour, so a single pixel tells which picture the model holds.
QImage picture(QRgb colour) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST_F(Feeds, CommandsGoToTheNamedPlayerAndTheAnswerFillsTheCard) {
  make();
  f.store.set("musicPlayer", QString("mpv"));
  m->music = true;
  // An unknown command such as "other" falls back to a plain read. Each send is answered before
  // the next, which keeps the list at one entry.
  for (auto [command, sent] : {std::pair{"read", PlayerCommand::none}, std::pair{"play", PlayerCommand::playPause},
                               std::pair{"back", PlayerCommand::previous}, std::pair{"next", PlayerCommand::next},
                               std::pair{"other", PlayerCommand::none}}) {
    player(*m, command);
    ASSERT_EQ(players.sends.size(), 1u);
    EXPECT_EQ(players.sends[0].command, sent) << command;
    EXPECT_EQ(players.sends[0].player, "mpv");
    players.answer(FakeMediaPlayers::playing(intro("/1")));
  }
  EXPECT_EQ(m->track.get(), "Intro");
  EXPECT_EQ(m->artist.get(), "Band");
  EXPECT_TRUE(m->playing.get());
  EXPECT_EQ(m->elapsed.get(), 12.5);
  EXPECT_EQ(m->duration.get(), 200);
  EXPECT_TRUE(players.opened.isEmpty());

  // Stopped: the empty card.
  player(*m, "read");
  // Answered without a track means the player is there but has nothing on; a default PlayerReply
  // stands for no player at all in the tests below.
  players.answer(PlayerReply{PlayerReply::State::answered, std::nullopt});
  EXPECT_EQ(m->track.get(), "");
  EXPECT_FALSE(m->playing.get());
  EXPECT_EQ(m->duration.get(), 0);
}

TEST_F(Feeds, NoPlayerEmptiesTheCardAndAKeyOpensTheApp) {
  make();
  f.store.set("musicApp", QString("org.gnome.Rhythmbox3.desktop"));
  m->music = true;
  player(*m, "read");
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  // Set away from the 12.5 of the last answer, so that both a reset to zero and a stale copy would
  // show.
  m->elapsed = 30;
  player(*m, "read");
  players.answer(PlayerReply{});
  EXPECT_EQ(m->track.get(), "");
  EXPECT_EQ(m->artist.get(), "");
  EXPECT_FALSE(m->playing.get());
  EXPECT_EQ(m->elapsed.get(), 30) << "the position is kept";
  EXPECT_TRUE(players.opened.isEmpty()) << "a read opens nothing";
  // A key press, unlike a read, opens the app named by the musicApp setting when no player
  // replies.
  player(*m, "next");
  players.answer(PlayerReply{});
  EXPECT_EQ(players.opened, QStringList({"org.gnome.Rhythmbox3.desktop"}));

  // The connect button opens the app when nothing plays after its read.
  m->music = false;
  connectMusic(*m);
  EXPECT_TRUE(m->music.get());
  // Here the player does answer, only without a track, and the connect button still opens the app.
  // With a track playing, the count stays at 2.
  players.answer(PlayerReply{PlayerReply::State::answered, std::nullopt});
  EXPECT_EQ(players.opened.size(), 2);
  connectMusic(*m);
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  EXPECT_EQ(players.opened.size(), 2);
}

TEST_F(Feeds, AMusicAppThatDoesNotOpenSaysSo) {
  make();
  players.opens = false;
  connectMusic(*m);
  players.answer(PlayerReply{});
  ASSERT_EQ(players.opened.size(), 1);
  EXPECT_EQ(m->notice.get(), ::tr("Couldn’t open this app."));
  // Lets the first notice run out, so the same text below must come from the second failure.
  f.clock.advance(Seconds(3.6));
  player(*m, "play");
  players.answer(PlayerReply{});
  ASSERT_EQ(players.opened.size(), 2);
  EXPECT_EQ(m->notice.get(), ::tr("Couldn’t open this app."));
  // One that opens says nothing.
  f.clock.advance(Seconds(3.6));
  players.opens = true;
  player(*m, "next");
  players.answer(PlayerReply{});
  EXPECT_EQ(m->notice.get(), "");
}

TEST_F(Feeds, AFailedCallTurnsTheCardOffOnceWithTheNotice) {
  make();
  m->music = true;
  player(*m, "read");
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  player(*m, "play");
  players.answer(PlayerReply{PlayerReply::State::failed, std::nullopt});
  EXPECT_FALSE(m->music.get());
  EXPECT_EQ(m->notice.get(), ::tr("Allow Music in Automation"));
  // A failed call differs from a missing player, which empties the title and leaves music on.
  EXPECT_EQ(m->track.get(), "Intro") << "the last values stay";
  f.clock.advance(Seconds(3.6));
  EXPECT_EQ(m->notice.get(), "");
}

TEST_F(Feeds, TheCoverFollowsTheTrackIDNotTheTitle) {
  make();
  m->music = true;
  player(*m, "read");
  players.answer(FakeMediaPlayers::playing(intro("/1", "file:///covers/a.png")));
  ASSERT_EQ(players.artworks.size(), 1u);
  EXPECT_EQ(players.artworks[0].url, "file:///covers/a.png");
  players.answerArtwork(picture(qRgb(255, 0, 0)));
  ASSERT_TRUE(m->cover->has_value());

  // The same track read again keeps its cover and asks for none.
  player(*m, "read");
  // Same id, so no new request goes out and the red picture stays.
  players.answer(FakeMediaPlayers::playing(intro("/1", "file:///covers/a.png")));
  EXPECT_TRUE(players.artworks.empty());
  EXPECT_EQ(m->cover.get()->pixel(0, 0), qRgb(255, 0, 0));

  // A second track titled "Intro": its own cover, and none meanwhile.
  player(*m, "next");
  players.answer(FakeMediaPlayers::playing(intro("/2", "file:///covers/b.png")));
  // The old cover goes as soon as the id changes, before the new picture arrives, so the second
  // "Intro" is never shown with the first one's cover.
  EXPECT_FALSE(m->cover->has_value());
  ASSERT_EQ(players.artworks.size(), 1u);
  EXPECT_EQ(players.artworks[0].url, "file:///covers/b.png");
  // A picture that arrives after the track changed again is dropped.
  player(*m, "next");
  // The picture for /2 is still under way when /3 takes over. As /3 has no address, a cover
  // appearing here could only be the late one.
  players.answer(FakeMediaPlayers::playing(intro("/3", "")));
  players.answerArtwork(picture(qRgb(0, 0, 255)));
  EXPECT_FALSE(m->cover->has_value());
  EXPECT_TRUE(players.artworks.empty()) << "no address, no fetch";

  // Hidden and shown again: the cover is fetched anew.
  hide(OverviewWidget::music);
  hide(OverviewWidget::music);
  player(*m, "read");
  players.answer(FakeMediaPlayers::playing(intro("/3", "file:///covers/c.png")));
  EXPECT_EQ(players.artworks.size(), 1u);
}

TEST_F(Feeds, TurnedOffTheCardTakesNothingUnderWayAndOnAgainFetchesTheCover) {
  make();
  // Turning music on through the setting sends a read by itself, which is why an answer can follow
  // without a call to player().
  settings::setMusic(*m, true);
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  ASSERT_EQ(players.artworks.size(), 1u);
  settings::setMusic(*m, false);
  players.answerArtwork(picture(qRgb(255, 0, 0)));
  EXPECT_FALSE(m->cover->has_value()) << "a picture under way when the card went off";

  // The same track again: its cover is fetched anew.
  settings::setMusic(*m, true);
  // The id is the one from before, yet a picture is requested: turning the card off also forgets
  // which track the cover belonged to.
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  ASSERT_EQ(players.artworks.size(), 1u);
  players.answerArtwork(picture(qRgb(255, 0, 0)));
  EXPECT_TRUE(m->cover->has_value());

  player(*m, "read");
  settings::setMusic(*m, false);
  // The answer carries a track, so the empty title shows both that it was dropped and that turning
  // off cleared "Intro".
  players.answer(FakeMediaPlayers::playing(intro("/2")));
  EXPECT_EQ(m->track.get(), "") << "a read under way when the card went off";
}

TEST_F(Feeds, OnlyTheNewestPlayerAnswerIsTakenAndNoneForAHiddenCard) {
  make();
  m->music = true;
  player(*m, "read");
  player(*m, "read");
  EXPECT_EQ(players.sends.size(), 1u) << "a read waits for the one under way";
  // A key press does not wait as a read does: it goes out at once as the second send, and from
  // then on the earlier read's answer no longer counts.
  player(*m, "next");
  NowPlaying second = intro("/2");
  second.title = "Second";
  // Index 1 is the key press, answered before the older read at index 0.
  players.answer(FakeMediaPlayers::playing(second), 1);
  players.answer(FakeMediaPlayers::playing(intro("/1")), 0);
  EXPECT_EQ(m->track.get(), "Second");

  player(*m, "read");
  hide(OverviewWidget::music);
  players.answer(FakeMediaPlayers::playing(intro("/1")));
  EXPECT_EQ(m->track.get(), "");
  // A failure that comes for a hidden card turns nothing off.
  hide(OverviewWidget::music);
  // The read leaves while the card is visible; only its failure arrives after hiding.
  player(*m, "read");
  hide(OverviewWidget::music);
  players.answer(PlayerReply{PlayerReply::State::failed, std::nullopt});
  EXPECT_TRUE(m->music.get());
}

// Times are held between 0 and 99999 s: 1666 full minutes are 99960 s, which leaves 39, hence
// 1666:39. NaN of either sign gives this upper limit too, and an hour stays 60:00.
TEST(MusicTime, ClampsTruncatesAndNeverWrapsMinutes) {
  struct Case {
    double seconds;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0, "0:00"},        {-5, "0:00"},      {-inf, "0:00"},   {65.9, "1:05"},   {59.999, "0:59"},  {3600, "60:00"},
      {99999, "1666:39"}, {1e12, "1666:39"}, {inf, "1666:39"}, {nan, "1666:39"}, {-nan, "1666:39"}, {0.4, "0:00"},
  };
  for (const Case& k : cases) EXPECT_EQ(music::time(k.seconds), k.text) << k.seconds;
  // The remaining time past the end: "-" and 0:00.
  EXPECT_EQ(QStringLiteral("-") + music::time(200 - 230), "-0:00");
}

// The arguments are width, elapsed and length: 50 of 200 s on a bar of 100 gives 25. A length of 0
// with time elapsed fills the bar, and even a bar of width 0 gets one point.
TEST(MusicTime, TheFillCoversTheBarAtMostAndOnePointAtLeast) {
  EXPECT_EQ(music::fill(100, 30, 0), 100);
  EXPECT_EQ(music::fill(100, 0, 200), 1);
  EXPECT_EQ(music::fill(100, 50, 200), 25);
  EXPECT_EQ(music::fill(100, 400, 200), 100);
  EXPECT_EQ(music::fill(0, 50, 200), 1);
}

// The names are the same words that player() takes as commands, so renaming one here without the
// other would turn that key into a plain read.
TEST(MusicKeys, BackPlayNextWithThePauseSymbolWhilePlaying) {
  const std::vector<music::Key> idle = music::keys(false), playing = music::keys(true);
  ASSERT_EQ(idle.size(), 3u);
  EXPECT_EQ(idle[0].name, "back");
  EXPECT_EQ(idle[1].name, "play");
  EXPECT_EQ(idle[2].name, "next");
  EXPECT_EQ(idle[1].symbol, "play.fill");
  EXPECT_EQ(playing[1].symbol, "pause.fill");
  EXPECT_EQ(idle[0].help, ::tr("Previous track"));
}

}  // namespace
