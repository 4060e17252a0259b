#pragma once
// The user's calendars, for today's events. The system store is Evolution Data Server, where
// GNOME Calendar and Evolution keep calendars; it is asked on a thread of its own, so the main
// thread never waits on it. This base is the store of a machine without calendars: no access,
// no events.

#include "platform/Clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct CalendarEvent {
  Date start;     // an all-day event starts at local midnight
  QString title;  // empty when the event has none
};

class EventStore {
public:
  struct Answer {
    bool fullAccess = false;
    std::vector<CalendarEvent> events;  // in no particular order
  };

  virtual ~EventStore() = default;

  // Every event of every enabled calendar that overlaps `from` to `to`, repeating events as one
  // event per occurrence, also those that began before `from` and are still under way. Without
  // access the answer has none. `done` runs later, on the main thread; a store deleted meanwhile
  // may drop it.
  virtual void events(Date from, Date to, std::function<void(Answer)> done);
  // Asks for full access; `done` runs later on the main thread with the outcome. The system
  // store has no prompt: it grants access when a calendar is there to read.
  virtual void requestFullAccess(std::function<void(bool granted)> done);

  // Evolution Data Server through libecal. The store starts its thread on first use.
  static std::shared_ptr<EventStore> createSystem();
};
