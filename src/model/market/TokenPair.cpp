/*
 * Reads an array of pairs into TokenPair values, taking from each object only the keys that the
 * caller's Reading switches on. decodeList hands each token object to token and each nested figure
 * to inner. The price stays text until price is called, so a text that is not a number does not
 * fail the decoding.
 */
#include "model/market/TokenPair.h"

#include "platform/JsonReader.h"
#include "platform/Numbers.h"

namespace {

TokenPair::Token token(const QJsonObject& o, TokenPair::Presence symbols) {
  TokenPair::Token t{JsonReader::requiredString(o, u"address"), std::nullopt};
  if (symbols == TokenPair::Presence::required)
    t.symbol = JsonReader::requiredString(o, u"symbol");
  else if (symbols == TokenPair::Presence::optional)
    t.symbol = JsonReader::string(o, u"symbol");
  return t;
}

// Two levels deep: an absent outer object and an absent field both give none.
std::optional<double> inner(const QJsonObject& row, QStringView key, QStringView field) {
  const auto o = JsonReader::object(row, key);
  return o ? JsonReader::real(*o, field) : std::nullopt;
}

}  // namespace

QList<TokenPair> TokenPair::decodeList(const QByteArray& body, const Reading& reading) {
  QList<TokenPair> out;
  for (const QJsonValue& element : JsonReader::array(JsonReader::parse(body))) {
    const QJsonObject o = JsonReader::object(element);
    TokenPair pair;
    pair.chainId = JsonReader::requiredString(o, u"chainId");
    if (reading.pairAddress) pair.pairAddress = JsonReader::requiredString(o, u"pairAddress");
    pair.baseToken = token(JsonReader::requiredObject(o, u"baseToken"), reading.symbols);
    if (reading.quoteToken) pair.quoteToken = token(JsonReader::requiredObject(o, u"quoteToken"), reading.symbols);
    if (reading.prices) {
      pair.priceUsd = JsonReader::string(o, u"priceUsd");
      pair.liquidity = inner(o, u"liquidity", u"usd");
    }
    if (reading.figures) {
      pair.marketCap = JsonReader::real(o, u"marketCap");
      pair.volume = inner(o, u"volume", u"h24");
      pair.priceChange = inner(o, u"priceChange", u"h24");
    }
    // An absent "info" leaves pair.info empty, while a present one without pictures gives an Info
    // with two empty fields.
    if (reading.info)
      if (const auto info = JsonReader::object(o, u"info"))
        pair.info = Info{JsonReader::string(*info, u"imageUrl"), JsonReader::string(*info, u"header")};
    out.append(std::move(pair));
  }
  return out;
}

// With either, "+5" becomes "5" and reads as 5, but "+-5" keeps its plus and is refused; dropping
// it would let "-5" through.
std::optional<double> TokenPair::price(Sign sign) const {
  if (!priceUsd) return std::nullopt;
  QStringView text(*priceUsd);
  // The strict reader takes a leading "-" only.
  if (sign == Sign::either && text.startsWith(u'+') && !text.mid(1).startsWith(u'-')) text = text.mid(1);
  return parseDouble(text);
}
