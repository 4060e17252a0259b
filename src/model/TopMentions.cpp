/*
 * Decodes the mentions reply and normalises tickers. Reading is strict for the symbol, the total,
 * the items and each handle, while the time of a mention may be absent.
 */
#include "model/TopMentions.h"

#include "platform/JsonReader.h"

TopMentions TopMentions::decode(const QByteArray& body) {
  const QJsonObject o = JsonReader::object(JsonReader::parse(body));
  TopMentions out{JsonReader::requiredString(o, u"symbol"), JsonReader::requiredInteger(o, u"total"), {}};
  for (const QJsonValue& v : JsonReader::requiredArray(o, u"items")) {
    const QJsonObject person = JsonReader::object(v);
    out.items.append({JsonReader::requiredString(person, u"handle"), JsonReader::string(person, u"firstMentionAt")});
  }
  return out;
}

std::optional<QString> TopMentions::symbolOf(QStringView text) {
  while (text.startsWith(u'$')) text = text.mid(1);
  // Upper-casing comes before the check, so "$$abc1" gives "ABC1", while "$", "A-B" and " ABC"
  // give none.
  const QString symbol = text.toString().toUpper();
  if (symbol.isEmpty() || symbol.size() > 16) return std::nullopt;
  for (QChar c : symbol)
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return std::nullopt;
  return symbol;
}
