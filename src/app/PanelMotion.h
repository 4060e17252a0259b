#pragma once
// The panel's slide in and out and the end of a hide, on the injected clock. Every show and hide
// starts a new generation; what an older one scheduled does nothing once a newer one has begun.

#include "app/ShiftSlide.h"
#include "platform/Clock.h"

#include <functional>

class PanelMotion {
public:
  static constexpr Seconds slideIn{0.31};
  static constexpr Seconds slideOut{0.14};
  static constexpr Seconds hideDelay{0.145};  // the window goes just after the slide out ended

  explicit PanelMotion(Clock& clock) : clock(clock), slide(clock) {}

  // A show: a hide under way will not end. Returns the show's generation.
  qint64 show();
  // From `from` to 0, each step handed to `apply`.
  void slideInFrom(double from, std::function<void(double)> apply);
  // A hide: closing until `done` has run. Animated, it slides from `from` to `to` and calls `done`
  // once the hide delay has passed; else at once. A later show or hide drops `done`.
  void hide(bool animate, double from, double to, std::function<void(double)> apply, std::function<void()> done);
  void stop() { slide.stop(); }

  bool current(qint64 generation) const { return generation == now; }
  qint64 generation() const { return now; }
  bool closing() const { return hiding; }
  bool sliding() const { return slide.running(); }

private:
  void finish(qint64 generation, const std::function<void()>& done);

  Clock& clock;
  ShiftSlide slide;
  TimerHandle completion;
  qint64 now = 0;
  bool hiding = false;
};
