/*
 * Drives the model's countdown, activity tracking and widget feeds with a fake clock and a fake
 * desktop, and checks how dayKey names a local day. The clock is moved by hand and the model is
 * then ticked by hand, because the tick is what ends a countdown and counts activity. The day
 * tests need no model: they compare the key with Qt's own local midnight, and one of them switches
 * the process to another time zone while it runs.
 */
#include "ModelFixture.h"
#include "model/DayKey.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace {

struct ModelClock : ::testing::Test {
  ModelFixture f;
  // Initialised from the fixture, which therefore has to be declared first. The fixture owns the
  // model, so a second make inside a test would destroy this one and leave the reference dangling.
  Model& m = f.make();
  // Moves the clock before the tick, so the model sees the time as already passed.
  void tick(double seconds = 1) {
    f.clock.advance(Seconds(seconds));
    m.tick();
  }
};

TEST_F(ModelClock, FocusCountdownCompletesAtTheFirstTickAfterItsEnd) {
  m.runTimer();
  EXPECT_EQ(m.seconds(), 1500);
  f.clock.advance(Seconds(1499.8));
  // Sets the model's time without a tick, so the rounding can be checked before a tick has the
  // chance to end the countdown.
  m.now = f.clock.now();
  EXPECT_EQ(m.seconds(), 1);  // 0.2 s left shows as 1
  m.tick();
  EXPECT_TRUE(m.finish.get());
  // 1499.8 + 0.2 reaches the full 1500 seconds, so a tick at the end itself has to complete the
  // countdown.
  tick(0.2);
  EXPECT_FALSE(m.finish.get());
  EXPECT_EQ(m.remaining.get(), 0);
  EXPECT_EQ(m.notice.get(), "Focus complete");
  m.runTimer();  // a fresh countdown
  EXPECT_EQ(m.remaining.get(), 1500);
  EXPECT_EQ(Seconds(*m.finish.get() - f.clock.now()).count(), 1500);
}

// runTimer is one switch: it starts, pauses and resumes. While paused, finish is empty and
// remaining holds what is left, 1500 - 600 = 900.
TEST_F(ModelClock, PauseAndResume) {
  m.runTimer();
  f.clock.advance(Seconds(600));
  m.runTimer();  // pause ten minutes in
  EXPECT_EQ(m.remaining.get(), 900);
  EXPECT_FALSE(m.finish.get());
  // A minute of pause must not use up the countdown: resuming sets a new finish 900 seconds from
  // the current time.
  f.clock.advance(Seconds(60));
  m.runTimer();
  EXPECT_EQ(Seconds(*m.finish.get() - f.clock.now()).count(), 900);

  // Pausing after the end but before the tick saw it: 0 left, no notice, next start is fresh.
  f.clock.advance(Seconds(901));
  m.runTimer();
  EXPECT_EQ(m.remaining.get(), 0);
  EXPECT_TRUE(m.notice->isEmpty());
  m.runTimer();
  EXPECT_EQ(m.seconds(), 1500);
}

TEST_F(ModelClock, TrackingCountsTheFrontAppWhileTheUserIsActive) {
  const QString editor = "/apps/editor.desktop";
  f.workspace.frontmost = f.running(50, editor);
  // Makes every kind of input look long past, so that the recent scroll set next is the only sign
  // of an active user.
  f.idle.setAll(1e9);
  f.idle.seconds[InputEventKind::scrollWheel] = 3;
  m.tracking = true;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(m.activity->value(editor), 10);
  EXPECT_EQ(m.today->value(dayKey(f.clock.now())), 10);
  // The four kinds are asked in order until one is recent.
  EXPECT_EQ(f.idle.asked.mid(0, 4),
            (QList<InputEventKind>{InputEventKind::keyDown, InputEventKind::mouseMoved, InputEventKind::leftMouseDown,
                                   InputEventKind::scrollWheel}));

  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case notCounted[] = {
      {"idle for two minutes", [&] { f.idle.setAll(120); }},
      {"own panel in front", [&] { f.workspace.frontmost = f.running(ModelFixture::ownPID, "/own.desktop"); }},
      {"no app in front", [&] { f.workspace.frontmost.reset(); }},
      {"front app without an entry", [&] { f.workspace.frontmost = f.running(51, {}); }},
  };
  // Each case starts from a state that would count and changes one thing, so that thing alone
  // keeps the total at 10. The total carries over, so one case that counted would fail the later
  // ones too.
  for (const Case& c : notCounted) {
    f.idle.setAll(0);
    f.workspace.frontmost = f.running(50, editor);
    c.arrange();
    tick();
    EXPECT_EQ(m.activity->value(editor), 10) << c.name;
  }

  // The first tick after a gap (sleep) is not counted; the next one is.
  f.idle.setAll(0);
  f.workspace.frontmost = f.running(50, editor);
  // The 2.5 second gap adds nothing at all, not even one second. It still moves the point from
  // which the next gap is measured, which is why one more second brings 11.
  tick(2.5);
  EXPECT_EQ(m.activity->value(editor), 10);
  tick();
  EXPECT_EQ(m.activity->value(editor), 11);
}

