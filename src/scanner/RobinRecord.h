#pragma once
// The ZodivA record of one account. So far only what the scanner core reads: the number of calls
// the grading service measured; the record itself comes with call grading.

#include <QtGlobal>

#include <optional>

struct RobinRecord {
  struct Measured {
    qint64 calls = 0;
    bool operator==(const Measured&) const = default;
  };
  std::optional<Measured> measured;
  bool operator==(const RobinRecord&) const = default;
};

// The outcome filter of the ZodivA panel.
enum class RobinFilter { all, gains, losses, risk, dayRisk, crash };
