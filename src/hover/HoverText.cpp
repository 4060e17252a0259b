/*
 * Finds the token or video link under the pointer by questioning the accessibility tree in stages,
 * where the first stage that gets an answer ends the search. `read` climbs from the element at the
 * pointer through its ancestors and stops with `blocked` at an excluded one. It then tries the
 * address of a link, the link attribute at the character under the pointer, and last the plain
 * text around that character. A text match counts only when its rectangle on screen holds the
 * pointer, which `bounds` and `holds` decide.
 */
#include "hover/HoverText.h"

#include "model/DEXInput.h"
#include "model/HoverVideo.h"
#include "model/Index.h"
#include "platform/ScreenSpace.h"
#include "platform/SecureInput.h"
#include "platform/Text.h"

namespace {

// Checked after the link stage: a button is absent here, so it can still answer through its AXURL
// but is otherwise blocked.
const QStringList readableRoles{"AXStaticText", "AXLink",       "AXHeading", "AXCell",   "AXGroup",   "AXWebArea",
                                "AXImage",      "AXScrollArea", "AXUnknown", "AXWindow", "AXDocument"};
// A readable role outside this list, such as AXGroup, yields `unavailable` instead of having its
// text read.
const QStringList textRoles{"AXStaticText", "AXLink", "AXHeading", "AXCell"};
const QStringList urlRoles{"AXStaticText", "AXButton", "AXImage"};

constexpr Seconds timeout{0.09};
// Counts the hit element itself, so at most six ancestors are examined.
constexpr int ancestorLevels = 7;
constexpr qsizetype maxPosition = 999'999;

std::optional<QString> string(const Accessibility& ax, const AXElement& e, const char* name) {
  const auto v = attribute(ax, e, QString::fromLatin1(name));
  if (const auto* s = v ? std::get_if<QString>(&*v) : nullptr) return *s;
  return std::nullopt;
}
bool flag(const Accessibility& ax, const AXElement& e, const char* name) {
  const auto v = attribute(ax, e, QString::fromLatin1(name));
  const auto* b = v ? std::get_if<bool>(&*v) : nullptr;
  return b && *b;
}

// The range's rectangle in the global screen space.
std::optional<QRectF> bounds(const Accessibility& ax, const AXElement& e, AXRange range, double height) {
  // An application may give no rectangle for a range, or an empty one. The whole element's frame
  // then stands in, but only up to 800 by 58: a 600 by 20 label passes, a 600 by 300 paragraph
  // does not, since its frame would not tell where the text is.
  const auto v = HoverText::parameter(ax, e, QStringLiteral("AXBoundsForRange"), range);
  if (const auto* r = v ? std::get_if<QRectF>(&*v) : nullptr; r && !r->isEmpty()) return ScreenSpace::flip(*r, height);
  const auto position = attribute(ax, e, QStringLiteral("AXPosition"));
  const auto size = attribute(ax, e, QStringLiteral("AXSize"));
  const auto* p = position ? std::get_if<QPointF>(&*position) : nullptr;
  const auto* s = size ? std::get_if<QSizeF>(&*size) : nullptr;
  if (p && s && s->width() <= 800 && s->height() <= 58) return ScreenSpace::flip(QRectF(*p, *s), height);
  return std::nullopt;
}

bool holds(const QRectF& r, QPointF at) {
  return ScreenSpace::contains(r.adjusted(-3, -3, 3, 3), at);
}

QRectF fallback(QPointF at) {
  return QRectF(at.x() - 10, at.y() - 8, 20, 16);
}

// The rectangle of a link element's first character when it is usable, else the fallback.
QRectF linkRect(const Accessibility& ax, const AXElement& e, double height, QPointF at, bool limited) {
  const auto r = bounds(ax, e, AXRange{0, 0}, height);
  // `limited` is set for tokens only; a video link's rectangle has no upper size here.
  if (r && r->width() > 1 && r->height() > 1 && (!limited || (r->width() <= 760 && r->height() <= 60)) && holds(*r, at))
    return *r;
  return fallback(at);
}

}  // namespace

