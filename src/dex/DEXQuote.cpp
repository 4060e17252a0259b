#include "dex/DEXQuote.h"

#include "dex/DEXArtworkCache.h"
#include "model/market/TokenPair.h"
#include "platform/Text.h"

#include <cmath>

namespace {

constexpr qsizetype maxSymbol = 18;

// Both tokens with their symbols, the price and the figures the quote shows; the pair's own
// address is not read.
constexpr TokenPair::Reading reading{
    .quoteToken = true, .symbols = TokenPair::Presence::required, .prices = true, .figures = true};

}  // namespace

std::optional<DEXQuote> DEXQuote::decode(const QByteArray& body, const QString& address) {
  std::optional<DEXQuote> best;
  // The reply is read whole first: a wrong type anywhere fails the answer.
  for (const TokenPair& row : TokenPair::decodeList(body, reading)) {
    if (row.chainId != u"robinhood" || row.baseToken.address.toLower() != address) continue;
    const auto usd = row.price(TokenPair::Sign::minusOnly);
    if (!usd || !std::isfinite(*usd) || *usd <= 0) continue;
    const DEXQuote q{truncateGraphemes(*row.baseToken.symbol, maxSymbol) + QStringLiteral(" / ") +
                         truncateGraphemes(*row.quoteToken->symbol, maxSymbol),
                     row.liquidity,
                     row.volume,
                     row.priceChange,
                     row.marketCap,
                     *usd};
    if (!best || q.reserve.value_or(0) > best->reserve.value_or(0)) best = q;
  }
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
