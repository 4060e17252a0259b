#include "model/ProfileEdge.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "platform/Regex.h"
#include "platform/Text.h"

namespace {

const Regex postPath(QStringLiteral("^/[A-Za-z0-9_]{1,15}/status/[0-9]{15,20}/?$"));

}  // namespace

namespace ProfileEdge {

std::optional<QString> handle(QStringView text) {
  if (auto strict = xHandle(text)) return strict;
  auto parts = UrlParts::split(text);
  if (!parts || parts->user || parts->password || parts->port) return std::nullopt;
  QList<QStringView> pieces = QStringView(parts->path).split(u'/');
  if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
  if (pieces.size() != 3 || !pieces[0].isEmpty()) return std::nullopt;
  const QStringView tab = pieces[2];
  if (tab != u"with_replies" && tab != u"media" && tab != u"highlights" && tab != u"articles") return std::nullopt;
  parts->path = u'/' + pieces[1].toString();
  return xHandle(parts->text());
}

std::optional<QString> manualHandle(QStringView text) {
  if (utf8Size(text) > 512) return std::nullopt;
  const QStringView trimmed = text.trimmed();
  if (auto typed = xHandle(trimmed, true)) return typed;
  const QString link = trimmed.contains(u"://") ? trimmed.toString() : QStringLiteral("https://") + trimmed.toString();
  if (auto profile = handle(link)) return profile;
  const auto parts = UrlParts::split(trimmed);
  if (!parts || !parts->scheme || parts->scheme->toLower() != u"https") return std::nullopt;
  if (parts->user || parts->password || parts->port || !parts->host) return std::nullopt;
  if (!WebHosts::current().isXWebHost(parts->host->toLower())) return std::nullopt;
  if (!allows(postPath.matches(parts->path))) return std::nullopt;
  const QStringView author = QStringView(parts->path).mid(1).split(u'/').first();
  return xHandle(author, true);
}

}  // namespace ProfileEdge
