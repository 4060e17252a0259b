#pragma once
// The GeckoTerminal pools document, decode-only, and the venue each of its pools gives a token.
// The market data reads its token's pools from it; the token search reads the search reply a
// second time as this document.

#include "model/Venue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct Pools {
  struct Pool {
    QString address, name;
    std::optional<QString> reserve_in_usd, market_cap_usd;
    std::optional<QString> price_change_h24, volume_usd_h24;  // "price_change_percentage" / "volume_usd" "h24"
    QString base_token, quote_token, dex;                     // the relationships' "data" "id"s
  };
  QList<Pool> data;

  // Throws JsonError when the body is not this document.
  static Pools decode(const QByteArray& body);

  // The pool as a venue of `token` (a canonical lower-case address): none unless the token is
  // the pool's base or quote token and the pool address is "0x" and 40 (or 64) hex digits.
  static std::optional<Venue> venue(const Pool& pool, const QString& token);
};
