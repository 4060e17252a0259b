// The calendar's module: a store whose module is missing or cannot be used answers as a machine
// without calendars, later and on the main thread, and never fails.
#include "platform/EventStore.h"
#include "support/ScopedEnv.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include <dlfcn.h>

namespace {

TEST(CalendarModule, AModuleThatCannotBeUsedLeavesAMachineWithoutCalendars) {
  QTemporaryDir dir;
  QFile text(dir.filePath("veltrax-calendar.so"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a library\n");
  text.close();
  Dl_info qt{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-calendar.so"), "missing"},
                 {text.fileName(), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"}};
  const Date now = dateFromSeconds(1.7e9);
  for (const auto& m : modules) {
    const std::shared_ptr<EventStore> store = EventStore::fromModule(m.path);
    std::optional<EventStore::Answer> answer;
    std::optional<bool> granted;
    store->events(now, now + std::chrono::hours(1), [&](EventStore::Answer a) { answer = std::move(a); });
    store->requestFullAccess([&](bool g) { granted = g; });
    EXPECT_FALSE(answer) << m.what << ": answered at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer && granted; }, 5000)) << m.what;
    EXPECT_FALSE(answer->fullAccess) << m.what;
    EXPECT_TRUE(answer->events.empty()) << m.what;
    EXPECT_FALSE(*granted) << m.what;
  }
}

// Calendars hold years a Date cannot: an event that began before them keeps its time of day, on
// a day before any of today's; one that begins after them has no start.
TEST(CalendarStart, TimesBeyondTheYearsADateHoldsKeepTheirTimeOfDay) {
  std::optional<ScopedEnv> zone{std::in_place, "TZ", QByteArray("Asia/Kolkata")};
  tzset();
  const QDate early(1970, 1, 2);
  const struct {
    double seconds;
    QTime timeOfDay;
    std::optional<QDate> on;  // the local day of the start; none where it is the time itself
    bool held;
  } cases[] = {
      {0, QTime(5, 30), std::nullopt, true},
      {1.7e9, QTime(3, 46, 40), std::nullopt, true},
      {-9.1e9, QTime(0, 0), std::nullopt, true},
      {9.1e9, QTime(0, 0), std::nullopt, true},
      {-9.3e9, QTime(10, 30), early, true},
      {-62135596800.0, QTime(0, 0), early, true},  // 1 January of year 1
      {-1e300, QTime(23, 59, 59), early, true},
      {-INFINITY, QTime(0, 0), early, true},
      {-62135596800.0, QTime(), std::nullopt, false},
      {253402214400.0, QTime(0, 0), std::nullopt, false},  // 31 December 9999
      {9.3e9, QTime(0, 0), std::nullopt, false},
      {INFINITY, QTime(0, 0), std::nullopt, false},
      {std::nan(""), QTime(0, 0), std::nullopt, false},
  };
  for (const auto& c : cases) {
    const std::optional<Date> start = calendarStart(c.seconds, c.timeOfDay);
    EXPECT_EQ(start.has_value(), c.held) << c.seconds;
    if (!start || !c.held) continue;
    if (!c.on) {
      EXPECT_DOUBLE_EQ(secondsSince1970(*start), c.seconds);
      continue;
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970(*start)), Qt::LocalTime);
    EXPECT_EQ(local.date(), *c.on) << c.seconds;
    EXPECT_EQ(local.time(), c.timeOfDay) << c.seconds;
  }
  zone.reset();
  tzset();
}

}  // namespace
