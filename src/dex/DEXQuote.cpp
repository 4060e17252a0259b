#include "dex/DEXQuote.h"

#include "dex/DEXArtworkCache.h"
#include "platform/JsonReader.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cmath>

namespace {

constexpr qsizetype maxSymbol = 18;

struct Token {
  QString address, symbol;
};

Token token(const QJsonObject& row, QStringView key) {
  const QJsonObject o = JsonReader::requiredObject(row, key);
  return {JsonReader::requiredString(o, u"address"), JsonReader::requiredString(o, u"symbol")};
}

std::optional<double> inner(const QJsonObject& row, QStringView key, QStringView field) {
  const auto o = JsonReader::object(row, key);
  return o ? JsonReader::real(*o, field) : std::nullopt;
}

}  // namespace

std::optional<DEXQuote> DEXQuote::decode(const QByteArray& body, const QString& address) {
  std::optional<DEXQuote> best;
  // Every row is read whole first: a wrong type anywhere fails the answer.
  QList<DEXQuote> candidates;
  for (const QJsonValue& element : JsonReader::array(JsonReader::parse(body))) {
    const QJsonObject row = JsonReader::object(element);
    const QString chain = JsonReader::requiredString(row, u"chainId");
    const Token base = token(row, u"baseToken");
    const Token quote = token(row, u"quoteToken");
    const auto price = JsonReader::string(row, u"priceUsd");
    const auto cap = JsonReader::real(row, u"marketCap");
    const auto volume = inner(row, u"volume", u"h24");
    const auto change = inner(row, u"priceChange", u"h24");
    const auto reserve = inner(row, u"liquidity", u"usd");
    if (chain != u"robinhood" || base.address.toLower() != address || !price) continue;
    const auto usd = parseDouble(*price);
    if (!usd || !std::isfinite(*usd) || *usd <= 0) continue;
    candidates.append({truncateGraphemes(base.symbol, maxSymbol) + QStringLiteral(" / ") +
                           truncateGraphemes(quote.symbol, maxSymbol),
                       reserve, volume, change, cap, *usd});
  }
  for (const DEXQuote& q : candidates)
    if (!best || q.reserve.value_or(0) > best->reserve.value_or(0)) best = q;
  return best;
}

QCoro::Task<std::optional<DEXQuote>> DEXQuote::read(QString address, CancelToken token, DEXArtworkCache& cache) {
  const QByteArray body = co_await cache.pairs(address, token);
  token.check();
  co_return decode(body, address);
}

QCoro::Task<std::optional<DEXQuote>> DEXQuote::read(QString address, CancelToken token) {
  co_return co_await read(std::move(address), std::move(token), DEXArtworkCache::shared());
}
