#include "scanner/DexPair.h"

#include "platform/JsonReader.h"
#include "platform/Numbers.h"

QList<DexPair> DexPair::decodeList(const QByteArray& body) {
  QList<DexPair> out;
  for (const QJsonValue& element : JsonReader::array(JsonReader::parse(body))) {
    const QJsonObject o = JsonReader::object(element);
    DexPair pair;
    pair.chainId = JsonReader::requiredString(o, u"chainId");
    pair.pairAddress = JsonReader::requiredString(o, u"pairAddress");
    const QJsonObject base = JsonReader::requiredObject(o, u"baseToken");
    pair.baseToken = {JsonReader::requiredString(base, u"address"), JsonReader::string(base, u"symbol")};
    pair.priceUsd = JsonReader::string(o, u"priceUsd");
    if (const auto liquidity = JsonReader::object(o, u"liquidity"))
      pair.liquidity = Liquidity{JsonReader::real(*liquidity, u"usd")};
    out.append(std::move(pair));
  }
  return out;
}

std::optional<double> DexPair::price() const {
  if (!priceUsd) return std::nullopt;
  QStringView text(*priceUsd);
  // The strict reader takes a leading "-" only; a "+" is a sign all the same.
  if (text.startsWith(u'+') && !text.mid(1).startsWith(u'-')) text = text.mid(1);
  return parseDouble(text);
}
