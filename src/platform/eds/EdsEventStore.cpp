// Evolution Data Server's calendars, built as a module of its own: libecal brings some thirty
// libraries (camel, NSS, libsoup, Kerberos, SQLite, libxml2) that only the calendar needs.
#include "platform/EventStore.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// glib's headers define `signals` and friends only without Qt's keywords around.
#undef signals
#include <libecal/libecal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace {

using Steady = std::chrono::steady_clock;

// How long opening a calendar waits for its backend to say it is online. A local calendar on a
// machine without a network never says so and is usable all the same, so the wait is short.
constexpr guint32 connectSeconds = 1;
// How long a read waits on one calendar's server, and on all of them: a calendar that has not
// answered by then is left out of that read, so that a stuck backend holds up the others, and
// the reads after, by seconds rather than by its three minutes' time-out.
constexpr auto askLimit = std::chrono::seconds(5);
constexpr auto readLimit = std::chrono::seconds(10);
// What one repeating series may cost a read, some microseconds a step: libical walks a rule from
// the series' first instance (a rule of every minute since 1970 took minutes), and each instance
// in the range costs Evolution's expansion some fifty steps more (a day of every second, 86,400
// of them, took over ten seconds). About a second.
constexpr double walkLimit = 250000;
constexpr double instanceSteps = 50;
// How long the store's end waits for its thread. A call that ignores being given up would hold
// the quit for minutes: past this the thread is left to end on its own.
constexpr auto endWait = std::chrono::milliseconds(250);
constexpr qint64 oneDay = 86400;

template <class T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref<T>>;

// An occurrence's start: a date is local midnight; a time without a zone is local wall time.
std::optional<Date> startOf(ICalTime* time) {
  int year = 0, month = 0, day = 0;
  i_cal_time_get_date(time, &year, &month, &day);
  if (i_cal_time_is_date(time))
    return calendarStart(double(QDate(year, month, day).startOfDay(Qt::LocalTime).toSecsSinceEpoch()), QTime(0, 0));
  ICalTimezone* zone = i_cal_time_get_timezone(time);
  if (i_cal_time_is_utc(time) || zone) {
    const qint64 seconds = i_cal_time_as_timet_with_zone(time, zone);
    return calendarStart(double(seconds), QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).time());
  }
  int hour = 0, minute = 0, second = 0;
  i_cal_time_get_time(time, &hour, &minute, &second);
  const QTime clock(hour, minute, second);
  return calendarStart(double(QDateTime(QDate(year, month, day), clock, Qt::LocalTime).toSecsSinceEpoch()), clock);
}

