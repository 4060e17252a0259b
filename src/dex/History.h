#pragma once
// The GeckoTerminal candles document of one pool as the market data reads it: the rows and the
// address and symbol of both of the pool's tokens, all required.

#include "model/market/PoolCandles.h"

struct History : PoolCandles {
  // Throws JsonError unless the body is the whole document; every row element must be a number.
  static History decode(const QByteArray& body) { return {PoolCandles::decode(body, Meta::bothTokens)}; }
};
