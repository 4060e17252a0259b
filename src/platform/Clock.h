#pragma once
// Time and timers behind one interface, so that time rules are tested by moving a fake clock.

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using Date = std::chrono::system_clock::time_point;
using Seconds = std::chrono::duration<double>;

inline double secondsSince1970(Date d) {
  return std::chrono::duration<double>(d.time_since_epoch()).count();
}
// `s` must lie within representableDate's range: beyond it the conversion overflows.
inline Date dateFromSeconds(double s) {
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(s)));
}
// The date `s` seconds after 1970, or none when a Date cannot hold it: it counts nanoseconds in
// 64 bits, some 292 years either side of 1970. Times read from outside go through here.
inline std::optional<Date> representableDate(double s) {
  if (!(std::abs(s) < 9.2e9)) return std::nullopt;
  return dateFromSeconds(s);
}
// Earlier than any time a rule compares with; the start of 1970, since a Date counts nanoseconds
// and reaches back only some 290 years.
inline constexpr Date distantPast{};

// A scheduled call. Copies share the timer; dropping every copy does not stop it.
class TimerHandle {
public:
  struct Control {
    virtual ~Control() = default;
    virtual void cancel() = 0;
    virtual bool active() const = 0;
  };
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<Control> c) : control(std::move(c)) {}
  void cancel() {
    if (control) control->cancel();
  }
  bool active() const { return control && control->active(); }

private:
  std::shared_ptr<Control> control;
};

class Clock {
public:
  virtual ~Clock() = default;
  virtual Date now() const = 0;
  // Seconds on a monotonic clock that no change of the wall clock moves, for budgets and
  // deadlines. Any thread.
  virtual Seconds uptime() const = 0;
  // Runs `fn` once on the main thread after `delay`.
  virtual TimerHandle after(Seconds delay, std::function<void()> fn) = 0;
  // Runs `fn` on the main thread every `interval`; a tolerance lets the system group wake-ups.
  virtual TimerHandle every(Seconds interval, Seconds tolerance, std::function<void()> fn) = 0;

  // The real clock over Qt's timers.
  static Clock& system();
};
