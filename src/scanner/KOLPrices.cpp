#include "scanner/KOLPrices.h"

#include "model/Candle.h"
#include "platform/Numbers.h"
#include "platform/Regex.h"
#include "platform/ServiceHosts.h"
#include "platform/Translation.h"
#include "scanner/DexPair.h"
#include "scanner/PostHistory.h"
#include "scanner/ReferencePrices.h"
#include "scanner/ScannerHosts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <cmath>

namespace {

const Regex kPool(QStringLiteral("^[a-zA-Z0-9]{20,100}$"));

// A candle ends a minute after it starts; the price at a post is the close of the latest candle
// with trades that ended at most 15 minutes before it.
constexpr double kCandle = 60;
constexpr double kReach = 900;

HttpRequest plainGet(QUrl url) {
  HttpRequest request;
  request.url = std::move(url);
  request.acceptJSON = false;
  request.idleTimeout = Seconds(10);
  request.timeout = Seconds(14);
  return request;
}

class NetworkPrices final : public KOLPrices {
public:
  NetworkPrices(HttpClient& client, Clock& clock, ReferencePrices& gate) : client(client), clock(clock), gate(gate) {}

  QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey> keys, CancelToken token) override {
    // Chains in the order first seen; the services know nothing of an order anyway.
    QList<QString> chains;
    QHash<QString, QList<AssetKey>> byChain;
    QSet<AssetKey> seen;
    for (const AssetKey& key : keys) {
      if (seen.contains(key)) continue;
      seen.insert(key);
      if (!byChain.contains(key.chain())) chains.append(key.chain());
      byChain[key.chain()].append(key);
    }
    QHash<AssetKey, CallQuote> out;
    for (const QString& chain : chains) {
      const QList<AssetKey>& group = byChain[chain];
      for (qsizetype start = 0; start < group.size(); start += batchSize) {
        if (token.cancelled()) co_return {};
        const QList<AssetKey> batch = group.mid(start, batchSize);
        QStringList addresses;
        for (const AssetKey& key : batch) addresses.append(key.address());
        const QUrl url = ServiceHosts::endpoint(ScannerHosts::current().market.dexScreener,
                                                QStringLiteral("/tokens/v1/") + chain + u'/' + addresses.join(u','));
        if (!url.isValid()) continue;
        std::optional<HttpResponse> response;
        try {
          response = co_await client.send(plainGet(url), token);
        } catch (...) {
          // A time-out, a broken connection or a cancellation in flight: this batch has no prices.
          continue;
        }
        if (response->status != 200) continue;
        const QHash<AssetKey, CallQuote> quotes = parse(response->body, batch, clock.now());
        for (auto it = quotes.begin(); it != quotes.end(); ++it) out.insert(it.key(), it.value());
        try {
          co_await sleep(clock, batchPause, token);
        } catch (const Cancelled&) {
          // The next batch's test ends the work.
        }
      }
    }
    co_return out;
  }

  QCoro::Task<CallQuote> history(AssetKey key, CallQuote quote, double time, CancelToken token) override {
    if (time <= kCandle || time > secondsSince1970(clock.now())) co_return quote;
    const qint64 before = qint64(time / kCandle) * qint64(kCandle) - 1;
    const QUrl url =
        ServiceHosts::endpoint(ScannerHosts::current().market.geckoTerminal,
                               QStringLiteral("/api/v2/networks/") + key.gecko() + QStringLiteral("/pools/") +
                                   quote.pool + QStringLiteral("/ohlcv/minute?aggregate=1&before_timestamp=") +
                                   QString::number(before) + QStringLiteral("&limit=3&currency=usd&token=base"));
    if (!url.isValid()) co_return quote;
    try {
      co_await gate.waitForSlot(token);
    } catch (...) {
      co_return quote;
    }
    std::optional<HttpResponse> response;
    try {
      response = co_await client.send(plainGet(url), token);
    } catch (...) {
      co_return quote;
    }
    if (response->status == 429) {
      gate.limited();
      co_return quote;
    }
    if (response->status != 200) co_return quote;
    co_return withHistory(response->body, key, quote, time);
  }

private:
  HttpClient& client;
  Clock& clock;
  ReferencePrices& gate;
};

