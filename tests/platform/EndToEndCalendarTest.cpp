// Evolution Data Server on a session bus of the test's own, with its folders in a temporary one:
// events written through libecal come back from the system store.
#include "platform/EventStore.h"
#include "support/EndToEnd.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#undef signals
#include <libecal/libecal.h>

#include <algorithm>
#include <ctime>

#include <unistd.h>

namespace {

constexpr int waitMs = 30000;

QByteArray utc(const QDateTime& local) {
  return local.toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1();
}

// The calendar's folders, the zone and the bus, set before anything asks for them. A zone without
// daylight saving and away from UTC, so that local midnight is not UTC's.
struct PrivateCalendar {
  QTemporaryDir dir;
  std::optional<ScopedEnv> zone{std::in_place, "TZ", QByteArray("Asia/Kolkata")};
  ScopedEnv data{"XDG_DATA_HOME", dir.filePath("data").toUtf8()};
  ScopedEnv cache{"XDG_CACHE_HOME", dir.filePath("cache").toUtf8()};
  ScopedEnv config{"XDG_CONFIG_HOME", dir.filePath("config").toUtf8()};
  ScopedEnv settings{"GSETTINGS_BACKEND", QByteArray("memory")};
  SessionBus bus;
  PrivateCalendar() { tzset(); }
  ~PrivateCalendar() {
    bus.stop();
    zone.reset();
    tzset();
  }
};

// Writes events into the built-in personal calendar, as GNOME Calendar would.
class Writer {
public:
  bool open() {
    GError* error = nullptr;
    registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) return failed(error);
    ESource* source = e_source_registry_ref_builtin_calendar(registry);
    // A local calendar never reports itself online without a network; it is usable at once.
    EClient* made = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 1, nullptr, &error);
    g_object_unref(source);
    if (!made) return failed(error);
    client = E_CAL_CLIENT(made);
    return true;
  }
  bool add(const QByteArray& uid, const QByteArray& title, const QByteArray& times) {
    const QByteArray text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + title + "\r\n" + times + "END:VEVENT\r\n";
    ICalComponent* component = i_cal_component_new_from_string(text.constData());
    if (!component) return false;
    GError* error = nullptr;
    gchar* made = nullptr;
    const bool ok =
        e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, &made, nullptr, &error);
    g_free(made);
    g_object_unref(component);
    return ok || failed(error);
  }
  ~Writer() {
    if (client) g_object_unref(client);
    if (registry) g_object_unref(registry);
  }

private:
  static bool failed(GError* error) {
    if (error) ADD_FAILURE() << error->message;
    g_clear_error(&error);
    return false;
  }
  ESourceRegistry* registry = nullptr;
  ECalClient* client = nullptr;
};

std::optional<EventStore::Answer> read(EventStore& store, Date from, Date to) {
  std::optional<EventStore::Answer> answer;
  store.events(from, to, [&](EventStore::Answer a) { answer = std::move(a); });
  if (!QTest::qWaitFor([&] { return answer.has_value(); }, waitMs)) return std::nullopt;
  return answer;
}

Date dateOf(const QDateTime& t) {
  return dateFromSeconds(double(t.toSecsSinceEpoch()));
}

QString registryProgram() {
  const QString path = QStringLiteral("/usr/libexec/evolution-source-registry");
  return QFile::exists(path) ? path : QString();
}

// The starts of the events titled `title`, earliest first, in seconds since 1970.
QList<qint64> startsOf(const EventStore::Answer& answer, const QString& title) {
  QList<qint64> starts;
  for (const CalendarEvent& e : answer.events)
    if (e.title == title) starts << qint64(secondsSince1970(e.start));
  std::sort(starts.begin(), starts.end());
  return starts;
}

