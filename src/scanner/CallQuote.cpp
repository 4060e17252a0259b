/*
 * Works out a liquidity change in percent: from 200 to 150 gives -25.
 */
#include "scanner/CallQuote.h"

#include <cmath>

std::optional<double> CallQuote::lpChange() const {
  if (!initialLP || *initialLP <= 0 || !liquidity || *liquidity < 0) return std::nullopt;
  const double change = (*liquidity / *initialLP - 1) * 100;
  if (!std::isfinite(change)) return std::nullopt;
  return change;
}