namespace HoverText {

std::optional<std::pair<QString, AXRange>> token(QStringView text, std::optional<qsizetype> position) {
  const QList<ScreenAsset::Found> found = ScreenAsset::values(text);
  if (position) {
    // The end is exclusive: a token at 10 with length 5 covers positions 10 to 14.
    for (const ScreenAsset::Found& f : found)
      if (f.start <= *position && *position < f.start + f.length) return std::pair{f.value, AXRange{f.start, f.length}};
    return std::nullopt;
  }
  if (found.size() == 1 && text.mid(found[0].start, found[0].length) == text.trimmed())
    return std::pair{found[0].value, AXRange{found[0].start, found[0].length}};
  return std::nullopt;
}

HoverRead read(const Accessibility& ax, QPointF at, double primaryHeight, qint64 process, bool dex, bool video) {
  if (!ax.isProcessTrusted() || secureEventInput()) return HoverRead::blocked();
  // Accessibility counts y downwards, so only this query point is flipped; `at` stays y up for
  // comparison with the flipped rectangles.
  const QPointF position = ScreenSpace::flip(at, primaryHeight);
  std::optional<AXElement> found = ax.elementAtPosition(process, position);
  if (!found || found->pid != process) return HoverRead::blocked();
  AXElement element = *found;
  element.messagingTimeout = timeout;
  const std::optional<QString> role = string(ax, element, "AXRole");
  if (!role) return HoverRead::blocked();

  std::optional<AXElement> link;
  AXElement level = element;
  for (int i = 0; i < ancestorLevels; ++i) {
    const std::optional<QString> r = string(ax, level, "AXRole");
    // An ancestor without a readable role blocks the read, because the chain can no longer be
    // checked for excluded places.
    if (!r) return HoverRead::blocked();
    const QString subrole = string(ax, level, "AXSubrole").value_or(QString());
    if (excluded(*r, subrole, flag(ax, level, "AXEditable"), flag(ax, level, "AXProtectedContent")))
      return HoverRead::blocked();
    // Keeps the nearest link and climbs on, since an excluded element above it must still block
    // the read.
    if ((dex || video) && *r == u"AXLink" && !link) link = level;
    if (*r == u"AXWindow" || *r == u"AXWebArea") break;
    const auto parent = attribute(ax, level, QStringLiteral("AXParent"));
    const auto* up = parent ? std::get_if<AXElement>(&*parent) : nullptr;
    if (!up) break;
    level = *up;
  }

  const bool urlRole = urlRoles.contains(*role);
  // An element outside any link stands in as one only if its own address parses as a clip. The
  // token stage below then starts from it too.
  if (video && !link && urlRole) {
    const auto url = HoverVideo::rawURL(attribute(ax, element, QStringLiteral("AXURL")));
    if (url && HoverClip::from(*url)) link = element;
  }
  if (dex) {
    std::optional<AXElement> candidate = link;
    if (!candidate && urlRole && attribute(ax, element, QStringLiteral("AXURL"))) candidate = element;
    if (candidate) {
      const auto token = DEXInput::destination([&](const QString& name) -> std::optional<QVariant> {
        const auto value = HoverVideo::rawURL(attribute(ax, *candidate, name));
        return value ? std::optional<QVariant>(*value) : std::nullopt;
      });
      if (token) return HoverRead::hit({*token, linkRect(ax, *candidate, primaryHeight, at, true)});
    }
  }
  if (video && link)
    if (const auto clip = HoverVideo::destination(ax, *link))
      return HoverRead::hit({clip->address, linkRect(ax, *link, primaryHeight, at, false)});

  // The role lists are applied only now, so that links on elements with other roles have had their
  // chance.
  if (!readableRoles.contains(*role)) return HoverRead::blocked();
  if (!textRoles.contains(*role)) return HoverRead::unavailable();

  // Stays empty when the application cannot map the point to a character or reports one outside 0
  // to 999,999.
  std::optional<qsizetype> pos;
  if (const auto range = parameter(ax, element, QStringLiteral("AXRangeForPosition"), position))
    if (const auto* r = std::get_if<AXRange>(&*range); r && r->location >= 0 && r->location <= maxPosition)
      pos = r->location;
  if (pos && video)
    if (const auto l = HoverVideo::attributedLink(ax, element, *pos))
      if (const auto clip = HoverClip::from(*l)) return HoverRead::hit({clip->address, fallback(at)});
  if (pos && dex)
    if (const auto l = HoverVideo::attributedLink(ax, element, *pos, true))
      if (const auto input = DEXInput::parse(*l))
        if (const auto* t = std::get_if<DEXInput::Token>(&input->value))
          return HoverRead::hit({t->value, fallback(at)});

  std::optional<QString> text;
  qsizetype windowStart = 0;
  if (pos) {
    const auto count = attribute(ax, element, QStringLiteral("AXNumberOfCharacters"));
    if (const auto* n = count ? std::get_if<qint64>(&*count) : nullptr; n && *pos < *n) {
      // Reads a window around the pointer, not the whole text. For position 500 in a long text
      // with `video` off, `start` is 410 and `length` 181, which covers 410 to 590; `video` widens
      // the reach to 300 on each side.
      const qsizetype h = video ? 300 : 90;
      const qsizetype start = std::max<qsizetype>(*pos - h, 0);
      const qsizetype length = std::min<qsizetype>(*n - start, 2 * h + 1);
      const auto read = parameter(ax, element, QStringLiteral("AXStringForRange"), AXRange{start, length});
      if (const auto* s = read ? std::get_if<QString>(&*read) : nullptr) {
        text = *s;
        windowStart = start;
      }
    }
  }
  // The whole value or title is used from its beginning, so `windowStart` is still 0 here.
  if (!text) {
    text = string(ax, element, "AXValue");
    if (!text) text = string(ax, element, "AXTitle");
  }
  if (!text || text->isEmpty() || utf8Size(*text) > 2048) return HoverRead::unavailable();

  // Makes the position relative to the text that was read: 500 in a window starting at 410 becomes
  // 90.
  const std::optional<qsizetype> offset = pos ? std::optional(*pos - windowStart) : std::nullopt;
  std::optional<std::pair<QString, AXRange>> answer;
  if (video) answer = HoverVideo::target(*text, offset);
  if (!answer && dex) answer = token(*text, offset);
  if (answer) {
    // Back to the element's own numbering, which `bounds` needs: a match at 80 in that window lies
    // at 490.
    const AXRange range{answer->second.location + windowStart, answer->second.length};
    const auto r = bounds(ax, element, range, primaryHeight);
    if (r && !r->isEmpty() && r->height() <= 64 && r->width() <= 1100 && holds(*r, at))
      return HoverRead::hit({answer->first, *r});
    // Something was found, but its place could not be confirmed, so the answer is not `empty`.
    return HoverRead::unavailable();
  }
  // With a known position a miss is certain. Without one, any match in the text leaves open
  // whether the pointer is on it.
  if (offset) return HoverRead::empty();
  const bool any = (dex && !ScreenAsset::values(*text).isEmpty()) || (video && !HoverVideo::matches(*text).isEmpty());
  return any ? HoverRead::unavailable() : HoverRead::empty();
}

}  // namespace HoverText
