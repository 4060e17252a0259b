/*
 * Checks which dates can be held, how the hand-driven clock fires its timers, and how coroutine
 * tasks stop when cancelled. FakeClock runs due callbacks inside advance, so a test decides when
 * time passes. spawn runs a body up to its first real wait and then returns; after that, the event
 * loop or the clock resumes it. A CancelToken ends a sleep by throwing Cancelled and stops a body
 * at its next checked wait.
 */
#include "platform/Task.h"
#include "platform/fake/FakeClock.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Clock, RepresentableDatesStopWhereTheNanosecondCountWould) {
  const struct {
    double seconds;
    bool held;
  } cases[] = {{0, true},       {20.5, true},          {-1e9, true},     {9.1e9, true},
               {-9.1e9, true},  {9.3e9, false},        {-9.3e9, false},  {1e300, false},
               {-1e300, false}, {std::nan(""), false}, {INFINITY, false}};
  for (const auto& c : cases) {
    const std::optional<Date> date = representableDate(c.seconds);
    EXPECT_EQ(date.has_value(), c.held) << c.seconds;
    if (date) {
      EXPECT_DOUBLE_EQ(secondsSince1970(*date), c.seconds);
    }
  }
}

TEST(FakeClock, RunsDueTimersInTimeOrderAndRepeats) {
  FakeClock clock;
  std::vector<std::string> log;
  clock.every(Seconds(1), Seconds(0.08), [&] { log.push_back("tick"); });
  auto once = clock.after(Seconds(1.5), [&] { log.push_back("once"); });
  auto cancelled = clock.after(Seconds(0.5), [&] { log.push_back("never"); });
  cancelled.cancel();
  // Within 2.5 seconds the repeating timer fires at 1 and 2 and the single one at 1.5, which gives
  // tick, once, tick.
  clock.advance(Seconds(2.5));
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "once", "tick"}));
  EXPECT_FALSE(once.active());
  // A repeating timer stays registered after it fires, unlike the single one.
  EXPECT_EQ(clock.repeating().size(), 1u);
}

TEST(FakeClock, NowMovesToEachTimerAsItFires) {
  FakeClock clock;
  const Date start = clock.now();
  double firedAt = -1;
  clock.after(Seconds(3.5), [&] { firedAt = Seconds(clock.now() - start).count(); });
  // The callback sees the clock at 3.5, its own due time, before the clock goes on to 10.
  clock.advance(Seconds(10));
  EXPECT_DOUBLE_EQ(firedAt, 3.5);
  EXPECT_DOUBLE_EQ(Seconds(clock.now() - start).count(), 10);
}

TEST(FakeClock, UptimeMovesOnlyWithTheClock) {
  FakeClock clock;
  const Seconds start = clock.uptime();
  clock.advance(Seconds(0.25));
  // Only the difference is compared, so the starting uptime may be any value.
  EXPECT_DOUBLE_EQ((clock.uptime() - start).count(), 0.25);
  // The system's never goes back.
  const Seconds a = Clock::system().uptime();
  EXPECT_LE(a, Clock::system().uptime());
}

// Resumes on the next turn of the event loop, like a network reply would.
QCoro::Task<> nextTurn() {
  QTimer timer;
  timer.setSingleShot(true);
  // Even a zero timer fires only from the event loop, so the caller really suspends here.
  timer.start(0);
  co_await timer;
}

TEST(Task, CancelStopsTheBodyAtItsNextCheckAndAbortsWork) {
  int reached = 0;
  bool aborted = false;
  TaskHandle handle = spawn([&](CancelToken token) -> QCoro::Task<> {
    token.onCancel([&] { aborted = true; });
    reached = 1;
    co_await checked(token, nextTurn());
    reached = 2;
  });
  EXPECT_EQ(reached, 1);  // ran up to its first await before spawn returned
  handle.cancel();
  EXPECT_TRUE(aborted);
  // These turns let the timer fire; without the cancellation the body would go on and set reached
  // to 2.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(handle.cancelled());
}

TEST(Task, UncancelledBodyRunsToTheEnd) {
  int reached = 0;
  // The returned handle is dropped at once, and the body still has to run to its end.
  spawn([&](CancelToken token) -> QCoro::Task<> {
    co_await checked(token, nextTurn());
    reached = 2;
  });
  // The bound makes a body that does not resume fail the test, not hang it.
  for (int i = 0; i < 5 && reached != 2; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(reached, 2);
}

TEST(Task, OnCancelAfterCancellationRunsAtOnceAndRemovedCallbacksNever) {
  CancelToken token;
  int runs = 0;
  // Adding 10 here and 1 below tells the callbacks apart: a total of 1 means only the late one
  // ran.
  int id = token.onCancel([&] { runs += 10; });
  token.removeOnCancel(id);
  token.cancel();
  token.onCancel([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(token.check(), Cancelled);
}

TEST(Task, SleepEndsOnTheClockOrAtTheCancellation) {
  struct Case {
    const char* name;
    std::function<void(FakeClock&, CancelToken&)> act;
    const char* outcome;
  };
  // The end of the wait is inclusive: advancing by exactly 0.35 wakes the sleeper, while 0.34
  // leaves it waiting.
  for (const Case& c :
       {Case{"the clock reaches the end", [](FakeClock&k, CancelToken&) { k.advance(Seconds(0.35)); }, "woke"},
        Case{"not yet", [](FakeClock&k, CancelToken&) { k.advance(Seconds(0.34)); }, "waiting"},
        Case{"cancelled during the wait",
             [](FakeClock&k, CancelToken&t) {
               k.advance(Seconds(0.1));
               t.cancel();
             },
             "cancelled"}}) {
    FakeClock clock;
    CancelToken token;
    std::string outcome = "waiting";
    spawn([&](CancelToken) -> QCoro::Task<> {
      try {
        co_await sleep(clock, Seconds(0.35), token);
        outcome = "woke";
      } catch (const Cancelled&) {
        outcome = "cancelled";
      }
    });
    c.act(clock, token);
    // No event loop turn comes between, so the body has to resume inside advance or cancel itself.
    EXPECT_EQ(outcome, c.outcome) << c.name;
    if (outcome != "waiting") {
      // A finished or cancelled sleep must leave no timer behind, or the clock would later call
      // into a wait that is over.
      EXPECT_EQ(clock.pending(), 0u) << c.name;
    }
    token.cancel();  // ends a wait still under way while its locals live
  }
  // An already cancelled token never starts the wait.
  FakeClock clock;
  CancelToken done;
  done.cancel();
  bool threw = false;
  // The body's own token is ignored; the sleep listens to done, which was cancelled beforehand.
  spawn([&](CancelToken) -> QCoro::Task<> {
    try {
      co_await sleep(clock, Seconds(1), done);
    } catch (const Cancelled&) {
      threw = true;
    }
  });
  EXPECT_TRUE(threw);
  EXPECT_EQ(clock.pending(), 0u);
}

}  // namespace
