#pragma once
// One pool of DEX Screener's token-pairs reply as the call prices read it: the pair's own address
// is required, the base token's symbol optional; the quote token and the DEX page's figures are not
// read, and a price text may carry a "+".

#include "model/market/TokenPair.h"

struct DexPair : TokenPair {
  // All or nothing: throws JsonError for a body that is not an array of pairs, a missing required
  // key, or a value of another type in any key read (null is absent).
  static QList<DexPair> decodeList(const QByteArray& body);

  // "priceUsd" as a number: the whole text, C locale, an optional sign, fraction and exponent.
  std::optional<double> price() const { return TokenPair::price(Sign::either); }
};
