#pragma once
// One pool of a token on a DEX (filled in by the market-data code).

#include <QString>

struct Venue {
  QString pool;
  QString dex;
  bool operator==(const Venue&) const = default;
};
