#pragma once
// One pool in which a token trades, as the token search and the market data know it.

#include <QString>
#include <QUrl>

#include <optional>

struct Venue {
  QString pool;                                        // the pool address, lower-case
  QString side;                                        // "base" or "quote": the token's side of the pool
  QString exchange;                                    // the exchange's display name
  std::optional<double> reserve, volume, cap, change;  // US dollars; change in percent; cap and change base side only
  bool operator==(const Venue&) const = default;

  // The pool's GeckoTerminal page.
  QUrl url() const;
};