TEST_F(ModelClock, SwitchingTrackingOffClearsTheSessionAndStoresIt) {
  f.workspace.frontmost = f.running(50, "/apps/a.desktop");
  f.idle.setAll(0);
  m.tracking = true;
  tick();
  m.tracking = false;
  EXPECT_TRUE(m.activity->isEmpty());
  EXPECT_TRUE(m.today->isEmpty());
  EXPECT_EQ(f.store.rawBoolean("tracking"), false);
  // The app is still in front and the user still active, so only the switched-off tracking keeps
  // this tick from counting.
  tick();
  EXPECT_TRUE(m.activity->isEmpty());
}

TEST(ClockTestMode, TrackingIsNeverStored) {
  ModelFixture f;
  Model& m = f.make(true);
  m.tracking = true;
  m.tracking = false;
  // make sets the counter to zero after building the model, so this covers the two assignments
  // alone.
  EXPECT_EQ(f.store.writes, 0);
}

TEST(DayKey, StartOfTheLocalDayInSeconds) {
  const QDateTime noon(QDate(2026, 3, 14), QTime(12, 30), Qt::LocalTime);
  const Date date = dateFromSeconds(double(noon.toSecsSinceEpoch()));
  EXPECT_EQ(dayKey(date),
            QString::number(QDateTime(QDate(2026, 3, 14), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch()));
  // Twelve hours after 12:30 is 00:30 on the next day, which has another key.
  EXPECT_NE(dayKey(date), dayKey(date + std::chrono::hours(12)));
}

// The C library reads TZ again only when asked: after setting it and after putting it back.
struct InBerlin {
  // Optional so that the destructor can put TZ back before it calls tzset. A plain member would be
  // restored only after the destructor's body, and the C library would keep the Berlin rules.
  std::optional<ScopedEnv> zone{std::in_place, "TZ", QByteArray("Europe/Berlin")};
  InBerlin() { tzset(); }
  ~InBerlin() {
    zone.reset();
    tzset();
  }
};

TEST(DayKey, DaysOf23And25HoursStartAtTheirOwnMidnight) {
  InBerlin berlin;
  for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
    const qint64 start = QDateTime(day, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    // Times on both sides of the clock change. On 29 March noon is only 11 hours after midnight,
    // so subtracting 12 hours would land at 23:00 the day before.
    for (const QTime at : {QTime(0, 0), QTime(1, 30), QTime(12, 0), QTime(23, 59, 59)}) {
      const Date date = dateFromSeconds(double(QDateTime(day, at, Qt::LocalTime).toSecsSinceEpoch()));
      EXPECT_EQ(dayKey(date), QString::number(start))
          << day.toString().toStdString() << " " << at.toString().toStdString();
    }
    // One second before midnight must already belong to the previous day.
    EXPECT_NE(dayKey(dateFromSeconds(double(start - 1))), QString::number(start));
  }
  // Without the Berlin rules in force both days would have 24 hours and the loop above would prove
  // nothing, so the 23 hours are checked here.
  EXPECT_EQ(QDateTime(QDate(2026, 3, 30), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch() -
                QDateTime(QDate(2026, 3, 29), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch(),
            23 * 3600)
      << "the zone has its spring change that day";
}

TEST_F(ModelClock, HidingWidgetsClearsTheirFeeds) {
  m.events = QStringList{"9:00  Standup"};
  m.track = QString("Song");
  m.artist = QString("Band");
  m.cover = QImage(1, 1, QImage::Format_RGB32);
  m.playing = true;
  m.elapsed = 12;
  // A copy: toggling it changes nothing in the model until it is assigned back, and that
  // assignment clears the feeds.
  WidgetLayout layout = m.widgets.get();
  layout.toggle(OverviewWidget::calendar);
  m.widgets = layout;
  EXPECT_TRUE(m.events->isEmpty());
  EXPECT_EQ(m.track.get(), "Song");
  layout.toggle(OverviewWidget::music);
  // The copy still has the calendar hidden from the first toggle, so now both widgets are hidden.
  m.widgets = layout;
  EXPECT_TRUE(m.track->isEmpty());
  EXPECT_TRUE(m.artist->isEmpty());
  EXPECT_FALSE(m.cover.get());
  // Only the title, artist and cover go; the playing state and position are left as they were.
  EXPECT_TRUE(m.playing.get());
  EXPECT_EQ(m.elapsed.get(), 12);
}

}  // namespace
