/*
 * Finds video links in hovered text and in accessibility elements, and reduces them to the
 * canonical form that HoverClip gives. matches scans text and target picks the link at a position.
 * For elements, attributedLink reads one character and hands it to link, which uses a ready link
 * or asks the link's element through destination or, for tokens, DEXInput.
 */
#include "model/HoverVideo.h"

#include "model/DEXInput.h"
#include "model/Index.h"
#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/Regex.h"
#include "platform/Text.h"

namespace {

// A link of any host; `accepted` then holds it to the video hosts, which are settings. A candidate
// of another host is no match at all, so the search goes on inside it, one character further.
const Regex links(
    uR"re((?i)(?<![\p{L}\p{M}\p{N}._/@?&=%:+-])(?:https?://)?([\p{L}\p{N}.-]+)/[^\s<>"'\u201C\u201D\u2018\u2019\u200B]+)re");

bool accepted(const QString& written) {
  const QString host = written.toLower();
  const WebHosts& h = WebHosts::current();
  for (const QString& prefix : {QString(), QStringLiteral("m."), QStringLiteral("www."), QStringLiteral("music.")})
    if (host == prefix + h.youtube) return true;
  for (const QString& bare : {h.youtubeShort, h.youtubeEmbed, h.netflix})
    if (host == bare || host == QStringLiteral("www.") + bare) return true;
  return host == h.appleTV;
}

const QString trailing = QStringLiteral(".,!;:)]}»。！？、，");

std::optional<QString> text(const Accessibility& ax, const AXElement& element, const char* name) {
  const auto value = attribute(ax, element, QString::fromLatin1(name));
  if (const auto* s = value ? std::get_if<QString>(&*value) : nullptr) return *s;
  return std::nullopt;
}

}  // namespace

namespace HoverVideo {

QList<ScreenAsset::Found> matches(QStringView input) {
  QList<ScreenAsset::Found> out;
  // Longer input is refused whole, not cut.
  if (utf8Size(input) > 2048) return out;
  for (qsizetype from = 0; from < input.size();) {
    const std::optional<RegexMatch> found = links.firstMatch(input, from);
    if (!found) break;
    const RegexMatch& m = *found;
    if (!accepted(m.captured(1))) {
      // A candidate can swallow a real link, as in "other.host/(" followed by a video link. Going
      // on after the candidate's end would miss it.
      from = m.start() + 1;
      continue;
    }
    // Set before the checks below, so that the loop moves on even when the link is dropped.
    from = m.end();
    // Closing punctuation belongs to the sentence: a link followed by ")." loses both characters,
    // and the reported range shrinks with it.
    qsizetype length = m.length();
    while (length > 0 && trailing.contains(input[m.start() + length - 1])) --length;
    const QString link = input.mid(m.start(), length).toString();
    // An ellipsis marks a link shortened for display, whose address is incomplete.
    if (link.contains(u'…')) continue;
    if (const auto clip = HoverClip::from(link)) out.append({m.start(), length, clip->address});
  }
  return out;
}

std::optional<std::pair<QString, AXRange>> target(QStringView text, std::optional<qsizetype> position) {
  const QStringView whole = text.trimmed();
  // With a position, the link must cover it, its end excluded: start 5 and length 10 cover 5 to
  // 14. Without one, the link must be the whole text apart from outer white space.
  for (const ScreenAsset::Found& f : matches(text)) {
    if (position ? (f.start <= *position && *position < f.start + f.length) : text.mid(f.start, f.length) == whole)
      return std::pair{f.value, AXRange{f.start, f.length}};
  }
  return std::nullopt;
}

std::optional<QString> rawURL(const std::optional<AXValue>& value) {
  if (const auto* s = value ? std::get_if<QString>(&*value) : nullptr) return *s;
  return std::nullopt;
}

std::optional<HoverClip> resolve(const std::optional<QString>& link, const QStringList& labels) {
  if (link) {
    if (auto clip = HoverClip::from(*link)) return clip;
    const auto parts = UrlParts::split(*link);
    // A link that is no clip itself may only be the plain https short link, whose target its
    // labels can tell; any other link refuses the labels too.
    if (!parts || parts->scheme != u"https" || parts->host != WebHosts::current().xShort || parts->user ||
        parts->password || parts->port)
      return std::nullopt;
  }
  std::optional<HoverClip> first;
  for (const QString& label : labels) {
    const auto clip = HoverClip::from(label);
    if (!clip) continue;
    // Labels may repeat one clip in different spellings, since canonical addresses are compared.
    // Two different clips give nothing.
    if (!first)
      first = clip;
    else if (clip->address != first->address)
      return std::nullopt;
  }
  return first;
}

std::optional<HoverClip> destination(const Accessibility& ax, const AXElement& element) {
  const std::optional<QString> url = rawURL(attribute(ax, element, QStringLiteral("AXURL")));
  // A readable address settles it without four further reads from the other application.
  if (url)
    if (auto clip = HoverClip::from(*url)) return clip;
  QStringList labels;
  for (const char* name : {"AXTitle", "AXDescription", "AXHelp", "AXValue"})
    if (const auto label = text(ax, element, name)) labels << *label;
  return resolve(url, labels);
}

std::optional<QString> attributedLink(const Accessibility& ax, const AXElement& element, qsizetype position, bool dex) {
  if (position < 0) return std::nullopt;
  // The range is one character long, so the link found is the one at `position`.
  const auto value =
      ax.parameterizedAttribute(element, QStringLiteral("AXAttributedStringForRange"), AXRange{position, 1});
  const auto* attributed = value ? std::get_if<AXAttributedString>(&*value) : nullptr;
  if (!attributed || attributed->string.isEmpty()) return std::nullopt;
  return link(ax, *attributed, dex);
}

std::optional<QString> link(const Accessibility& ax, const AXAttributedString& text, bool dex) {
  if (text.string.isEmpty()) return std::nullopt;
  if (text.link) return text.link;
  if (!text.linkElement) return std::nullopt;
  // The timeout is set on a copy, which leaves the caller's element as it was. It keeps the reads
  // below short when the other application is slow to answer.
  AXElement element = *text.linkElement;
  element.messagingTimeout = Seconds(0.09);
  // Token reading takes the same attributes through a callback; a value that is not a string
  // counts as absent.
  if (dex)
    return DEXInput::destination([&](const QString& name) -> std::optional<QVariant> {
      const auto value = rawURL(attribute(ax, element, name));
      return value ? std::optional<QVariant>(*value) : std::nullopt;
    });
  const auto clip = destination(ax, element);
  return clip ? std::optional(clip->address) : std::nullopt;
}

}  // namespace HoverVideo