// A time's fields as seconds since 1970, whatever its zone: libical steps a rule on these.
qint64 wallSeconds(ICalTime* time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  i_cal_time_get_date(time, &year, &month, &day);
  if (!i_cal_time_is_date(time)) i_cal_time_get_time(time, &hour, &minute, &second);
  return (QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * oneDay + hour * 3600 +
         minute * 60 + second;
}

// The seconds of one step of a rule's frequency; 0 for none.
double stepSeconds(ICalRecurrenceFrequency frequency) {
  switch (frequency) {
    case I_CAL_SECONDLY_RECURRENCE:
      return 1;
    case I_CAL_MINUTELY_RECURRENCE:
      return 60;
    case I_CAL_HOURLY_RECURRENCE:
      return 3600;
    case I_CAL_DAILY_RECURRENCE:
      return oneDay;
    case I_CAL_WEEKLY_RECURRENCE:
      return 7 * oneDay;
    case I_CAL_MONTHLY_RECURRENCE:
      return 28 * oneDay;
    case I_CAL_YEARLY_RECURRENCE:
      return 365 * oneDay;
    default:
      return 0;
  }
}

// The values of one part of a rule (BYDAY, BYHOUR and so on); its array ends at the first unused.
int values(ICalRecurrence* rule, GArray* (*part)(ICalRecurrence*)) {
  GArray* array = part(rule);
  if (!array) return 0;
  guint n = 0;
  while (n < array->len && g_array_index(array, gshort, n) != I_CAL_RECURRENCE_ARRAY_MAX) ++n;
  g_array_unref(array);
  return int(n);
}

struct Part {
  GArray* (*values)(ICalRecurrence*);
  double seconds;  // the length it picks within
};
const Part parts[] = {
    {i_cal_recurrence_get_by_second_array, 1},           {i_cal_recurrence_get_by_minute_array, 60},
    {i_cal_recurrence_get_by_hour_array, 3600},          {i_cal_recurrence_get_by_day_array, oneDay},
    {i_cal_recurrence_get_by_month_day_array, oneDay},   {i_cal_recurrence_get_by_year_day_array, oneDay},
    {i_cal_recurrence_get_by_week_no_array, 7 * oneDay}, {i_cal_recurrence_get_by_month_array, 28 * oneDay},
    {i_cal_recurrence_get_by_set_pos_array, 0}};

bool hasParts(ICalRecurrence* rule) {
  for (const Part& part : parts)
    if (values(rule, part.values) > 0) return true;
  return false;
}

// The steps libical takes to walk `rule` from `start` to `end` (wall seconds): one per candidate
// of its frequency, times the values of the finer parts each candidate expands to. A rule that
// ends before `end` is walked to its end only.
double walkSteps(ICalRecurrence* rule, qint64 start, qint64 end) {
  const double frequency = stepSeconds(i_cal_recurrence_get_freq(rule));
  if (!(frequency > 0)) return 0;
  if (Owned<ICalTime> until{i_cal_recurrence_get_until(rule)}; until && !i_cal_time_is_null_time(until.get()))
    end = std::min(end, wallSeconds(until.get()) + 2 * oneDay);
  double steps = std::max<double>(
      1, double(end - start) / (frequency * std::max<int>(1, i_cal_recurrence_get_interval(rule))) + 1);
  const bool expands = hasParts(rule);
  for (const Part& part : parts)
    if (part.seconds > 0 && part.seconds < frequency) steps *= std::max(1, values(rule, part.values));
  if (const int count = i_cal_recurrence_get_count(rule); count > 0 && !expands) steps = std::min(steps, double(count));
  return steps;
}

std::vector<Owned<ICalProperty>> properties(ICalComponent* component, ICalPropertyKind kind) {
  std::vector<Owned<ICalProperty>> found;
  for (ICalProperty* p = i_cal_component_get_first_property(component, kind); p;
       p = i_cal_component_get_next_property(component, kind))
    found.emplace_back(p);
  return found;
}

// Moves a property's time by `seconds` of its fields.
void shift(ICalProperty* property, ICalTime* (*get)(ICalProperty*), void (*set)(ICalProperty*, ICalTime*),
           qint64 seconds) {
  Owned<ICalTime> time(get(property));
  i_cal_time_adjust(time.get(), int(seconds / oneDay), 0, 0, int(seconds % oneDay));
  set(property, time.get());
}

// The zone a property's time is read in: its own, the user's for dates and floating times.
ICalTimezone* zoneOf(ICalProperty* property, ICalTime* time, ECalClient* client, ICalTimezone* local,
                     GCancellable* cancel) {
  if (i_cal_time_is_utc(time)) return i_cal_timezone_get_utc_timezone();
  if (!i_cal_time_is_date(time))
    if (Owned<ICalParameter> tzid{i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER)})
      if (ICalTimezone* named = e_cal_client_tzlookup_cb(i_cal_parameter_get_tzid(tzid.get()), client, cancel, nullptr))
        return named;
  return local;
}

qint64 secondsIn(ICalTime* time, ICalTimezone* zone) {
  return qint64(i_cal_time_as_timet_with_zone(time, zone));
}

// The fields of a moment in `zone`, as wall seconds.
qint64 wallAt(qint64 seconds, ICalTimezone* zone) {
  Owned<ICalTime> time(i_cal_time_new_from_timet_with_zone(time_t(seconds), FALSE, zone));
  return wallSeconds(time.get());
}

