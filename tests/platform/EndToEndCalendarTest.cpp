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
#include <limits>
#include <map>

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
  // Moves one instance of a repeating event, as a calendar app does.
  bool move(const QByteArray& uid, const QByteArray& slot, const QByteArray& times) {
    const QByteArray text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid + "\r\nRECURRENCE-ID:" + slot + "\r\n" +
                            times + "END:VEVENT\r\n";
    ICalComponent* component = i_cal_component_new_from_string(text.constData());
    if (!component) return false;
    GError* error = nullptr;
    const bool ok = e_cal_client_modify_object_sync(client, component, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE,
                                                    nullptr, &error);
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

// The instances of a rule of every `step` seconds from `first` up to `last`, each `length` long,
// that overlap `from` to `to`.
QList<qint64> every(qint64 first, qint64 step, qint64 length, qint64 from, qint64 to,
                    qint64 last = std::numeric_limits<qint64>::max()) {
  QList<qint64> starts;
  for (qint64 t = first + std::max<qint64>(0, (from - length - first) / step) * step; t < to && t <= last; t += step)
    if (t + length > from) starts << t;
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

// libical walks a rule from the series' first instance: a rule of every minute since 1970 took
// minutes a read, and held every other calendar and the store's end behind it.
TEST(EndToEndCalendar, RulesOfEverySecondOrMinuteSinceLongAgoGiveTheDaysInstancesAtOnce) {
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  REQUIRE_TOOL(registryProgram(), "evolution-data-server");
  PrivateCalendar calendar;
  ASSERT_TRUE(calendar.bus.start(QByteArray()));
  Writer writer;
  ASSERT_TRUE(writer.open());

  const QDate today = QDate::currentDate();
  auto at = [&](int hour, int minute, int second = 0) {
    return QDateTime(today, QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
  };
  const qint64 since1970 = 0, since1601 = QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  const qint64 tenDaysAgo = QDateTime(today.addDays(-10), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
  const qint64 midnight = today.addDays(1).startOfDay(Qt::LocalTime).toSecsSinceEpoch();
  auto utcText = [](qint64 seconds) { return utc(QDateTime::fromSecsSinceEpoch(seconds)); };
  // The last hour of the day for the minutes, its last minute for the seconds.
  const struct {
    qint64 from;
    QByteArray uid, rule;
    qint64 first, step, length, last;
    bool listed;
  } cases[] = {
      {at(23, 0), "minutely", "FREQ=MINUTELY", since1970, 60, 30, midnight, true},
      {at(23, 0), "every7", "FREQ=MINUTELY;INTERVAL=7", since1970, 420, 30, midnight, true},
      {at(23, 0), "counted", "FREQ=MINUTELY;COUNT=" + QByteArray::number(10 * 1440 + 23 * 60 + 30), tenDaysAgo, 60, 30,
       at(23, 29), true},
      {at(23, 59), "secondly", "FREQ=SECONDLY", since1601, 1, 1, midnight, true},
      {at(23, 59), "until", "FREQ=SECONDLY;UNTIL=" + utcText(at(23, 59, 29)), since1601, 1, 1, at(23, 59, 29), true},
      // Too long a walk to start near today: left out, and the read goes on.
      {at(23, 0), "filtered", "FREQ=MINUTELY;BYHOUR=23", since1970, 60, 30, midnight, false},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(writer.add(
        c.uid, c.uid,
        "DTSTART:" + utcText(c.first) + "\r\nDTEND:" + utcText(c.first + c.length) + "\r\nRRULE:" + c.rule + "\r\n"));
  // Today's instance of a daily series, moved: it takes its slot's place.
  ASSERT_TRUE(writer.add("moved", "moved",
                         "DTSTART:" + utcText(at(23, 10) - 10 * 86400) +
                             "\r\nDTEND:" + utcText(at(23, 20) - 10 * 86400) + "\r\nRRULE:FREQ=DAILY\r\n"));
  ASSERT_TRUE(writer.move("moved", utcText(at(23, 10)),
                          "DTSTART:" + utcText(at(23, 40)) + "\r\nDTEND:" + utcText(at(23, 50)) + "\r\n"));
  ASSERT_TRUE(writer.add("today", "Today",
                         "DTSTART:" + utcText(at(23, 59, 10)) + "\r\nDTEND:" + utcText(at(23, 59, 20)) + "\r\n"));

  std::shared_ptr<EventStore> store = EventStore::createSystem();
  std::map<qint64, EventStore::Answer> answers;
  for (const auto& c : cases) {
    if (answers.count(c.from)) continue;
    std::optional<EventStore::Answer> answer =
        read(*store, dateFromSeconds(double(c.from)), dateFromSeconds(double(midnight)));
    ASSERT_TRUE(answer) << "no answer for the read from " << c.from;
    answers[c.from] = std::move(*answer);
  }
  for (const auto& c : cases) {
    const QList<qint64> expected =
        c.listed ? every(c.first, c.step, c.length, c.from, midnight, c.last) : QList<qint64>();
    EXPECT_EQ(startsOf(answers[c.from], QString::fromLatin1(c.uid)), expected) << c.uid.constData();
  }
  EXPECT_EQ(startsOf(answers[at(23, 59)], "Today"), QList<qint64>({at(23, 59, 10)}));
  EXPECT_EQ(startsOf(answers[at(23, 0)], "moved"), QList<qint64>({at(23, 40)}));
}

// A calendar whose backend stops answering is left out of a read once its time is up, where the
// read waited for the server's own time-out of three minutes.
TEST(EndToEndCalendar, ACalendarThatStopsAnsweringIsLeftOutOfTheRead) {
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  REQUIRE_TOOL(ChildProcess::find("dbus-send"), "dbus-send");
  REQUIRE_TOOL(registryProgram(), "evolution-data-server");
  PrivateCalendar calendar;
  ASSERT_TRUE(calendar.bus.start(QByteArray()));
  Writer writer;
  ASSERT_TRUE(writer.open());
  const QDateTime now = QDateTime::currentDateTime();
  ASSERT_TRUE(
      writer.add("soon", "Soon", "DTSTART:" + utc(now.addSecs(60)) + "\r\nDTEND:" + utc(now.addSecs(120)) + "\r\n"));

  std::shared_ptr<EventStore> store = EventStore::createSystem();
  const Date from = dateOf(now), to = dateOf(now.addSecs(3600));
  std::optional<EventStore::Answer> answer = read(*store, from, to);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->events.size(), 1u);

  const std::optional<qint64> server = calendar.bus.processOf("org.gnome.evolution.dataserver.Calendar8");
  ASSERT_TRUE(server);
  PausedProcess paused(*server);
  ASSERT_TRUE(paused.paused());
  answer = read(*store, from, to);
  ASSERT_TRUE(answer) << "the read waits for the stopped server";
  EXPECT_TRUE(answer->fullAccess);
  EXPECT_TRUE(answer->events.empty());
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
