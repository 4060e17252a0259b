#include "dex/Pools.h"

#include "platform/JsonReader.h"
#include "platform/Numbers.h"

namespace {

QString relationID(const QJsonObject& relationships, QStringView key) {
  return JsonReader::requiredString(JsonReader::requiredObject(JsonReader::requiredObject(relationships, key), u"data"), u"id");
}

std::optional<QString> h24(const QJsonObject& attributes, QStringView key) {
  const auto inner = JsonReader::object(attributes, key);
  return inner ? JsonReader::string(*inner, u"h24") : std::nullopt;
}

bool poolAddressShape(const QString& a) {
  if ((a.size() != 42 && a.size() != 66) || !a.startsWith(u"0x")) return false;
  for (qsizetype i = 2; i < a.size(); ++i) {
    const char16_t c = a[i].unicode();
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<double> number(const std::optional<QString>& text) {
  return text ? parseDouble(*text) : std::nullopt;
}

// "uniswap-v3-robinhood" reads "Uniswap V3".
QString exchangeName(QString id) {
  id.remove(QStringLiteral("-robinhood"));
  id.replace(u'-', u' ');
  QStringList words = id.split(u' ');
  for (QString& w : words)
    if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
  return words.join(u' ');
}

}  // namespace

Pools Pools::decode(const QByteArray& body) {
  Pools out;
  for (const QJsonValue& element : JsonReader::requiredArray(JsonReader::object(JsonReader::parse(body)), u"data")) {
    const QJsonObject pool = JsonReader::object(element);
    const QJsonObject attributes = JsonReader::requiredObject(pool, u"attributes");
    const QJsonObject relationships = JsonReader::requiredObject(pool, u"relationships");
    out.data.append(Pool{JsonReader::requiredString(attributes, u"address"), JsonReader::requiredString(attributes, u"name"),
                         JsonReader::string(attributes, u"reserve_in_usd"),
                         JsonReader::string(attributes, u"market_cap_usd"),
                         h24(attributes, u"price_change_percentage"), h24(attributes, u"volume_usd"),
                         relationID(relationships, u"base_token"), relationID(relationships, u"quote_token"),
                         relationID(relationships, u"dex")});
  }
  return out;
}

std::optional<Venue> Pools::venue(const Pool& pool, const QString& token) {
  const QString id = QStringLiteral("robinhood_") + token;
  QString side;
  if (pool.base_token.toLower() == id)
    side = QStringLiteral("base");
  else if (pool.quote_token.toLower() == id)
    side = QStringLiteral("quote");
  else
    return std::nullopt;
  const QString address = pool.address.toLower();
  if (!poolAddressShape(address)) return std::nullopt;
  const bool base = side == u"base";
  return Venue{address,
               side,
               exchangeName(pool.dex),
               number(pool.reserve_in_usd),
               number(pool.volume_usd_h24),
               base ? number(pool.market_cap_usd) : std::nullopt,
               base ? number(pool.price_change_h24) : std::nullopt};
}
