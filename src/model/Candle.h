#pragma once
// One price candle. Made only from a row that passes every plausibility test, so a candle always
// has finite fields, 0 < low <= open, close <= high < 1e100, volume >= 0 and a date in 1970-2100.

#include "platform/Clock.h"

#include <QList>

#include <optional>

struct Candle {
  Date date;
  double open, high, low, close, volume;

  // A row of time (seconds since 1970), open, high, low, close and volume; later elements must
  // be finite too but are otherwise ignored.
  static std::optional<Candle> from(const QList<double>& row);
};
