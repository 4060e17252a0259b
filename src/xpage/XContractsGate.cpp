// Which X pages may be read: the home timeline, search, explore, list timelines, profiles with
// their replies, media and highlights tabs, and single posts. Private pages, other sites and
// addresses of unusual form are refused.
#include "model/PublicX.h"
#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "platform/Text.h"
#include "xpage/XContracts.h"

#include <QStringList>

namespace {

constexpr qsizetype longestAddress = 4096;

const QStringList readingPaths{"/", "/home", "/home/", "/search", "/explore", "/explore/"};
const QStringList privateFirst{"chat", "direct", "inbox", "dm", "notifications", "messages", "settings", "compose"};
const QStringList profileTabs{"with_replies", "media", "highlights"};

// Both bounds are inclusive. Only ASCII digits pass, where `QChar::isDigit` would also take those
// of other scripts.
bool digits(const QString& text, qsizetype from, qsizetype to) {
  if (text.size() < from || text.size() > to) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

namespace XContracts {

// Refuses unless every test passes; the query plays no part.
bool allowed(const QString& address) {
  if (utf8Size(address) > longestAddress || address.contains(u'\\')) return false;
  const std::optional<UrlParts> url = UrlParts::split(address);
  if (!url || !url->scheme || url->scheme->toLower() != u"https") return false;
  if (url->user || url->password || url->port) return false;
  if (!url->host || !WebHosts::current().isXWebHost(url->host->toLower())) return false;
  if (url->fragment && !url->fragment->isEmpty()) return false;
  const QString& path = url->path;
  // Must come before the split, which drops empty parts: "/name//media" would otherwise read as
  // "/name/media".
  if (path.contains(u'%') || path.contains(QStringLiteral("//"))) return false;
  if (readingPaths.contains(path)) return true;
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  // Guards `parts[0]` below: an empty path is not in `readingPaths` and splits into nothing.
  if (parts.isEmpty()) return false;
  // Before the handle test, since a word like "settings" could pass for a profile's name.
  if (privateFirst.contains(parts[0].toLower())) return false;
  if (parts.size() == 3 && parts[0] == u"i" && parts[1] == u"lists") return digits(parts[2], 1, 20);
  // A name that `xHandle` would have to change is refused, as is one it rejects.
  if (xHandle(parts[0], true) != parts[0]) return false;
  // "/name/status/123" has three parts and may pass; anything after the number makes four and is
  // refused.
  switch (parts.size()) {
    case 1:
      return true;
    case 2:
      return profileTabs.contains(parts[1]);
    case 3:
      return parts[1] == u"status" && PublicX::validID(parts[2]);
    default:
      return false;
  }
}

}  // namespace XContracts