// Readies a repeating series for a read from `from` to `to`: false when it would cost the read
// more than a series may. A rule that steps by a fixed length of fields (every so many seconds,
// minutes, hours, days or weeks, and nothing more) has the series' first instance moved to the
// last one that ends well before `from`, since the instances from there on are the same, and its
// count lowered by the instances passed over. A moved instance keeps its length, but for an hour
// where a daylight saving change falls inside it at only one of the two dates.
bool bound(ICalComponent* series, time_t from, time_t to, ECalClient* client, ICalTimezone* local,
           GCancellable* cancel) {
  std::vector<Owned<ICalProperty>> rules = properties(series, I_CAL_RRULE_PROPERTY);
  const std::vector<Owned<ICalProperty>> exceptions = properties(series, I_CAL_EXRULE_PROPERTY);
  Owned<ICalProperty> startProperty(i_cal_component_get_first_property(series, I_CAL_DTSTART_PROPERTY));
  if (rules.empty() || !startProperty) return true;
  Owned<ICalTime> start(i_cal_property_get_dtstart(startProperty.get()));
  ICalTimezone* zone = zoneOf(startProperty.get(), start.get(), client, local, cancel);
  // Wall seconds in the series' zone, as its rules step; a slack for daylight saving changes.
  const qint64 slack = 3 * 3600, begin = wallAt(from, zone), finish = wallAt(to, zone);
  qint64 first = wallSeconds(start.get());
  if (rules.size() == 1 && exceptions.empty()) {
    Owned<ICalRecurrence> rule(i_cal_property_get_rrule(rules.front().get()));
    const double frequency = stepSeconds(i_cal_recurrence_get_freq(rule.get()));
    if (frequency > 0 && frequency <= 7 * oneDay && !hasParts(rule.get())) {
      // The length Evolution gives each instance, in seconds.
      Owned<ICalProperty> endProperty(i_cal_component_get_first_property(series, I_CAL_DTEND_PROPERTY));
      qint64 length = i_cal_time_is_date(start.get()) ? oneDay : 0;
      if (endProperty) {
        Owned<ICalTime> end(i_cal_property_get_dtend(endProperty.get()));
        length = secondsIn(end.get(), zoneOf(endProperty.get(), end.get(), client, local, cancel)) -
                 secondsIn(start.get(), zone);
      } else if (Owned<ICalDuration> duration{i_cal_component_get_duration(series)}) {
        length = std::max(length, qint64(i_cal_duration_as_int(duration.get())));
      }
      const qint64 step = qint64(frequency) * std::max<int>(1, i_cal_recurrence_get_interval(rule.get()));
      qint64 passed = std::max<qint64>(0, (begin - std::max<qint64>(0, length) - slack - first) / step);
      // The new first instance stays one of the series: before its end, within its count.
      if (Owned<ICalTime> until{i_cal_recurrence_get_until(rule.get())};
          until && !i_cal_time_is_null_time(until.get())) {
        const qint64 last = i_cal_time_is_utc(until.get())
                                ? wallAt(secondsIn(until.get(), i_cal_timezone_get_utc_timezone()), zone)
                                : wallSeconds(until.get());
        passed = std::min(passed, std::max<qint64>(0, (last - slack - first) / step));
      }
      const int count = i_cal_recurrence_get_count(rule.get());
      if (count > 0) passed = std::min<qint64>(passed, count - 1);
      if (passed > 0) {
        if (count > 0) {
          i_cal_recurrence_set_count(rule.get(), int(count - passed));
          i_cal_property_set_rrule(rules.front().get(), rule.get());
        }
        shift(startProperty.get(), i_cal_property_get_dtstart, i_cal_property_set_dtstart, passed * step);
        if (endProperty) shift(endProperty.get(), i_cal_property_get_dtend, i_cal_property_set_dtend, passed * step);
        first += passed * step;
      }
    }
  }
  double steps = 0;
  auto cost = [&](ICalRecurrence* rule) {
    steps += walkSteps(rule, first, finish) + instanceSteps * walkSteps(rule, std::max(first, begin), finish);
  };
  for (const Owned<ICalProperty>& p : rules) cost(Owned<ICalRecurrence>(i_cal_property_get_rrule(p.get())).get());
  for (const Owned<ICalProperty>& p : exceptions) cost(Owned<ICalRecurrence>(i_cal_property_get_exrule(p.get())).get());
  return steps <= walkLimit;
}

// One instance found, with what tells a detached instance's slot apart.
struct Instance {
  std::string uid;
  time_t start = 0;
  bool detached = false;
  CalendarEvent event;
};

