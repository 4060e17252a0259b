/*
 * Turns a raw number into a filter and tests a call's ID against the one outcome set that the
 * filter names.
 */
#include "scanner/RobinFilter.h"

#include "scanner/RobinOutcomes.h"

std::optional<RobinFilter> RobinFilter::fromRaw(qint64 raw) {
  if (raw < 0 || raw > 5) return std::nullopt;
  return RobinFilter(Case(raw));
}

bool RobinFilter::includes(const RobinRecord::Call& call, const RobinOutcomes& outcomes) const {
  switch (value) {
    case all:
      return true;
    case gains:
      return outcomes.gains.contains(call.id);
    case losses:
      return outcomes.losses.contains(call.id);
    case risk:
      return outcomes.riskIDs.contains(call.id);
    case dayRisk:
      return outcomes.dayRiskIDs.contains(call.id);
    case crash:
      return outcomes.crashed.contains(call.id);
  }
  // Reached only if value holds none of the six cases; such a filter shows no call.
  return false;
}
