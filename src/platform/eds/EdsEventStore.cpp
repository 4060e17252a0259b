// Evolution Data Server's calendars, built as a module of its own: libecal brings some thirty
// libraries (camel, NSS, libsoup, Kerberos, SQLite, libxml2) that only the calendar needs.
#include "platform/EventStore.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// glib's headers define `signals` and friends only without Qt's keywords around.
#undef signals
#include <libecal/libecal.h>

#include <map>
#include <string>
#include <thread>

namespace {

// How long opening a calendar waits for its backend to say it is online. A local calendar on a
// machine without a network never says so and is usable all the same, so the wait is short.
constexpr guint32 connectSeconds = 1;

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

gboolean collect(ICalComponent* component, ICalTime* start, ICalTime*, gpointer data, GCancellable*, GError**) {
  auto* events = static_cast<std::vector<CalendarEvent>*>(data);
  const char* summary = i_cal_component_get_summary(component);
  if (const std::optional<Date> at = startOf(start))
    events->push_back(CalendarEvent{*at, QString::fromUtf8(summary ? summary : "")});
  return TRUE;
}

// The thread that talks to Evolution Data Server, with its own main context: the registry and
// the calendar clients are made, used and freed on it alone.
class Worker {
public:
  Worker() : context(g_main_context_new()), loop(g_main_loop_new(context, FALSE)), cancellable(g_cancellable_new()) {
    thread = std::thread([this] {
      g_main_context_push_thread_default(context);
      g_main_loop_run(loop);
      for (auto& [uid, client] : clients) g_object_unref(client);
      clients.clear();
      if (registry) g_object_unref(registry);
      g_main_context_pop_thread_default(context);
    });
  }
  ~Worker() {
    // A call under way gives up at once; then the loop ends and the thread frees what it made.
    g_cancellable_cancel(cancellable);
    post([this] { g_main_loop_quit(loop); });
    thread.join();
    g_object_unref(cancellable);
    g_main_loop_unref(loop);
    g_main_context_unref(context);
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

  // The enabled calendars; none without the registry. Thread only.
  std::vector<ESource*> calendars() {
    if (!registry && registrySchemaInstalled()) registry = e_source_registry_new_sync(cancellable, nullptr);
    std::vector<ESource*> out;
    if (!registry) return out;
    GList* enabled = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
    for (GList* i = enabled; i; i = i->next) out.push_back(E_SOURCE(i->data));
    g_list_free(enabled);  // the sources are handed on, one reference each
    return out;
  }

  EventStore::Answer read(time_t from, time_t to) {
    EventStore::Answer answer;
    const std::vector<ESource*> sources = calendars();
    answer.fullAccess = !sources.empty();
    std::map<std::string, ECalClient*> kept;
    for (ESource* source : sources) {
      const std::string uid = e_source_get_uid(source);
      ECalClient* client = nullptr;
      if (auto it = clients.find(uid); it != clients.end()) {
        client = it->second;
        clients.erase(it);
      } else {
        EClient* made =
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, connectSeconds, cancellable, nullptr);
        if (made) {
          client = E_CAL_CLIENT(made);
          // Times without a zone and all-day dates are read in the user's zone.
          if (ICalTimezone* zone = e_cal_util_get_system_timezone()) e_cal_client_set_default_timezone(client, zone);
        }
      }
      g_object_unref(source);
      if (!client) continue;
      kept[uid] = client;
      e_cal_client_generate_instances_sync(client, from, to, cancellable, collect, &answer.events);
    }
    // Calendars removed or turned off since the last read are let go.
    for (auto& [uid, client] : clients) g_object_unref(client);
    clients = std::move(kept);
    return answer;
  }

  bool anyCalendar() {
    const std::vector<ESource*> sources = calendars();
    for (ESource* source : sources) g_object_unref(source);
    return !sources.empty();
  }

private:
  GMainContext* context;
  GMainLoop* loop;
  GCancellable* cancellable;
  std::thread thread;
  ESourceRegistry* registry = nullptr;
  std::map<std::string, ECalClient*> clients;
};

class EdsEventStore final : public EventStore::Backend {
public:
  void events(Date from, Date to, std::function<void(EventStore::Answer)> done) override {
    const auto start = time_t(secondsSince1970(from)), end = time_t(secondsSince1970(to));
    Worker& w = thread();
    w.post([&w, start, end, done = std::move(done)] { done(w.read(start, end)); });
  }

  void requestFullAccess(std::function<void(bool)> done) override {
    Worker& w = thread();
    w.post([&w, done = std::move(done)] { done(w.anyCalendar()); });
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