struct Expansion {
  std::vector<Instance>* found;
  ICalTimezone* local;
  std::string uid;
  bool detached;
  const char* title;
};

gboolean collect(ICalComponent*, ICalTime* start, ICalTime*, gpointer data, GCancellable* cancel, GError**) {
  // Given up: the store may be going with the process, and Qt with it.
  if (g_cancellable_is_cancelled(cancel)) return FALSE;
  auto* into = static_cast<Expansion*>(data);
  if (const std::optional<Date> at = startOf(start)) {
    ICalTimezone* zone = i_cal_time_is_utc(start) ? i_cal_timezone_get_utc_timezone() : i_cal_time_get_timezone(start);
    if (!zone) zone = into->local;
    into->found->push_back(Instance{into->uid, time_t(i_cal_time_as_timet_with_zone(start, zone)), into->detached,
                                    CalendarEvent{*at, QString::fromUtf8(into->title ? into->title : "")}});
  }
  return TRUE;
}

// The slot a detached instance takes the place of, in seconds; none when it has no slot.
std::optional<time_t> slotOf(ICalComponent* instance, ECalClient* client, ICalTimezone* local, GCancellable* cancel) {
  Owned<ICalProperty> property(i_cal_component_get_first_property(instance, I_CAL_RECURRENCEID_PROPERTY));
  if (!property) return std::nullopt;
  Owned<ICalTime> slot(i_cal_property_get_recurrenceid(property.get()));
  return time_t(secondsIn(slot.get(), zoneOf(property.get(), slot.get(), client, local, cancel)));
}

std::string quoted(const char* text) {
  GString* s = g_string_new(nullptr);
  e_sexp_encode_string(s, text);
  std::string out(s->str, s->len);
  g_string_free(s, TRUE);
  return out;
}

// Today's instances of one calendar; none when the server did not answer in time. The server is
// asked for single events in the range, which it finds without walking rules, and for every
// repeating series, which are walked here, within bounds.
std::optional<std::vector<CalendarEvent>> instancesOf(ECalClient* client, time_t from, time_t to,
                                                      GCancellable* cancel) {
  ICalTimezone* local = e_cal_client_get_default_timezone(client);
  if (!local) local = i_cal_timezone_get_utc_timezone();
  gchar* start = isodate_from_time_t(from);
  gchar* end = isodate_from_time_t(to);
  const char* location = i_cal_timezone_get_location(local);
  const std::string range = std::string("(occur-in-time-range? (make-time \"") + start + "\") (make-time \"" + end +
                            "\")" + (location ? quoted(location) : std::string()) + ")";
  g_free(start);
  g_free(end);
  GSList* singles = nullptr;
  GSList* series = nullptr;
  const bool answered =
      e_cal_client_get_object_list_sync(client, ("(and (not (has-recurrences?)) " + range + ")").c_str(), &singles,
                                        cancel, nullptr) &&
      e_cal_client_get_object_list_sync(client, "(has-recurrences?)", &series, cancel, nullptr);

  std::vector<Instance> found;
  std::map<std::string, std::set<time_t>> taken;  // the slots of detached instances, by series
  Owned<ICalTime> a(i_cal_time_new_from_timet_with_zone(from, FALSE, i_cal_timezone_get_utc_timezone()));
  Owned<ICalTime> b(i_cal_time_new_from_timet_with_zone(to, FALSE, i_cal_timezone_get_utc_timezone()));
  for (GSList* list : {singles, series})
    for (GSList* i = list; answered && i && !g_cancellable_is_cancelled(cancel); i = i->next) {
      auto* component = static_cast<ICalComponent*>(i->data);
      const bool detached = e_cal_util_component_is_instance(component);
      if (list == series && !detached && !bound(component, from, to, client, local, cancel)) continue;
      const char* uid = i_cal_component_get_uid(component);
      const size_t had = found.size();
      Expansion into{&found, local, uid ? uid : "", detached, i_cal_component_get_summary(component)};
      e_cal_recur_generate_instances_sync(component, a.get(), b.get(), collect, &into, e_cal_client_tzlookup_cb, client,
                                          local, cancel, nullptr);
      if (detached && found.size() > had)
        if (const std::optional<time_t> slot = slotOf(component, client, local, cancel)) taken[into.uid].insert(*slot);
    }
  g_slist_free_full(singles, g_object_unref);
  g_slist_free_full(series, g_object_unref);
  if (!answered || g_cancellable_is_cancelled(cancel)) return std::nullopt;
  std::vector<CalendarEvent> events;
  for (Instance& instance : found) {
    const auto other = taken.find(instance.uid);
    if (!instance.detached && other != taken.end() && other->second.count(instance.start)) continue;
    events.push_back(std::move(instance.event));
  }
  return events;
}

