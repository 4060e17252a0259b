#pragma once
// A ZodivA record graded against current quotes: which calls stand above or below their entry
// now, which crashed within a day, and which carry a risk flag from ZodivA's 24-hour figures or
// from their pool now. Rebuilt on every drawing; nothing is cached.

#include "scanner/CallQuote.h"
#include "scanner/RobinRecord.h"

#include <QHash>
#include <QSet>
#include <QString>

struct RobinOutcomes {
  qint64 up = 0, down = 0, flat = 0;
  QSet<QString> gains, losses;  // call IDs
  QSet<AssetKey> assessed;      // tokens of priced calls whose pool has a usable liquidity
  QSet<AssetKey> risks;         // tokens with a call flagged now
  QSet<QString> riskIDs;        // calls flagged now
  QSet<QString> crashed;        // calls whose 24-hour low is -90 % or worse
  QSet<AssetKey> dayAssessed;   // tokens of calls with both a 24-hour low and a pulled share
  QSet<AssetKey> dayRisks;      // tokens with a call flagged in its first day
  QSet<QString> dayRiskIDs;     // calls flagged in their first day
  qint64 lowCount = 0;          // calls that carry a 24-hour low

  RobinOutcomes() = default;
  RobinOutcomes(const RobinRecord& record, const QHash<AssetKey, CallQuote>& quotes);

  qint64 priced() const { return up + down + flat; }
};
