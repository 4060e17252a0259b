/*
 * Builds clips from links and from browser extension messages, and writes them back as a watch
 * address or an embedded player request. Both inputs are taken apart by their own strict rules,
 * then pass through the same final check of id and start. The two outputs can therefore join the
 * id into an address without escaping it. Host names come from the current web host settings in
 * both directions, so reading and writing follow the same configuration.
 */
#include "model/YouTubeClip.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/JsonStrings.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>

namespace {

bool isIDChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}

// The number only when writing it back in base 10 gives the same text.
std::optional<qint64> canonicalInteger(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  qint64 value = 0;
  const char* end = bytes.constData() + bytes.size();
  // Parsing alone would accept "007" as 7; writing 7 back gives "7", which differs, so the text is
  // refused. A plain negative such as "-5" survives here and is turned down later by make.
  const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  char written[24];
  const auto out = std::to_chars(written, written + sizeof written, value);
  if (QByteArrayView(written, out.ptr - written) != QByteArrayView(bytes)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<YouTubeClip> YouTubeClip::make(const QString& id, qint64 start) {
  if (id.size() != 11 || !std::all_of(id.begin(), id.end(), isIDChar)) return std::nullopt;
  if (start < 0 || start > maxStart) return std::nullopt;
  return YouTubeClip(id, start);
}

std::optional<YouTubeClip> YouTubeClip::chrome(const QByteArray& message) {
  // The size is checked before parsing, so an oversized message costs no JSON work.
  if (message.size() > maxMessage) return std::nullopt;
  const auto members = jsonStringObject(message);
  // Exactly two members, so an extra one refuses the message even when both expected names are
  // there.
  if (!members || members->size() != 2) return std::nullopt;
  const auto id = members->constFind(QStringLiteral("youtube"));
  const auto start = members->constFind(QStringLiteral("start"));
  if (id == members->cend() || start == members->cend()) return std::nullopt;
  const std::optional<qint64> seconds = canonicalInteger(*start);
  if (!seconds) return std::nullopt;
  return make(*id, *seconds);
}

std::optional<qint64> YouTubeClip::seconds(const QString& text) {
  if (text.isEmpty() || utf8Size(text) > 12) return std::nullopt;
  // At most 12 digits reach this point, which always fits in 64 bits, so the conversion needs no
  // overflow check.
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return text.toLongLong();
  qint64 total = 0;
  qint64 previous = 3601;  // larger than an hour: the first unit may be any
  QString digits;
  for (const QChar c : text.toLower()) {
    if (c >= u'0' && c <= u'9') {
      digits += c;
      continue;
    }
    const qint64 unit = c == u'h' ? 3600 : c == u'm' ? 60 : c == u's' ? 1 : 0;
    // Units must strictly shrink, which fixes their order and bars repeats. "1m30s" adds 60, then
    // 30, giving 90; "30s1m" stops at the minute because 60 is not below 1.
    if (unit == 0 || unit >= previous || digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok || number > maxStart) return std::nullopt;
    total += number * unit;
    digits.clear();
    previous = unit;
  }
  // Digits left without a unit, as in "1m30", make the whole text unreadable.
  if (!digits.isEmpty()) return std::nullopt;
  return total;
}

std::optional<YouTubeClip> YouTubeClip::from(const QString& link) {
  const auto parts = UrlParts::splitLink(link);
  if (!parts || !parts->scheme) return std::nullopt;
  const QString scheme = parts->scheme->toLower();
  if (scheme != u"https" && scheme != u"http") return std::nullopt;
  if (parts->user || parts->password || parts->port) return std::nullopt;
  if (!parts->host || parts->host->isEmpty()) return std::nullopt;
  const QString host = parts->host->toLower();
  const QStringList segments = parts->path.split(u'/');
  const QList<UrlParts::QueryItem> items = parts->queryItems();

  const WebHosts& hosts = WebHosts::current();
  const auto is = [&host](const QString& bare, std::initializer_list<const char*> prefixes) {
    // Whole names are compared, so a host that merely ends in the configured name does not match.
    if (host == bare) return true;
    for (const char* prefix : prefixes)
      if (host == QLatin1String(prefix) + bare) return true;
    return false;
  };
  const bool main = is(hosts.youtube, {"www.", "m.", "music."});
  const bool embed = is(hosts.youtubeEmbed, {"www."});
  std::optional<QString> id;
  if (is(hosts.youtubeShort, {"www."})) {
    // The path starts with a slash, so its first segment is empty: "/ID" gives two segments, and a
    // trailing slash gives three and is refused.
    if (segments.size() == 2) id = segments[1];
  } else if (main && parts->path == u"/watch") {
    // The id must be named exactly once; two "v" items are ambiguous and yield no clip.
    int named = 0;
    for (const UrlParts::QueryItem& item : items)
      if (item.name == u"v") ++named, id = item.value;
    if (named != 1) id.reset();
  } else if (main || embed) {
    const QStringList kinds = main ? QStringList{"embed", "shorts", "live"} : QStringList{"embed"};
    if (segments.size() == 3 && kinds.contains(segments[1])) id = segments[2];
  }
  if (!id) return std::nullopt;

  std::optional<QString> startText;
  for (const UrlParts::QueryItem& item : items) {
    if (item.name != u"t" && item.name != u"start") continue;
    startText = item.value;
    // The first "t" or "start" in the query wins, and later ones are ignored.
    break;
  }
  if (!startText && parts->fragment && parts->fragment->startsWith(u"t=")) startText = parts->fragment->mid(2);
  // An unreadable start falls back to 0 and keeps the clip, but a readable one above maxStart,
  // such as 604801, makes the whole link fail in make.
  const qint64 start = startText ? seconds(*startText).value_or(0) : 0;
  return make(*id, start);
}

QString YouTubeClip::address() const {
  QString out = QStringLiteral("https://www.") + WebHosts::current().youtube + QStringLiteral("/watch?v=") + id;
  // A zero start is left out, and from reads a missing start as 0, so the round trip holds.
  if (start > 0) out += QStringLiteral("&t=%1s").arg(start);
  return out;
}

WebRequest YouTubeClip::request() const {
  QString text = QStringLiteral("https://www.") + WebHosts::current().youtubeEmbed + QStringLiteral("/embed/") + id +
                 QStringLiteral("?playsinline=1&controls=1");
  // The embedded player takes bare seconds under "start", unlike the "t=90s" form of the watch
  // address.
  if (start > 0) text += QStringLiteral("&start=%1").arg(start);
  WebRequest request{QUrl(text), {}, Seconds(requestTimeout)};
  const QString identifier = QString::fromUtf8(process::bundleIdentifier);
  if (!identifier.isEmpty())
    request.headers.emplace_back("Referer", (QStringLiteral("https://") + identifier.toLower() + u'/').toUtf8());
  return request;
}
