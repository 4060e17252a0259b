/*
 * Finds a token's picture links in two kinds of JSON answer, a list of pairs and a single token
 * object. Both check that the answer is about the requested token and put links through link();
 * malformed JSON gives none. The address must arrive lower-case, since only the answer's side is
 * lowered.
 */
#include "dex/DEXArtwork.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "model/market/TokenPair.h"
#include "platform/JsonReader.h"
#include "platform/Text.h"

namespace {

// Of each pair only its chain, its base token's address and its pictures.
constexpr TokenPair::Reading reading{.info = true};

}  // namespace

std::optional<QString> DEXArtwork::link(const std::optional<QString>& raw) {
  if (!raw || utf8Size(*raw) >= 1200) return std::nullopt;
  const std::optional<UrlParts> parts = UrlParts::split(*raw);
  if (!parts || parts->scheme != u"https") return std::nullopt;
  // Even an explicit ":443" is refused.
  if (parts->user || parts->password || parts->port || parts->fragment) return std::nullopt;
  // The whole host must be on the list; a subdomain of a listed one does not match.
  if (!parts->host || parts->host->isEmpty() || !WebHosts::current().artworkHosts().contains(parts->host->toLower()))
    return std::nullopt;
  return *raw;
}

std::optional<DEXArtwork> DEXArtwork::screener(const QByteArray& data, const QString& address) {
  QList<TokenPair> pairs;
  try {
    pairs = TokenPair::decodeList(data, reading);
  } catch (const JsonError&) {
    return std::nullopt;
  }
  for (const TokenPair& p : pairs) {
    if (p.chainId != u"robinhood" || p.baseToken.address.toLower() != address || !p.info) continue;
    const DEXArtwork art{p.info->imageUrl, p.info->header};
    // One accepted link is enough, and both are returned as received, so the other may be one that
    // link() refuses.
    if (link(art.imageUrl) || link(art.header)) return art;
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
    // The id carries the chain as a prefix, so the same address on another chain does not match.
    if (id.toLower() != QStringLiteral("robinhood_") + address || own.toLower() != address) return std::nullopt;
    return link(image);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}
