#include "dex/DEXArtwork.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/JsonReader.h"
#include "platform/Text.h"

DEXArtwork DEXArtwork::decode(const QJsonObject& info) {
  return {JsonReader::string(info, u"imageUrl"), JsonReader::string(info, u"header")};
}

std::optional<QString> DEXArtwork::link(const std::optional<QString>& raw) {
  if (!raw || utf8Size(*raw) >= 1200) return std::nullopt;
  const std::optional<UrlParts> parts = UrlParts::split(*raw);
  if (!parts || parts->scheme != u"https") return std::nullopt;
  if (parts->user || parts->password || parts->port || parts->fragment) return std::nullopt;
  if (!parts->host || parts->host->isEmpty() || !WebHosts::current().artworkHosts().contains(parts->host->toLower())) return std::nullopt;
  return *raw;
}

std::optional<DEXArtwork> DEXArtwork::screener(const QByteArray& data, const QString& address) {
  struct Pair {
    QString chainId, base;
    std::optional<DEXArtwork> info;
  };
  QList<Pair> pairs;
  try {
    for (const QJsonValue& element : JsonReader::array(JsonReader::parse(data))) {
      const QJsonObject pair = JsonReader::object(element);
      const auto info = JsonReader::object(pair, u"info");
      pairs.append({JsonReader::requiredString(pair, u"chainId"),
                    JsonReader::requiredString(JsonReader::requiredObject(pair, u"baseToken"), u"address"),
                    info ? std::optional<DEXArtwork>(decode(*info)) : std::nullopt});
    }
  } catch (const JsonError&) {
    return std::nullopt;
  }
  for (const Pair& p : pairs) {
    if (p.chainId != u"robinhood" || p.base.toLower() != address || !p.info) continue;
    if (link(p.info->imageUrl) || link(p.info->header)) return p.info;
  }
  return std::nullopt;
}

std::optional<QString> DEXArtwork::gecko(const QByteArray& data, const QString& address) {
  try {
    const QJsonObject token = JsonReader::requiredObject(JsonReader::object(JsonReader::parse(data)), u"data");
    const QString id = JsonReader::requiredString(token, u"id");
    const QJsonObject attributes = JsonReader::requiredObject(token, u"attributes");
    const QString own = JsonReader::requiredString(attributes, u"address");
    const std::optional<QString> image = JsonReader::string(attributes, u"image_url");
    if (id.toLower() != QStringLiteral("robinhood_") + address || own.toLower() != address) return std::nullopt;
    return link(image);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}
