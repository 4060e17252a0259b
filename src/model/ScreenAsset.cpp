/*
 * Finds tickers and addresses in a text by pattern, with guards that drop addresses but never
 * tickers, and places the capture strip around a point.
 */
#include "model/ScreenAsset.h"

#include "model/DEXValue.h"
#include "platform/Regex.h"
#include "platform/Text.h"

#include <cmath>

namespace {

// The lookarounds refuse a longer run whole instead of cutting it short: 41 hex digits after "0x",
// or 17 symbol characters after "$", match nothing.
const Regex candidate(uR"re((?<![\p{L}\p{N}_$])(?:0x[0-9A-Fa-f]{40}|\$[a-zA-Z0-9_]{1,16})(?![\p{L}\p{N}_]))re");
const Regex moreHex(uR"re(^[\s\u200B]*[A-Fa-f0-9]{3,})re");
const Regex longHash(uR"re(0x[a-fA-F0-9]{64})re");
const Regex spaces(uR"re(\s+)re");

}  // namespace

bool ScreenAsset::holdsLongHash(QStringView text) {
  const std::optional<QString> joined = spaces.replaceAll(text, u"");
  // A guard that cannot run keeps every address out.
  return !joined || denies(longHash.contains(*joined));
}

QList<ScreenAsset::Found> ScreenAsset::values(QStringView text) {
  QList<Found> out;
  if (utf8Size(text) > 2048) return out;
  std::optional<bool> hash;  // tested once, for the first address
  for (const RegexMatch& m : candidate.allMatches(text)) {
    const QString found = m.captured();
    const std::optional<QString> v = dexValue(found);
    if (!v) continue;
    if (found.startsWith(u'$')) {
      out.append({m.start(), m.length(), u'$' + *v});
      continue;
    }
    if (denies(moreHex.contains(text.mid(m.end())))) continue;
    if (!hash) {
      hash = holdsLongHash(text);
    }
    // Skips rather than returns, since tickers later in the text still count.
    if (*hash) continue;
    out.append({m.start(), m.length(), *v});
  }
  return out;
}

QRectF ScreenAsset::crop(QPointF around, QRectF in) {
  const double w = std::min(in.width(), 1160.0);
  const double h = std::min(in.height(), 126.0);
  double x = std::floor(around.x() - w / 2);
  // As w is at most the area's width, both clamps can hold: in an area from 0 to 1920, a point at
  // 1900 gives 1320, then 760.
  x = std::max(x, in.left());
  x = std::min(x, in.right() - w);
  double y = std::floor(around.y() - h / 2);
  y = std::max(y, in.top());
  y = std::min(y, in.bottom() - h);
  return QRectF(x, y, w, h);
}
