/*
 * Keeps its timers as shared entries in one list: `after` and `every` both go through `add`, and
 * `advance` takes the earliest due entry, moves the time to it and runs its callback. Handles
 * refer to an entry weakly, so cancelling means taking it off the list. Only the current time is
 * atomic; the list has no lock, so timers are started, cancelled and advanced on one thread.
 */
#pragma once
// A clock that moves only when a test says so. Due timers run in time order during `advance`.

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <vector>

class FakeClock final : public Clock {
public:
  explicit FakeClock(Date start = dateFromSeconds(1'800'000'000.0)) : current(start), started(start) {}

  Date now() const override { return current; }
  // Moves with `advance` alone; a job on another thread may read it while the test waits.
  Seconds uptime() const override { return Seconds(uptimeBase) + Seconds(current.load() - started); }

  TimerHandle after(Seconds delay, std::function<void()> fn) override { return add(delay, Seconds(0), std::move(fn)); }
  TimerHandle every(Seconds interval, Seconds tolerance, std::function<void()> fn) override {
    auto handle = add(interval, interval, std::move(fn));
    // `add` has just pushed the entry, so it is the last one.
    timers.back()->tolerance = tolerance;
    return handle;
  }

  void advance(Seconds by) {
    const Date end = current.load() + std::chrono::duration_cast<Date::duration>(by);
    // The earliest entry is looked up afresh each round, since a callback may add or cancel
    // timers. A 10 s repeat under `advance` by 25 s runs at 10 and 20, is then due at 30, and the
    // time ends at 25.
    for (;;) {
      auto next =
          std::min_element(timers.begin(), timers.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
      if (next == timers.end() || (*next)->due > end) break;
      auto entry = *next;
      // A negative delay gives a due time in the past; `max` keeps the clock from going back to
      // it.
      current = std::max(current.load(), entry->due);
      // Rescheduled or removed before the callback runs, so a repeating callback can cancel itself
      // for good. An interval of zero counts as a one-shot.
      if (entry->repeat.count() > 0)
        entry->due += std::chrono::duration_cast<Date::duration>(entry->repeat);
      else
        std::erase(timers, entry);
      entry->fn();
    }
    current = end;
  }

  std::size_t pending() const { return timers.size(); }
  // Interval and tolerance of every repeating timer, in the order they were started.
  std::vector<std::pair<Seconds, Seconds>> repeating() const {
    std::vector<std::pair<Seconds, Seconds>> out;
    for (const auto& t : timers)
      if (t->repeat.count() > 0) out.emplace_back(t->repeat, t->tolerance);
    return out;
  }

private:
  struct Entry {
    Date due;
    Seconds repeat;
    Seconds tolerance{0};
    std::function<void()> fn;
  };
  // The clock is touched only while the entry still exists, so a handle kept past the clock does
  // nothing.
  struct Control final : TimerHandle::Control {
    FakeClock* clock;
    std::weak_ptr<Entry> entry;
    void cancel() override {
      if (auto e = entry.lock()) std::erase(clock->timers, e);
    }
    bool active() const override {
      auto e = entry.lock();
      return e && std::find(clock->timers.begin(), clock->timers.end(), e) != clock->timers.end();
    }
  };

  TimerHandle add(Seconds delay, Seconds repeat, std::function<void()> fn) {
    auto entry = std::make_shared<Entry>(
        Entry{current.load() + std::chrono::duration_cast<Date::duration>(delay), repeat, Seconds(0), std::move(fn)});
    timers.push_back(entry);
    auto control = std::make_shared<Control>();
    control->clock = this;
    control->entry = entry;
    return TimerHandle(control);
  }

  std::atomic<Date> current;
  const Date started;
  // Uptime starts here, so it reads 5030 after an advance of 30 s.
  static constexpr double uptimeBase = 5000;
  std::vector<std::shared_ptr<Entry>> timers;
};
