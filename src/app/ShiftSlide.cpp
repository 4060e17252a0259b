#include "app/ShiftSlide.h"

#include <algorithm>

QEasingCurve ShiftSlide::curve(QPointF c1, QPointF c2) {
  QEasingCurve timing(QEasingCurve::BezierSpline);
  timing.addCubicBezierSegment(c1, c2, QPointF(1, 1));
  return timing;
}

void ShiftSlide::run(double from, double to, Seconds duration, QEasingCurve timing,
                     std::function<void(double)> apply) {
  stop();
  const Date start = clock.now();
  frames = clock.every(frame, Seconds(0), [this, start, from, to, duration, timing, apply = std::move(apply)] {
    const double progress = std::clamp(Seconds(clock.now() - start).count() / duration.count(), 0.0, 1.0);
    if (progress >= 1) {
      stop();
      apply(to);
      return;
    }
    apply(from + (to - from) * timing.valueForProgress(progress));
  });
}
