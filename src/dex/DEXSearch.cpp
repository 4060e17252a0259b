/*
 * Finds the token contracts that carry a ticker symbol by asking two public search services in
 * turn. The lookup coroutine checks the symbol, loads each reply and passes it to primary or
 * fallback, which decode it, filter by chain, symbol and address, and build TokenMatch values.
 * Both finish in sorted, which ranks the matches and drops repeated ids. Decoding is strict where
 * a field is required, so one malformed entry fails its whole reply, and lookup then moves on to
 * the next source.
 */
#include "dex/DEXSearch.h"

#include "dex/Pools.h"
#include "model/DEXInput.h"
#include "model/DEXValue.h"
#include "model/PublicX.h"
#include "model/XReader.h"
#include "platform/JsonReader.h"
#include "platform/Numbers.h"
#include "platform/ServiceHosts.h"
#include "platform/Text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace DEXSearch {

namespace {

constexpr qsizetype maxName = 48;

// Follows relationships, then key, "data" and "id"; each step is required, so a gap anywhere
// throws.
QString linkID(const QJsonObject& relationships, QStringView key) {
  return JsonReader::requiredString(JsonReader::requiredObject(JsonReader::requiredObject(relationships, key), u"data"),
                                    u"id");
}

Screener::Token screenerToken(const QJsonObject& o) {
  return {JsonReader::requiredString(o, u"address"), JsonReader::requiredString(o, u"symbol"),
          JsonReader::string(o, u"name")};
}

}  // namespace

Directory Directory::decode(const QByteArray& body) {
  const QJsonObject top = JsonReader::object(JsonReader::parse(body));
  Directory out;
  for (const QJsonValue& element : JsonReader::requiredArray(top, u"data")) {
    const QJsonObject row = JsonReader::object(element);
    const QJsonObject attributes = JsonReader::requiredObject(row, u"attributes");
    const QJsonObject relationships = JsonReader::requiredObject(row, u"relationships");
    out.data.append({JsonReader::requiredString(row, u"id"), JsonReader::string(attributes, u"reserve_in_usd"),
                     linkID(relationships, u"base_token"), linkID(relationships, u"quote_token")});
  }
  // An absent "included" stays unset, and primary then finds no matches, since names and addresses
  // come only from there.
  if (const auto included = JsonReader::array(top, u"included")) {
    out.included.emplace();
    for (const QJsonValue& element : *included) {
      const QJsonObject token = JsonReader::object(element);
      const QJsonObject attributes = JsonReader::requiredObject(token, u"attributes");
      out.included->append({JsonReader::requiredString(token, u"id"),
                            JsonReader::requiredString(attributes, u"address"),
                            JsonReader::requiredString(attributes, u"symbol"), JsonReader::string(attributes, u"name"),
                            JsonReader::string(attributes, u"image_url")});
    }
  }
  return out;
}

Screener Screener::decode(const QByteArray& body) {
  const QJsonObject top = JsonReader::object(JsonReader::parse(body));
  Screener out;
  if (const auto pairs = JsonReader::array(top, u"pairs")) {
    out.pairs.emplace();
    for (const QJsonValue& element : *pairs) {
      const QJsonObject pair = JsonReader::object(element);
      Pair p;
      p.chainId = JsonReader::requiredString(pair, u"chainId");
      p.baseToken = screenerToken(JsonReader::requiredObject(pair, u"baseToken"));
      if (const auto quote = JsonReader::object(pair, u"quoteToken")) p.quoteToken = screenerToken(*quote);
      if (const auto info = JsonReader::object(pair, u"info")) {
        p.imageUrl = JsonReader::string(*info, u"imageUrl");
        // The result is dropped on purpose: the call holds the header to the same check as
        // imageUrl.
        JsonReader::string(*info, u"header");
      }
      if (const auto liquidity = JsonReader::object(pair, u"liquidity")) {
        p.hasLiquidity = true;
        p.liquidityUSD = JsonReader::real(*liquidity, u"usd");
      }
      out.pairs->append(p);
    }
  }
  return out;
}

std::optional<QString> valid(QStringView text) {
  // The prefix test is case-sensitive, so "0X" is refused before tokenValue sees it.
  if (!text.startsWith(u"0x")) return std::nullopt;
  const auto v = DEXInput::tokenValue(text);
  if (!v) return std::nullopt;
  // Lower case makes two spellings of one address compare equal, which the id checks and the
  // removal of duplicates depend on.
  return v->toLower();
}

QList<TokenMatch> sorted(QList<TokenMatch> matches) {
  std::stable_sort(matches.begin(), matches.end(), [](const TokenMatch& a, const TokenMatch& b) {
    const double la = a.liquidity.value_or(0), lb = b.liquidity.value_or(0);
    if (la != lb) return la > lb;
    return a.id < b.id;
  });
  // Since the list is already ranked, the first entry of an id is its most liquid one. Entries A
  // 5, B 9 and A 12 sort to A 12, B 9, A 5 and leave A 12, B 9.
  QList<TokenMatch> out;
  QSet<QString> kept;
  for (TokenMatch& m : matches)
    if (!kept.contains(m.id)) {
      kept.insert(m.id);
      out.append(std::move(m));
    }
  return out;
}

