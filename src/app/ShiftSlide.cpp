/*
 * Runs a slide on two timers: a repeating one works out each step from the time elapsed, and a
 * single one stops it and delivers the end value.
 */
#include "app/ShiftSlide.h"

#include <algorithm>

QEasingCurve ShiftSlide::curve(QPointF c1, QPointF c2) {
  QEasingCurve timing(QEasingCurve::BezierSpline);
  timing.addCubicBezierSegment(c1, c2, QPointF(1, 1));
  return timing;
}

void ShiftSlide::run(double from, double to, Seconds duration, QEasingCurve timing, std::function<void(double)> apply) {
  stop();
  const Date start = clock.now();
  frames = clock.every(frame, Seconds(0), [this, start, from, to, duration, timing, apply] {
    // Late ticks skip ahead instead of stretching the slide: 0.07 s into 0.14 s is progress 0.5.
    const double progress = std::clamp(Seconds(clock.now() - start).count() / duration.count(), 0.0, 1.0);
    apply(from + (to - from) * timing.valueForProgress(progress));
  });
  // The last step lands on the end exactly, between two frames if need be.
  end = clock.after(duration, [this, to, apply = std::move(apply)] {
    frames.cancel();
    apply(to);
  });
}
