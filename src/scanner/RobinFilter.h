#pragma once
// The ZodivA call list's filter, one case per outcome set.

#include "scanner/RobinRecord.h"

#include <array>
#include <optional>

struct RobinOutcomes;

struct RobinFilter {
  enum Case { all = 0, gains = 1, losses = 2, risk = 3, dayRisk = 4, crash = 5 };
  Case value = all;

  constexpr RobinFilter(Case c = all) : value(c) {}  // NOLINT: a case is a filter
  bool operator==(const RobinFilter&) const = default;

  static constexpr std::array<Case, 6> allCases{all, gains, losses, risk, dayRisk, crash};
  // The filter of a raw value; none outside 0…5.
  static std::optional<RobinFilter> fromRaw(qint64 raw);
  qint64 rawValue() const { return qint64(value); }

  // Whether the filter shows the call: always for `all`, otherwise when the call is in its set.
  bool includes(const RobinRecord::Call& call, const RobinOutcomes& outcomes) const;
};

inline size_t qHash(RobinFilter f, size_t seed = 0) noexcept {
  return qHash(int(f.value), seed);
}