// GLib ends the process when a settings schema is missing, and the registry opens its default
// sources' schema as it is made: a session whose data folders hold no schemas has no calendars.
bool registrySchemaInstalled() {
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  if (!schemas) return false;
  GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, "org.gnome.Evolution.DefaultSources", TRUE);
  if (!schema) return false;
  g_settings_schema_unref(schema);
  return true;
}

// What the thread that talks to Evolution Data Server shares with its watch, which gives up an
// ask that runs too long, and with the store. The store's end may leave the thread behind, in a
// call that ignores being given up, so the last one out frees this.
struct Shared {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);

  std::mutex lock;
  std::condition_variable changed;
  bool stopping = false;        // the store is going: answers are dropped, asks given up
  bool ended = false;           // the thread has let go of what it made
  GCancellable* ask = nullptr;  // the ask under way
  Steady::time_point deadline;  // when it is given up

  // The thread's alone: the registry and the calendar clients are made, used and freed on it.
  ESourceRegistry* registry = nullptr;
  std::map<std::string, ECalClient*> clients;

  ~Shared() {
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }

  void run() {
    g_main_context_push_thread_default(context);
    g_main_loop_run(loop);
    for (auto& [uid, client] : clients) g_object_unref(client);
    clients.clear();
    if (registry) g_object_unref(registry);
    g_main_context_pop_thread_default(context);
    {
      std::lock_guard held(lock);
      ended = true;
    }
    changed.notify_all();
  }

  void watch() {
    std::unique_lock held(lock);
    for (;;) {
      if (ask && (stopping || Steady::now() >= deadline)) {
        Owned<GCancellable> late(G_CANCELLABLE(g_object_ref(ask)));
        deadline = Steady::time_point::max();
        // Cancelling runs the call's handlers: not under the lock the thread takes.
        held.unlock();
        g_cancellable_cancel(late.get());
        held.lock();
      }
      if (stopping) return;
      if (ask && deadline != Steady::time_point::max())
        changed.wait_until(held, deadline);
      else
        changed.wait(held);
    }
  }

  // Runs `job` on the thread, in the order posted. Attached as a source, never invoked: invoking
  // would run it on the calling thread whenever that one can take the context first, and a quit
  // sent before the loop runs would be lost.
  void post(std::function<void()> job) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(job)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
  }

  // Hands an answer on, unless the store has gone: its end waits for a hand-over under way.
  void answer(const std::function<void()>& handOver) {
    std::lock_guard held(lock);
    if (!stopping) handOver();
  }

  // The enabled calendars; none without the registry. Thread only.
  std::vector<ESource*> calendars(GCancellable* cancel) {
    if (!registry && registrySchemaInstalled()) registry = e_source_registry_new_sync(cancel, nullptr);
    std::vector<ESource*> out;
    if (!registry) return out;
    GList* enabled = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
    for (GList* i = enabled; i; i = i->next) out.push_back(E_SOURCE(i->data));
    g_list_free(enabled);  // the sources are handed on, one reference each
    return out;
  }
};

// One ask's calls on the server, given up at `deadline` or when the store goes. Thread only.
struct Ask {
  Ask(Shared& s, Steady::time_point deadline) : s(s), cancel(g_cancellable_new()) {
    {
      std::lock_guard held(s.lock);
      s.ask = cancel;
      s.deadline = deadline;
      if (s.stopping || Steady::now() >= deadline) g_cancellable_cancel(cancel);
    }
    s.changed.notify_all();
  }
  ~Ask() {
    {
      std::lock_guard held(s.lock);
      s.ask = nullptr;
    }
    g_object_unref(cancel);
  }
  Ask(const Ask&) = delete;
  Ask& operator=(const Ask&) = delete;

  Shared& s;
  GCancellable* const cancel;
};

