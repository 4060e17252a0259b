/*
 * Sorts the calls of a record into outcome sets in one pass: first by the first-day figures, then
 * by the price change against the quote. The counters go by call, while the token sets hold a
 * token once however many calls name it.
 */
#include "scanner/RobinOutcomes.h"

#include <cmath>

RobinOutcomes::RobinOutcomes(const RobinRecord& record, const QHash<AssetKey, CallQuote>& quotes) {
  for (const RobinRecord::Call& call : record.calls) {
    // ZodivA's own figures of the first day, with or without a quote.
    if (call.low) {
      ++lowCount;
      const bool crash = *call.low <= -90;
      if (crash) crashed.insert(call.id);
      if (call.pulled) {
        dayAssessed.insert(call.key);
        if (crash && *call.pulled >= 90) {
          dayRisks.insert(call.key);
          dayRiskIDs.insert(call.id);
        }
      }
    }
    const auto found = quotes.constFind(call.key);
    const std::optional<CallQuote> quote = found == quotes.constEnd() ? std::nullopt : std::optional(*found);
    const std::optional<double> change = call.change(quote);
    if (!change) continue;
    if (*change > 0) {
      ++up;
      gains.insert(call.id);
    } else if (*change < 0) {
      ++down;
      losses.insert(call.id);
    } else {
      ++flat;
    }
    const std::optional<double> liquidity = quote->liquidity;
    if (!liquidity || !std::isfinite(*liquidity) || *liquidity < 0) continue;
    assessed.insert(call.key);
    // A fall of 92 % with $300 in the pool is flagged, and so is one with $9,000 left after a 95 %
    // drop in liquidity. An unknown drop counts as none.
    if (*change <= -90 && (*liquidity < 500 || quote->lpChange().value_or(0) <= -90)) {
      risks.insert(call.key);
      riskIDs.insert(call.id);
    }
  }
}
