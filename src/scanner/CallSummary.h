#pragma once
// The counts of a list of calls: gains, losses, flat calls and crashes among the priced calls
// with own posts, and the rest. A snapshot, taken when a view draws.

#include "scanner/Promotion.h"

#include <QList>

#include <optional>

struct CallSummary {
  qint64 up = 0;        // priced, percent > 0
  qint64 down = 0;      // priced, percent < 0
  qint64 flat = 0;      // priced, percent exactly 0
  qint64 crashes = 0;   // priced, percent <= -90 (also in `down`)
  qint64 unknown = 0;   // own posts, no percent
  qint64 total = 0;     // calls with own posts
  qint64 excluded = 0;  // calls without own posts
  qint64 flagged = 0;   // own posts, risk flag true
  qint64 assessed = 0;  // own posts, risk flag known
  qint64 ads = 0;       // own posts, an ad among them
  qint64 removed = 0;   // own posts, one of them deleted
  bool operator==(const CallSummary&) const = default;

  explicit CallSummary(const QList<Promotion>& calls);

  qint64 priced() const { return up + down + flat; }
  // Gains over priced calls, as a fraction; flat calls count against it. None with nothing priced.
  std::optional<double> winRate() const;
};