TEST(EndToEndCalendar, TodaysEventsComeBackWithRepeatsExpandedAndAllDayAtLocalMidnight) {
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  REQUIRE_TOOL(QString(QFile::exists("/usr/libexec/evolution-source-registry") ? "found" : ""),
               "evolution-data-server");
  PrivateCalendar calendar;
  ASSERT_TRUE(calendar.bus.start(QByteArray()));
  Writer writer;
  ASSERT_TRUE(writer.open());

  const QDate today = QDate::currentDate();
  const QDateTime from(today, QTime(10, 0), Qt::LocalTime);
  auto at = [&](int days, int hour, int minute = 0) {
    return QDateTime(today.addDays(days), QTime(hour, minute), Qt::LocalTime);
  };
  const QByteArray day = today.toString("yyyyMMdd").toLatin1(), next = today.addDays(1).toString("yyyyMMdd").toLatin1();
  ASSERT_TRUE(writer.add("hour", "In an hour", "DTSTART:" + utc(at(0, 11)) + "\r\nDTEND:" + utc(at(0, 12)) + "\r\n"));
  ASSERT_TRUE(writer.add("since", "Since yesterday",
                         "DTSTART:" + utc(at(-1, 20)) + "\r\nDTEND:" + utc(at(0, 10, 30)) + "\r\n"));
  ASSERT_TRUE(writer.add("allday", "All day", "DTSTART;VALUE=DATE:" + day + "\r\nDTEND;VALUE=DATE:" + next + "\r\n"));
  ASSERT_TRUE(
      writer.add("daily", "Daily",
                 "DTSTART:" + utc(at(-3, 15)) + "\r\nDTEND:" + utc(at(-3, 15, 30)) + "\r\nRRULE:FREQ=DAILY\r\n"));
  ASSERT_TRUE(writer.add("over", "Over", "DTSTART:" + utc(at(0, 8)) + "\r\nDTEND:" + utc(at(0, 9)) + "\r\n"));
  ASSERT_TRUE(writer.add("tomorrow", "Tomorrow", "DTSTART:" + utc(at(1, 9)) + "\r\nDTEND:" + utc(at(1, 10)) + "\r\n"));

  std::shared_ptr<EventStore> store = EventStore::createSystem();
  std::optional<EventStore::Answer> answer =
      read(*store, dateOf(from), dateOf(today.addDays(1).startOfDay(Qt::LocalTime)));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->fullAccess);
  std::stable_sort(answer->events.begin(), answer->events.end(),
                   [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
  QStringList titles;
  QList<qint64> starts;
  for (const CalendarEvent& e : answer->events) {
    titles << e.title;
    starts << qint64(secondsSince1970(e.start));
  }
  EXPECT_EQ(titles, QStringList({"Since yesterday", "All day", "In an hour", "Daily"}));
  EXPECT_EQ(starts, QList<qint64>({at(-1, 20).toSecsSinceEpoch(), today.startOfDay(Qt::LocalTime).toSecsSinceEpoch(),
                                   at(0, 11).toSecsSinceEpoch(), at(0, 15).toSecsSinceEpoch()}));

  // Asking again reuses the open calendar and sees a change.
  ASSERT_TRUE(writer.add("late", "", "DTSTART:" + utc(at(0, 22)) + "\r\nDTEND:" + utc(at(0, 23)) + "\r\n"));
  answer = read(*store, dateOf(at(0, 21)), dateOf(today.addDays(1).startOfDay(Qt::LocalTime)));
  ASSERT_TRUE(answer);
  QStringList late;
  for (const CalendarEvent& e : answer->events) late << e.title;
  late.sort();
  EXPECT_EQ(late, QStringList({"", "All day"}));

  std::optional<bool> granted;
  store->requestFullAccess([&](bool g) { granted = g; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, waitMs));
  EXPECT_TRUE(*granted);
}

TEST(EndToEndCalendar, WithoutTheServerAccessIsRefused) {
  // No session bus to find it on.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/bus"));
  ScopedEnv display("DISPLAY", std::nullopt);
  std::shared_ptr<EventStore> store = EventStore::createSystem();
  const Date now = dateFromSeconds(double(QDateTime::currentSecsSinceEpoch()));
  std::optional<EventStore::Answer> answer = read(*store, now, now + std::chrono::hours(1));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->fullAccess);
  EXPECT_TRUE(answer->events.empty());
  std::optional<bool> granted;
  store->requestFullAccess([&](bool g) { granted = g; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, waitMs));
  EXPECT_FALSE(*granted);
}

