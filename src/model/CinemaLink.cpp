/*
 * Recognises film and series links of two services and rebuilds them in a reduced form. from()
 * splits the input, refuses odd hosts, ports and dot segments, and lets MovieService judge the
 * whole text before netflix() or apple() checks the path. A link that fails a step gives nullopt,
 * so a returned one has passed them all.
 */
#include "model/CinemaLink.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/Regex.h"

namespace {

const Regex locale(uR"re(^[A-Za-z]{2}(-[A-Za-z]{2})?$)re");
const Regex titleNumber(uR"re(^[0-9]{1,15}$)re");
const Regex videoSlug(uR"re(^[a-zA-Z0-9_-]+$)re");
const Regex country(uR"re(^[a-zA-Z]{2}$)re");
const Regex contentID(uR"re(^umc\.[a-z]+\.[a-zA-Z0-9_-]+$)re");
const Regex queryValue(uR"re(^[A-Za-z0-9._-]{1,128}$)re");

const QStringList appleKinds{"movie", "episode", "show", "clip", "sporting-event"};
const QStringList appleKeys{"playableId", "showId", "targetId", "targetType", "l", "episodeId", "seasonId"};

std::optional<CinemaLink> netflix(QStringList segments) {
  const QString base = QStringLiteral("https://www.") + WebHosts::current().netflix;
  // A locale is dropped only from three segments, so "/gb/title/123" and "/title/123" both become
  // "/watch/123".
  if (segments.size() == 3 && allows(locale.matches(segments[0]))) segments.removeFirst();
  if (segments.size() == 2 && (segments[0] == u"watch" || segments[0] == u"title") &&
      allows(titleNumber.matches(segments[1])))
    return CinemaLink{MovieService::netflix, base + QStringLiteral("/watch/") + segments[1]};
  if (segments.size() == 3 && segments[0] == u"tudum" && segments[1] == u"videos" &&
      allows(videoSlug.matches(segments[2])))
    return CinemaLink{MovieService::netflix, base + QStringLiteral("/tudum/videos/") + segments[2]};
  return std::nullopt;
}

std::optional<CinemaLink> apple(const UrlParts& parts, QStringList segments) {
  // The country is dropped just for the checks; the link built below keeps the path as it came.
  // What remains is a kind, an optional name and the content id.
  if (!segments.isEmpty() && allows(country.matches(segments[0]))) segments.removeFirst();
  if (segments.size() < 2 || segments.size() > 3 || !appleKinds.contains(segments[0]) ||
      !allows(contentID.matches(segments.last())))
    return std::nullopt;
  // Decoding brings out disguised parts: "%2e%2e" turns into ".." and is refused. An encoded slash
  // is looked for in the raw path, because once decoded it would look like a plain separator.
  const std::optional<QString> decoded = percentDecoded(parts.path);
  if (!decoded || decoded->contains(u'\\') || decoded->contains(u"..") || parts.path.toLower().contains(u"%2f"))
    return std::nullopt;
  QStringList kept;
  if (parts.query)
    for (const QString& item : parts.query->split(u'&')) {
      const qsizetype equals = item.indexOf(u'=');
      if (equals < 0) continue;
      const auto name = percentDecoded(QStringView(item).left(equals));
      const auto value = percentDecoded(QStringView(item).mid(equals + 1));
      // Names and values are judged decoded but kept as written and in order: "playableId=abc&x=1"
      // leaves "playableId=abc". Items without an equals sign were passed over above.
      if (name && value && appleKeys.contains(*name) && allows(queryValue.matches(*value))) kept << item;
    }
  QString url = *parts.scheme + QStringLiteral("://") + *parts.host + parts.path;
  if (!kept.isEmpty()) url += u'?' + kept.join(u'&');
  return CinemaLink{MovieService::apple, url};
}

}  // namespace

std::optional<CinemaLink> CinemaLink::from(const QString& input) {
  const auto parts = UrlParts::splitLink(input);
  if (!parts || !parts->scheme || parts->port) return std::nullopt;
  if (!parts->host || parts->host->isEmpty()) return std::nullopt;
  const QString host = parts->host->toLower();
  QStringList segments;
  // Empty parts are dropped, so doubled or trailing slashes do not change the segment counts
  // tested later.
  for (const QString& s : parts->path.split(u'/'))
    if (!s.isEmpty()) segments << s;
  if (segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."))) return std::nullopt;

  const WebHosts& hosts = WebHosts::current();
  const QStringList netflixHosts{QStringLiteral("www.") + hosts.netflix, hosts.netflix};
  // The service's own rule of the pages it may show holds first: https, no user, password or port.
  const QString text = parts->text();
  if (netflixHosts.contains(host))
    return MovieService(MovieService::netflix).accepts(text) ? netflix(segments) : std::nullopt;
  if (host == hosts.appleTV)
    return MovieService(MovieService::apple).accepts(text) ? apple(*parts, segments) : std::nullopt;
  return std::nullopt;
}
