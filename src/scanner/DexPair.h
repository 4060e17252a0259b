#pragma once
// One pool of DEX Screener's token-pairs reply (GET /tokens/v1/{chainId}/{addresses}), decode-only,
// the fields the call prices read. Keys are the service's own.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct DexPair {
  struct Token {
    QString address;
    std::optional<QString> symbol;
  };
  struct Liquidity {
    std::optional<double> usd;
  };

  QString chainId;
  QString pairAddress;
  Token baseToken;
  std::optional<QString> priceUsd;  // a number written as text
  std::optional<Liquidity> liquidity;

  // The reply: a JSON array of pairs. All or nothing: throws JsonError for a body that is not
  // such an array, a missing required key, or a value of another type anywhere (null is absent).
  static QList<DexPair> decodeList(const QByteArray& body);

  // "priceUsd" as a number: the whole text, C locale, an optional sign, fraction and exponent;
  // white space, grouping or any other character gives none, and so do NaN and infinities.
  std::optional<double> price() const;
};