// Each calendar is asked on its own, within the read's time.
EventStore::Answer read(Shared& s, time_t from, time_t to) {
  const Steady::time_point end = Steady::now() + readLimit;
  const auto deadline = [end] { return std::min(Steady::now() + askLimit, end); };
  EventStore::Answer answer;
  std::vector<ESource*> sources;
  {
    Ask ask(s, deadline());
    sources = s.calendars(ask.cancel);
  }
  answer.fullAccess = !sources.empty();
  std::map<std::string, ECalClient*> kept;
  for (ESource* source : sources) {
    Ask ask(s, deadline());
    const std::string uid = e_source_get_uid(source);
    ECalClient* client = nullptr;
    if (auto it = s.clients.find(uid); it != s.clients.end()) {
      client = it->second;
      s.clients.erase(it);
    } else if (!g_cancellable_is_cancelled(ask.cancel)) {
      EClient* made =
          e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, connectSeconds, ask.cancel, nullptr);
      if (made) {
        client = E_CAL_CLIENT(made);
        // Times without a zone and all-day dates are read in the user's zone.
        if (ICalTimezone* zone = e_cal_util_get_system_timezone()) e_cal_client_set_default_timezone(client, zone);
      }
    }
    g_object_unref(source);
    if (!client) continue;
    kept[uid] = client;
    if (from >= to || g_cancellable_is_cancelled(ask.cancel)) continue;
    if (std::optional<std::vector<CalendarEvent>> events = instancesOf(client, from, to, ask.cancel))
      answer.events.insert(answer.events.end(), events->begin(), events->end());
  }
  // Calendars removed or turned off since the last read are let go.
  for (auto& [uid, client] : s.clients) g_object_unref(client);
  s.clients = std::move(kept);
  return answer;
}

bool anyCalendar(Shared& s) {
  Ask ask(s, Steady::now() + askLimit);
  const std::vector<ESource*> sources = s.calendars(ask.cancel);
  for (ESource* source : sources) g_object_unref(source);
  return !sources.empty();
}

// The thread that talks to Evolution Data Server, with its own main context, and its watch.
class Worker {
public:
  Worker() : shared(std::make_shared<Shared>()) {
    thread = std::thread([s = shared] { s->run(); });
    watch = std::thread([s = shared] { s->watch(); });
  }
  ~Worker() {
    // The ask under way is given up at once, and no answer is handed on from here on; then the
    // loop ends and the thread frees what it made, unless a call holds it past the wait.
    {
      std::lock_guard held(shared->lock);
      shared->stopping = true;
    }
    shared->changed.notify_all();
    watch.join();
    Shared* s = shared.get();
    s->post([s] { g_main_loop_quit(s->loop); });
    std::unique_lock held(s->lock);
    if (s->changed.wait_for(held, endWait, [s] { return s->ended; })) {
      held.unlock();
      thread.join();
    } else {
      held.unlock();
      thread.detach();
    }
  }

  // Runs `job` on the thread, in the order posted.
  void post(std::function<void(Shared&)> job) {
    Shared* s = shared.get();
    s->post([s, job = std::move(job)] { job(*s); });
  }

private:
  std::shared_ptr<Shared> shared;
  std::thread thread;
  std::thread watch;
};

class EdsEventStore final : public EventStore::Backend {
public:
  void events(Date from, Date to, std::function<void(EventStore::Answer)> done) override {
    const auto start = time_t(secondsSince1970(from)), end = time_t(secondsSince1970(to));
    thread().post([start, end, done = std::move(done)](Shared& s) {
      EventStore::Answer answer = read(s, start, end);
      s.answer([&] { done(std::move(answer)); });
    });
  }

  void requestFullAccess(std::function<void(bool)> done) override {
    thread().post([done = std::move(done)](Shared& s) {
      const bool granted = anyCalendar(s);
      s.answer([&] { done(granted); });
    });
  }

private:
  Worker& thread() {
    if (!worker) worker = std::make_unique<Worker>();
    return *worker;
  }

  std::unique_ptr<Worker> worker;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) EventStore::Backend* veltrax_calendar_create(int version) {
  if (version != EventStore::moduleVersion) return nullptr;
  return new EdsEventStore;
}
