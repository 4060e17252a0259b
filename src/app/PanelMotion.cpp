#include "app/PanelMotion.h"

qint64 PanelMotion::show() {
  hiding = false;
  completion.cancel();
  return ++now;
}

void PanelMotion::slideInFrom(double from, std::function<void(double)> apply) {
  slide.run(from, 0, slideIn, ShiftSlide::curve({0.16, 1}, {0.3, 1}), std::move(apply));
}

void PanelMotion::hide(bool animate, double from, double to, std::function<void(double)> apply,
                       std::function<void()> done) {
  hiding = true;
  const qint64 generation = ++now;
  if (!animate) return finish(generation, done);
  slide.run(from, to, slideOut, ShiftSlide::curve({0.42, 0}, {1, 1}), std::move(apply));
  completion = clock.after(hideDelay, [this, generation, done = std::move(done)] { finish(generation, done); });
}

void PanelMotion::finish(qint64 generation, const std::function<void()>& done) {
  if (generation != now) return;
  slide.stop();
  // Still closing while `done` runs: a hide it sets off (the window losing the focus) is no new one.
  done();
  hiding = false;
}
