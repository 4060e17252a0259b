/*
 * Turns a raw row into a Candle or refuses it whole.
 */
#include "model/Candle.h"

#include <algorithm>
#include <cmath>

std::optional<Candle> Candle::from(const QList<double>& row) {
  if (row.size() < 6) return std::nullopt;
  // Must precede the range tests: comparisons with NaN are false, so it would slip through them.
  for (double v : row)
    if (!std::isfinite(v)) return std::nullopt;
  const double time = row[0], open = row[1], high = row[2], low = row[3], close = row[4], volume = row[5];
  if (time <= 0 || time >= 4102444800.0) return std::nullopt;
  if (low <= 0 || low > std::min(open, close) || high < std::max(open, close) || high >= 1e100) return std::nullopt;
  if (volume < 0) return std::nullopt;
  return Candle{dateFromSeconds(time), open, high, low, close, volume};
}