// GLib ends a process that asks for a settings schema it cannot find. A session whose data
// folders hold none has no calendars, and the app goes on. The read runs in a child process of
// its own, since GLib reads the schemas once per process.
TEST(EndToEndCalendar, WithoutSettingsSchemasThereAreNoCalendars) {
  QTemporaryDir empty;
  ScopedEnv dirs("XDG_DATA_DIRS", empty.path().toUtf8());
  ScopedEnv data("XDG_DATA_HOME", empty.filePath("data").toUtf8());
  ScopedEnv schemas("GSETTINGS_SCHEMA_DIR", std::nullopt);
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/bus"));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::shared_ptr<EventStore> store = EventStore::createSystem();
        const Date now = dateFromSeconds(double(QDateTime::currentSecsSinceEpoch()));
        const std::optional<EventStore::Answer> answer = read(*store, now, now + std::chrono::hours(1));
        std::optional<bool> granted;
        store->requestFullAccess([&](bool g) { granted = g; });
        if (!QTest::qWaitFor([&] { return granted.has_value(); }, waitMs)) ::_exit(2);
        ::_exit(answer && !answer->fullAccess && answer->events.empty() && granted == false ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Calendars reach years a Date cannot hold: an all-day event from year 1 to 9999 spans today and
// is listed at its time of day, the day's first moment, before today's events.
TEST(EndToEndCalendar, EventsFromBeyondTheYearsADateHoldsShowTheirTimeOfDay) {
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  REQUIRE_TOOL(registryProgram(), "evolution-data-server");
  PrivateCalendar calendar;
  ASSERT_TRUE(calendar.bus.start(QByteArray()));
  Writer writer;
  ASSERT_TRUE(writer.open());
  const struct {
    QByteArray uid, times;
    QTime timeOfDay;
  } cases[] = {
      {"allday", "DTSTART;VALUE=DATE:00010101\r\nDTEND;VALUE=DATE:99991231\r\n", QTime(0, 0)},
      {"zoned", "DTSTART;TZID=Asia/Kolkata:00010101T101500\r\nDTEND;TZID=Asia/Kolkata:99991231T101500\r\n",
       QTime(10, 15)},
      {"renaissance", "DTSTART;VALUE=DATE:16010101\r\nDTEND;VALUE=DATE:30000101\r\n", QTime(0, 0)},
  };
  for (const auto& c : cases) ASSERT_TRUE(writer.add(c.uid, c.uid, c.times));
  const QDate today = QDate::currentDate();
  const QDateTime from(today, QTime(10, 0), Qt::LocalTime);
  ASSERT_TRUE(writer.add("hour", "In an hour",
                         "DTSTART:" + utc(from.addSecs(3600)) + "\r\nDTEND:" + utc(from.addSecs(7200)) + "\r\n"));

  std::shared_ptr<EventStore> store = EventStore::createSystem();
  std::optional<EventStore::Answer> answer =
      read(*store, dateOf(from), dateOf(today.addDays(1).startOfDay(Qt::LocalTime)));
  ASSERT_TRUE(answer);
  const QList<qint64> hour = startsOf(*answer, "In an hour");
  ASSERT_EQ(hour, QList<qint64>({from.addSecs(3600).toSecsSinceEpoch()}));
  for (const auto& c : cases) {
    const QList<qint64> starts = startsOf(*answer, QString::fromLatin1(c.uid));
    ASSERT_EQ(starts.size(), 1) << c.uid.constData();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(starts.front(), Qt::LocalTime);
    EXPECT_EQ(local.time().toString(), c.timeOfDay.toString()) << c.uid.constData();
    EXPECT_LT(starts.front(), hour.front()) << c.uid.constData();
  }
}

}  // namespace
