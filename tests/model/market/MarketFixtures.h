#pragma once
// GeckoTerminal's replies in their documented shapes: a token's pools (JSON:API, with the
// members the public API sends beside the ones we read) and a pool's OHLCV list with its meta.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace fixtures {

struct PoolRow {
  QString address;
  std::optional<QString> reserve;  // sent as a string, or null
  QString base, quote;             // token addresses
  QString dex = QStringLiteral("uniswap-v3-robinhood");
  QString change = QStringLiteral("2.5");
};

inline QByteArray quoted(const std::optional<QString>& s) {
  return s ? ('"' + s->toUtf8() + '"') : QByteArray("null");
}

inline QByteArray poolsReply(const QList<PoolRow>& rows) {
  QByteArrayList items;
  for (const PoolRow& r : rows)
    items << R"({"id": "robinhood_)" + r.address.toUtf8() + R"(", "type": "pool",
  "attributes": {"base_token_price_usd": "3012.55", "base_token_price_native_currency": "1.0",
    "quote_token_price_usd": "1.0", "quote_token_price_native_currency": "0.00033",
    "base_token_price_quote_token": "3012.55", "quote_token_price_base_token": "0.00033",
    "address": ")" +
                 r.address.toUtf8() + R"(", "name": "WETH / USDC 0.05%",
    "pool_created_at": "2025-07-01T10:00:00Z", "fdv_usd": "1200000", "market_cap_usd": "1000000.5",
    "price_change_percentage": {"m5": "0", "m15": "0.1", "m30": "0.1", "h1": "0.2", "h6": "-1", "h24": ")" +
                 r.change.toUtf8() + R"("},
    "transactions": {"m5": {"buys": 1, "sells": 0, "buyers": 1, "sellers": 0},
      "h24": {"buys": 80, "sells": 71, "buyers": 40, "sellers": 33}},
    "volume_usd": {"m5": "10", "m15": "20", "m30": "40", "h1": "100", "h6": "600", "h24": "2400.75"},
    "reserve_in_usd": )" +
                 quoted(r.reserve) + R"(},
  "relationships": {
    "base_token": {"data": {"id": "robinhood_)" +
                 r.base.toUtf8() + R"(", "type": "token"}},
    "quote_token": {"data": {"id": "robinhood_)" +
                 r.quote.toUtf8() + R"(", "type": "token"}},
    "dex": {"data": {"id": ")" +
                 r.dex.toUtf8() + R"(", "type": "dex"}}}})";
  return "{\"data\": [" + items.join(",\n") + "]}";
}

// Rows as the API sends them, newest first unless a test says otherwise.
inline QByteArray candlesReply(const QString& base, const QList<QList<double>>& rows,
                               const QString& baseSymbol = QStringLiteral("WETH"),
                               const QString& quoteSymbol = QStringLiteral("USDC")) {
  QByteArrayList list;
  for (const QList<double>& row : rows) {
    QByteArrayList numbers;
    for (double v : row) numbers << QByteArray::number(v, 'g', 17);
    list << '[' + numbers.join(',') + ']';
  }
  return R"({"data": {"id": "bc786a99-7205-4c80-aaa1-b9634d97c926", "type": "ohlcv_request_response",
  "attributes": {"ohlcv_list": [)" +
         list.join(",") + R"(]}},
 "meta": {"base": {"address": ")" +
         base.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": ")" + baseSymbol.toUtf8() +
         R"(", "coingecko_coin_id": "weth"},
          "quote": {"address": "0x1111111111111111111111111111111111111111", "name": "USD Coin", "symbol": ")" +
         quoteSymbol.toUtf8() + R"(", "coingecko_coin_id": "usd-coin"}}})";
}

// `n` plausible candles, one a minute from `start`, each close a little above or below its open.
inline QList<QList<double>> candleRows(int n, double start = 1'800'000'000, double step = 300) {
  QList<QList<double>> rows;
  for (int i = 0; i < n; ++i) {
    const double open = 100 + (i % 7), close = open + ((i % 3) - 1) * 0.8;
    rows.append({start + i * step, open, std::max(open, close) + 0.5, std::min(open, close) - 0.5, close, 10.0 + i});
  }
  return rows;
}

}  // namespace fixtures
