/*
 * Judges one navigation from its URL, target frame and the current clip; refusals come first, and
 * the first check that matches returns.
 */
#include "video/EmbedPolicy.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"

EmbedPolicy EmbedPolicy::decide(const NavigationAction& action, const std::optional<YouTubeClip>& clip) {
  const auto parts = UrlParts::split(action.url.toString(QUrl::FullyEncoded));
  if (!parts || parts->scheme != u"https" || parts->user || parts->password || parts->port) return {};
  if (action.targetFrame && !action.mainFrame) return {true, false};
  const WebHosts& hosts = WebHosts::current();
  const QString host = parts->host.value_or(QString());
  if (action.targetFrame && clip && host == QStringLiteral("www.") + hosts.youtubeEmbed &&
      parts->path == QStringLiteral("/embed/") + clip->id)
    return {true, false};
  // The leading dot lets subdomains count but keeps out a host that merely ends in the same
  // letters.
  const bool videoService = host == hosts.youtubeShort || host == hosts.youtube || host.endsWith(u'.' + hosts.youtube);
  return {false, action.linkActivated && videoService};
}
