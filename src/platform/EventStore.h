#pragma once
// The calendar store for today's events. Calendars come with the overview feeders; until then
// the store has no access and no events.

class EventStore {
public:
  virtual ~EventStore() = default;
  virtual bool fullAccess() const { return false; }
};
