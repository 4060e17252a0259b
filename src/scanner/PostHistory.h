#pragma once
// GeckoTerminal's one-minute candles of one pool as the call prices read them: the token the
// prices are of ("meta" "base" "address") and the rows as they came; the rest of "meta" is not read.

#include "model/market/PoolCandles.h"

struct PostHistory : PoolCandles {
  // All or nothing: throws JsonError for a missing key or a value of another type, inside the rows
  // too (a null or a text in a row fails the whole reply).
  static PostHistory decode(const QByteArray& body) { return {PoolCandles::decode(body, Meta::baseAddress)}; }
};
