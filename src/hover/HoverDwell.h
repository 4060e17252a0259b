#pragma once
// The rest detector of hover mode: fires once per rest, when the pointer has stayed within 4
// points of where the rest began for 0.3 seconds. Times are seconds of the caller's one
// monotonic clock. Main thread.

#include <QPointF>

#include <optional>

struct HoverDwell {
  std::optional<QPointF> anchor;
  double since = 0;
  bool fired = false;

  // True exactly when the current rest fires.
  bool update(QPointF at, double time, bool eligible);
  void reset() { *this = HoverDwell{}; }
};
