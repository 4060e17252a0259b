#pragma once
// The user's calendars, for today's events. The system store is Evolution Data Server, where
// GNOME Calendar and Evolution keep calendars; it is asked on a thread of its own, so the main
// thread never waits on it, and it lives in a module (veltrax-calendar.so beside the executable)
// loaded by the first ask, so that a run that never shows the calendar maps neither libecal nor
// the thirty libraries it pulls in. This base is the store of a machine without calendars: no
// access, no events.

#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct CalendarEvent {
  Date start;     // an all-day event starts at local midnight
  QString title;  // empty when the event has none
};

// The start of an event that began `seconds` after 1970, at `timeOfDay` local time. Calendars
// reach years a Date cannot hold: one that began before them stands at its time of day on
// 2 January 1970, before today's and showing its own time; one that begins after them has none.
inline std::optional<Date> calendarStart(double seconds, QTime timeOfDay) {
  if (const std::optional<Date> date = representableDate(seconds)) return date;
  if (!(seconds < 0) || !timeOfDay.isValid()) return std::nullopt;
  return dateFromSeconds(double(QDateTime(QDate(1970, 1, 2), timeOfDay, Qt::LocalTime).toSecsSinceEpoch()));
}

class EventStore {
public:
  struct Answer {
    bool fullAccess = false;
    std::vector<CalendarEvent> events;  // in no particular order
  };

  virtual ~EventStore() = default;

  // Every event of every enabled calendar that overlaps `from` to `to`, repeating events as one
  // event per occurrence, also those that began before `from` and are still under way. Without
  // access the answer has none. A calendar that does not answer within seconds is left out, and
  // so is a repeating event that would take more than a second to expand. `done` runs later, on
  // the main thread; a store deleted meanwhile drops it, and does not wait for a read under way.
  virtual void events(Date from, Date to, std::function<void(Answer)> done);
  // Asks for full access; `done` runs later on the main thread with the outcome. The system
  // store has no prompt: it grants access when a calendar is there to read.
  virtual void requestFullAccess(std::function<void(bool granted)> done);

  // Evolution Data Server through libecal, from the module beside the executable or from the one
  // `useModule` named before; the store loads it and starts its thread on first use. A module
  // that is missing or cannot be used leaves the store of a machine without calendars.
  static std::shared_ptr<EventStore> createSystem();
  static void useModule(const QString& path);
  static std::shared_ptr<EventStore> fromModule(const QString& path);

  // The module's store: the same asks, answered on a thread of its own, where `done` only hands
  // the answer on.
  class Backend {
  public:
    virtual ~Backend() = default;
    virtual void events(Date from, Date to, std::function<void(Answer)> done) = 0;
    virtual void requestFullAccess(std::function<void(bool granted)> done) = 0;
  };
  // What the module exports: `moduleEntry`, called with `moduleVersion`, gives a new backend, or
  // none when the module was built against another version of this interface.
  static constexpr int moduleVersion = 1;
  static constexpr const char* moduleEntry = "veltrax_calendar_create";
  static constexpr const char* moduleName = "veltrax-calendar.so";
};
