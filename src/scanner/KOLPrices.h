#pragma once
// The market prices of token calls: the latest quote of each token from DEX Screener's token-pairs
// endpoint, and the price at a call's post time from GeckoTerminal's one-minute candles, paced by
// the shared gate. The scanner reaches them through this interface so that tests can script them.
//
// Neither call fails: a token that could not be priced is absent from `latest`, and `history`
// gives the quote back unchanged. Both run on the main thread and suspend at each request and
// sleep. They use a client of their own: no Accept header, a 10 s idle and a 14 s total
// time-out, no cookies, no cache; the DEX page's market object and its 429 hold are not involved.

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"

#include <QHash>
#include <QList>

#include <memory>

class ReferencePrices;

class KOLPrices {
public:
  virtual ~KOLPrices() = default;
  // The latest quote of each token the market knows; tokens without an answer are absent. A
  // cancelled token gives an empty map.
  virtual QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey> keys, CancelToken token) = 0;
  // The quote with `then` and `candleEnd` filled for the minute before `time` (seconds since 1970).
  virtual QCoro::Task<CallQuote> history(AssetKey key, CallQuote quote, double time, CancelToken token) = 0;

  // Prices over `client`, with the hosts of ScannerHosts, GeckoTerminal requests through `gate`.
  static std::shared_ptr<KOLPrices> network(HttpClient& client, Clock& clock, ReferencePrices& gate);
  // The one of the run: a client of its own, the system clock and the shared gate. The client is
  // made on the first request, so that a scanner can exist before the application object does.
  static std::shared_ptr<KOLPrices> shared();

  // The pure halves. `parse` picks each key's best pool of one DEX Screener reply, observed at
  // `now`; `withHistory` reads `then` from one GeckoTerminal reply for a post at `time`.
  static QHash<AssetKey, CallQuote> parse(const QByteArray& body, const QList<AssetKey>& keys, Date now);
  static CallQuote withHistory(const QByteArray& body, const AssetKey& key, CallQuote quote, double time);

  // A price: "—" for none or a value not above 0; "$" and "%.2f" from 1 on, "%.5g" below.
  static QString dollars(std::optional<double> value);
  // A liquidity: "—" for none or a negative value; else "$" and the locale's compact number with
  // 0 to 2 fraction digits ("$1.23K" in English). `locale` is an ICU identifier; by default the user's.
  static QString liquidity(std::optional<double> value);
  static QString liquidity(std::optional<double> value, const QString& locale);

  // Tokens per DEX Screener request, and the pause after an answered one.
  static constexpr int batchSize = 30;
  static constexpr Seconds batchPause{0.22};
};
