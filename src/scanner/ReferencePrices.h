#pragma once
// The one gate of the reference-price requests to GeckoTerminal: slots at least 2.25 s apart, none
// reserved more than 12 s ahead, none at all for 65 s after a limit reply. It holds two times and
// no prices.
//
// A caller reserves its slot before it sleeps, so callers that arrive while others sleep queue up
// behind them in arrival order. A caller cancelled while it sleeps loses its slot: the slot is
// not handed back, and the callers behind it keep their times. Main thread only.

#include "platform/Clock.h"
#include "platform/Task.h"

#include <exception>

class ReferencePrices {
public:
  // The slot would start more than 12 s from now; nothing was reserved.
  struct Refused : std::exception {
    const char* what() const noexcept override { return "no request slot within 12 s"; }
  };

  static constexpr Seconds spacing{2.25};
  static constexpr Seconds horizon{12};
  static constexpr Seconds limitPause{65};

  explicit ReferencePrices(Clock& clock) : clock(clock) {}
  ReferencePrices(const ReferencePrices&) = delete;
  ReferencePrices& operator=(const ReferencePrices&) = delete;

  // The gate of the whole run, on the system clock.
  static ReferencePrices& shared();

  // Returns when the caller may send its request. Throws Refused, or Cancelled when the token is
  // cancelled before the slot starts.
  QCoro::Task<> waitForSlot(CancelToken token);
  // A limit reply arrived: no slot starts in the next 65 s.
  void limited();

private:
  Clock& clock;
  Date next = distantPast;
  Date pause = distantPast;
};
