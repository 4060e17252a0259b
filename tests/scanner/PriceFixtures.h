#pragma once
// DEX Screener's token-pairs reply (GET /tokens/v1/{chainId}/{tokenAddresses}) in its documented
// shape: a JSON array of pairs with the members the public API sends beside the ones we read.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <optional>

namespace fixtures {

struct PairRow {
  QString chain = QStringLiteral("robinhood");
  QString pool;
  QString base;                                                  // token address as the service writes it
  std::optional<QByteArray> price = QByteArray("\"0.004512\"");  // JSON text of "priceUsd", none leaves it out
  std::optional<QByteArray> liquidity = QByteArray("{\"usd\": 15234.12, \"base\": 1000000, \"quote\": 2.5}");
  QByteArray symbol = "\"MOON\"";
};

inline QByteArray pairsReply(const QList<PairRow>& rows) {
  QByteArrayList items;
  for (const PairRow& r : rows) {
    QByteArray item = R"({"chainId": ")" + r.chain.toUtf8() + R"(", "dexId": "uniswap",
  "url": "https://dexscreener.com/)" +
                      r.chain.toUtf8() + "/" + r.pool.toUtf8() + R"(",
  "pairAddress": ")" + r.pool.toUtf8() +
                      R"(", "labels": ["v3"],
  "baseToken": {"address": ")" +
                      r.base.toUtf8() + R"(", "name": "Moon", "symbol": )" + r.symbol + R"(},
  "quoteToken": {"address": "0x0bd7d308f8e1639fab988df18a8011f41eacad73", "name": "Wrapped Ether", "symbol": "WETH"},
  "priceNative": "0.0000012",
  "txns": {"m5": {"buys": 1, "sells": 0}, "h24": {"buys": 80, "sells": 71}},
  "volume": {"h24": 1234.5, "h6": 300, "h1": 40, "m5": 2},
  "priceChange": {"h1": 0.4, "h24": -3.2},
  "fdv": 450000, "marketCap": 450000, "pairCreatedAt": 1714000000000)";
    if (r.price) item += ", \"priceUsd\": " + *r.price;
    if (r.liquidity) item += ", \"liquidity\": " + *r.liquidity;
    items << item + '}';
  }
  return '[' + items.join(",\n") + ']';
}

}  // namespace fixtures
