/*
 * Implements the clock over the system's wall and steady clocks, with one heap-allocated QTimer
 * behind each scheduled call. No handle owns its timer: a single shot deletes itself when it
 * fires, and a repeating one lives until it is cancelled. A QTimer fires on the thread that made
 * it, so schedule on the main thread.
 */
#include "platform/Clock.h"

#include <QPointer>
#include <QTimer>

namespace {

class QtTimerControl final : public TimerHandle::Control {
public:
  explicit QtTimerControl(QTimer* t) : timer(t) {}
  void cancel() override {
    // The QPointer is null once the timer is deleted, so a late cancel does nothing. Deletion is
    // deferred because a callback may cancel its own timer.
    if (timer) {
      timer->stop();
      timer->deleteLater();
    }
  }
  bool active() const override { return timer && timer->isActive(); }

private:
  QPointer<QTimer> timer;
};

// Rounds to the nearest millisecond, so 0.0016 s gives 2; a negative time gives 0.
int milliseconds(Seconds s) {
  return std::max(0, int(s.count() * 1000.0 + 0.5));
}

class SystemClock final : public Clock {
public:
  Date now() const override { return std::chrono::system_clock::now(); }
  Seconds uptime() const override { return std::chrono::steady_clock::now().time_since_epoch(); }

  TimerHandle after(Seconds delay, std::function<void()> fn) override {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
      timer->deleteLater();
      fn();
    });
    timer->start(milliseconds(delay));
    return TimerHandle(std::make_shared<QtTimerControl>(timer));
  }

  TimerHandle every(Seconds interval, Seconds tolerance, std::function<void()> fn) override {
    auto* timer = new QTimer;
    // Qt's coarse timers may drift by 5 %; use them only where the tolerance allows that.
    timer->setTimerType(tolerance.count() >= interval.count() * 0.05 ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fn));
    timer->start(milliseconds(interval));
    return TimerHandle(std::make_shared<QtTimerControl>(timer));
  }
};

}  // namespace

Clock& Clock::system() {
  static SystemClock clock;
  return clock;
}
