/*
 * Spaces requests by reserving start times: waitForSlot takes the latest of now, the next free
 * slot and the end of the pause, which limited() sets.
 */
#include "scanner/ReferencePrices.h"

#include <algorithm>

namespace {
Date::duration span(Seconds s) {
  return std::chrono::duration_cast<Date::duration>(s);
}
}  // namespace

ReferencePrices& ReferencePrices::shared() {
  static ReferencePrices gate(Clock::system());
  return gate;
}

QCoro::Task<> ReferencePrices::waitForSlot(CancelToken token) {
  const Date now = clock.now();
  const Date target = std::max({now, next, pause});
  const Seconds wait = target - now;
  // Of seven callers arriving together at an idle gate, the sixth waits 11.25 s and the seventh,
  // at 13.5 s, is refused.
  if (wait > horizon) throw Refused{};
  next = target + span(spacing);
  if (wait.count() > 0) co_await sleep(clock, wait, token);
  token.check();
}

void ReferencePrices::limited() {
  pause = clock.now() + span(limitPause);
}
