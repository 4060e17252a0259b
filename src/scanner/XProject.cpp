#include "scanner/XProject.h"

#include "model/DEXValue.h"
#include "platform/JsonReader.h"

std::optional<QString> XProject::ticker() const {
  if (!symbol) return std::nullopt;
  // Text that begins with "$" can only pass the token check as a ticker.
  if (auto value = dexValue(u'$' + *symbol)) return u'$' + *value;
  return std::nullopt;
}

std::optional<QString> XProject::contract() const {
  if (!address || !address->startsWith(u"0x")) return std::nullopt;
  // The value the token check gives, never stored text with white space.
  if (auto value = dexValue(*address); value && value->size() == 42 && value->startsWith(u"0x")) return value;
  return std::nullopt;
}

XProject XProject::read(const QJsonObject& o) {
  using namespace JsonReader;
  return {string(o, QStringLiteral("name")),    string(o, QStringLiteral("slug")),
          string(o, QStringLiteral("twitter")), string(o, QStringLiteral("category")),
          string(o, QStringLiteral("symbol")),  string(o, QStringLiteral("address")),
          real(o, QStringLiteral("tvl"))};
}

QList<XProject> XProject::decodeList(const QByteArray& body) {
  const QJsonArray entries = JsonReader::array(JsonReader::parse(body));
  QList<XProject> out;
  out.reserve(entries.size());
  for (const QJsonValue& e : entries) out.append(read(JsonReader::object(e)));
  return out;
}