QList<TokenMatch> primary(const QByteArray& body, const QString& key) {
  const Directory directory = Directory::decode(body);
  QList<Pools::Pool> pools;
  try {
    // The same body is decoded a second time for its venues. A JsonError here costs only the
    // venues, whereas one from Directory::decode above ends the whole call.
    pools = Pools::decode(body).data;
  } catch (const JsonError&) {
    // Venues are extra: without the pools the matches stand without them.
  }

  QHash<QString, double> liquidity;
  for (const Directory::Row& row : directory.data) {
    if (!row.id.startsWith(u"robinhood_")) continue;
    // A missing or unreadable reserve counts as 0 and still records the pool's tokens. A negative
    // or non-finite one skips the row, so a token found only in such rows gets no match.
    const double r = row.reserve_in_usd ? parseDouble(*row.reserve_in_usd).value_or(0) : 0;
    if (!std::isfinite(r) || r < 0) continue;
    for (const QString& side : {row.base_token, row.quote_token}) {
      const QString k = side.toLower();
      // Keeps the largest single pool, not the sum: reserves of 100 and 250 give 250. Both sides
      // of a pool are credited with its full reserve.
      liquidity[k] = std::max(liquidity.value(k, 0), r);
    }
  }

  QList<TokenMatch> matches;
  for (const Directory::Token& token : directory.included.value_or(QList<Directory::Token>{})) {
    if (token.symbol.toUpper() != key) continue;
    const auto a = valid(token.address);
    // The id has to be the chain prefix followed by the token's own address, which rules out
    // tokens of other networks and ids that disagree with their address.
    if (!a || token.id.toLower() != QStringLiteral("robinhood_") + *a) continue;
    const auto q = liquidity.constFind(token.id.toLower());
    // No entry means that no accepted pool row names this token.
    if (q == liquidity.cend()) continue;
    QList<Venue> venues;
    for (const Pools::Pool& pool : pools)
      if (auto v = Pools::venue(pool, *a)) venues.append(*v);
    // Deepest venue first; an absent reserve counts as 0, and equal ones keep the order of the
    // reply.
    std::stable_sort(venues.begin(), venues.end(),
                     [](const Venue& x, const Venue& y) { return x.reserve.value_or(0) > y.reserve.value_or(0); });
    matches.append({*a, truncateGraphemes(token.name.value_or(token.symbol), maxName), *q, venues, token.image_url});
  }
  return sorted(matches);
}

QList<TokenMatch> fallback(const QByteArray& body, const QString& key) {
  const Screener screener = Screener::decode(body);
  QList<TokenMatch> matches;
  for (const Screener::Pair& pair : screener.pairs.value_or(QList<Screener::Pair>{})) {
    if (pair.chainId != u"robinhood") continue;
    // The symbol may be on either side of a pair, so both are tried. A token found in several
    // pairs is added several times, and sorted keeps the entry with the most liquidity.
    QList<Screener::Token> sides{pair.baseToken};
    if (pair.quoteToken) sides.append(*pair.quoteToken);
    for (const Screener::Token& token : sides) {
      if (token.symbol.toUpper() != key) continue;
      const auto a = valid(token.address);
      if (!a) continue;
      // The pair's image is taken to be the base token's, so a match on the quote side gets no
      // logo.
      const std::optional<QString> logo =
          pair.baseToken.address.toLower() == *a ? pair.imageUrl : std::optional<QString>();
      matches.append({*a,
                      truncateGraphemes(token.name.value_or(key), maxName),
                      pair.hasLiquidity ? pair.liquidityUSD : std::nullopt,
                      {},
                      logo});
    }
  }
  return sorted(matches);
}

QUrl endpoint(const QUrl& base, const QString& pathAndQuery) {
  return ServiceHosts::endpoint(base, pathAndQuery);
}

QCoro::Task<QList<TokenMatch>> lookup(QString symbol, HttpClient& via, CancelToken token, MarketHosts hosts) {
  const auto checked = dexValue(u'$' + symbol);
  // A symbol that dexValue would alter is refused too. This matters because the symbol goes into
  // the query text below as it stands.
  if (!checked || *checked != symbol) throw PublicX::Problem::invalid();

  const QUrl sources[] = {
      endpoint(hosts.geckoTerminal, QStringLiteral("/api/v2/search/pools?query=") + symbol +
                                        QStringLiteral("&network=robinhood&include=base_token,quote_token")),
      endpoint(hosts.dexScreener, QStringLiteral("/latest/dex/search?q=") + symbol),
  };
  std::exception_ptr last;
  for (int position = 0; position < 2; ++position) {
    token.check();
    // A source with an invalid address is passed over without counting as a failure.
    if (!sources[position].isValid()) continue;
    HttpRequest request;
    request.url = sources[position];
    request.timeout = Seconds(6);
    std::optional<QList<TokenMatch>> found;
    try {
      const QByteArray body = co_await XReader::load(request, via, token);
      found = position == 0 ? primary(body, symbol) : fallback(body, symbol);
    } catch (...) {
      // Tested first, so that a cancelled load ends the lookup instead of being noted as a failure
      // and followed by the second request.
      if (token.cancelled()) throw Cancelled{};
      last = std::current_exception();
    }
    if (found && !found->isEmpty()) co_return *found;
  }
  // An earlier failure outlives an empty answer: if the first source fails and the second replies
  // with no matches, the first failure is thrown, not an empty list returned.
  if (last) std::rethrow_exception(last);
  co_return QList<TokenMatch>{};
}

}  // namespace DEXSearch