// The run's prices, on a client that the application object owns and that is made on first use.
class SharedPrices final : public KOLPrices {
public:
  QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey> keys, CancelToken token) override {
    co_return co_await prices().latest(std::move(keys), std::move(token));
  }
  QCoro::Task<CallQuote> history(AssetKey key, CallQuote quote, double time, CancelToken token) override {
    co_return co_await prices().history(std::move(key), std::move(quote), time, std::move(token));
  }

private:
  static KOLPrices& prices() {
    Q_ASSERT(QCoreApplication::instance());
    struct Holder : QObject {
      using QObject::QObject;
      NetworkHttpClient client;
      NetworkPrices prices{client, Clock::system(), ReferencePrices::shared()};
    };
    static QPointer<Holder> holder;
    if (!holder) holder = new Holder(QCoreApplication::instance());
    return holder->prices;
  }
};

}  // namespace

std::shared_ptr<KOLPrices> KOLPrices::network(HttpClient& client, Clock& clock, ReferencePrices& gate) {
  return std::make_shared<NetworkPrices>(client, clock, gate);
}

std::shared_ptr<KOLPrices> KOLPrices::shared() {
  static const std::shared_ptr<KOLPrices> one = std::make_shared<SharedPrices>();
  return one;
}

QHash<AssetKey, CallQuote> KOLPrices::parse(const QByteArray& body, const QList<AssetKey>& keys, Date now) {
  QList<DexPair> pairs;
  try {
    pairs = DexPair::decodeList(body);
  } catch (const std::exception&) {
    return {};
  }
  QHash<AssetKey, CallQuote> out;
  for (const AssetKey& key : keys) {
    const DexPair* best = nullptr;
    double bestLiquidity = 0, bestPrice = 0;
    for (const DexPair& pair : pairs) {
      if (pair.chainId != key.chain() || !key.matches(pair.baseToken.address)) continue;
      if (!pair.liquidity || !(*pair.liquidity >= 0)) continue;
      if (!allows(kPool.matches(pair.pairAddress))) continue;
      const std::optional<double> price = pair.price();
      if (!price || !(*price > 0)) continue;
      // The first of equally deep pools stays.
      if (best && *pair.liquidity <= bestLiquidity) continue;
      best = &pair;
      bestLiquidity = *pair.liquidity;
      bestPrice = *price;
    }
    if (!best) continue;
    const QString pool = key.chain() == u"solana" ? best->pairAddress : best->pairAddress.toLower();
    out.insert(key, CallQuote{bestPrice, std::nullopt, std::nullopt, bestLiquidity, now, pool, best->baseToken.symbol,
                              std::nullopt});
  }
  return out;
}

CallQuote KOLPrices::withHistory(const QByteArray& body, const AssetKey& key, CallQuote quote, double time) {
  std::optional<PostHistory> history;
  try {
    history = PostHistory::decode(body);
  } catch (const std::exception&) {
    return quote;
  }
  // Candles of the pool's other token say nothing of this one.
  if (!key.matches(history->base.address)) return quote;
  // Rows come newest first, but nothing promises it: the candle is chosen by its time.
  std::optional<Candle> chosen;
  for (const QList<double>& row : history->ohlcv_list) {
    const std::optional<Candle> candle = Candle::from(row);
    if (!candle) continue;
    const double end = secondsSince1970(candle->date) + kCandle;
    if (end > time || time - end > kReach || !(candle->volume > 0)) continue;
    if (!chosen || candle->date > chosen->date) chosen = candle;
  }
  if (chosen) {
    quote.then = chosen->close;
    quote.candleEnd = secondsSince1970(chosen->date) + kCandle;
  } else {
    quote.then = std::nullopt;
    quote.candleEnd = std::nullopt;
  }
  return quote;
}

QString KOLPrices::dollars(std::optional<double> value) {
  if (!value || !std::isfinite(*value) || *value <= 0) return QStringLiteral("—");
  return u'$' + (*value >= 1 ? formatFixed(*value, 2) : formatGeneral(*value, 5));
}

QString KOLPrices::liquidity(std::optional<double> value) {
  return liquidity(value, userLocale());
}

QString KOLPrices::liquidity(std::optional<double> value, const QString& locale) {
  if (!value || !std::isfinite(*value) || *value < 0) return QStringLiteral("—");
  return u'$' + compactNumber(*value, 2, locale);
}
