#pragma once
// One price record of a token: now, at the call's post time, and its pool's liquidity.

#include "platform/Clock.h"

#include <QString>

#include <optional>

struct CallQuote {
  double now = 0;
  std::optional<double> then;
  std::optional<double> candleEnd;  // end of the candle that gave `then`, seconds since 1970
  std::optional<double> liquidity;
  Date observed;
  QString pool;
  std::optional<QString> symbol;
  std::optional<double> initialLP;  // liquidity when the call was first priced
  bool operator==(const CallQuote&) const = default;

  // The change of liquidity since the call was first priced, in percent.
  std::optional<double> lpChange() const;
};
