/*
 * Tallies calls in one pass; calls without own posts count only as excluded and reach no other
 * figure.
 */
#include "scanner/CallSummary.h"

CallSummary::CallSummary(const QList<Promotion>& calls) {
  for (const Promotion& call : calls) {
    const QList<XResult::Post> own = call.originals();
    if (own.isEmpty()) {
      ++excluded;
      continue;
    }
    ++total;
    const std::optional<double> percent = call.percent();
    if (percent) {
      if (*percent > 0) ++up;
      if (*percent < 0) ++down;
      if (*percent == 0) ++flat;
      if (*percent <= -90) ++crashes;
    } else {
      ++unknown;
    }
    if (const std::optional<bool> thin = call.thinCrash()) {
      ++assessed;
      if (*thin) ++flagged;
    }
    // Flags, not counts: a call with three ad posts adds one to `ads`.
    bool ad = false, gone = false;
    for (const XResult::Post& p : own) {
      ad = ad || p.adTag();
      gone = gone || call.deleted.contains(p.id);
    }
    if (ad) ++ads;
    if (gone) ++removed;
  }
}

std::optional<double> CallSummary::winRate() const {
  if (priced() <= 0) return std::nullopt;
  // With 3 up, 1 down and 1 flat this gives 0.6.
  return double(up) / double(priced());
}
