#pragma once
// One value moved along a timing curve on the injected clock, a step per display frame, so that
// the panel's slides run the same under a fake clock as under the real one.

#include "platform/Clock.h"

#include <QEasingCurve>
#include <QPointF>

#include <functional>

class ShiftSlide {
public:
  explicit ShiftSlide(Clock& clock) : clock(clock) {}
  ~ShiftSlide() { stop(); }

  // A cubic Bézier timing curve through (0, 0), the two control points and (1, 1).
  static QEasingCurve curve(QPointF c1, QPointF c2);

  // Calls `apply` with each step's value, the last one `to` exactly; a running slide is dropped.
  void run(double from, double to, Seconds duration, QEasingCurve timing, std::function<void(double)> apply);
  void stop() {
    frames.cancel();
    end.cancel();
  }
  bool running() const { return end.active(); }

  static constexpr Seconds frame{1.0 / 60};

private:
  Clock& clock;
  TimerHandle frames;
  TimerHandle end;
};
