#include "model/ScreenAsset.h"

#include "model/DEXValue.h"
#include "platform/Regex.h"
#include "platform/Text.h"

namespace {

const Regex candidate(uR"re((?<![\p{L}\p{N}_$])(?:0x[0-9A-Fa-f]{40}|\$[a-zA-Z0-9_]{1,16})(?![\p{L}\p{N}_]))re");
const Regex moreHex(uR"re(^[\s\u200B]*[A-Fa-f0-9]{3,})re");
const Regex longHash(uR"re(0x[a-fA-F0-9]{64})re");
const Regex spaces(uR"re([\s\u200B]+)re");

}  // namespace

QList<ScreenAsset> ScreenAsset::values(QStringView text) {
  QList<ScreenAsset> out;
  if (utf8Size(text) > 2048) return out;
  const std::optional<QString> joined = spaces.replaceAll(text, u"");
  // A guard that cannot run keeps every address out.
  const bool hash = !joined || denies(longHash.contains(*joined));
  for (const RegexMatch& m : candidate.allMatches(text)) {
    const QString found = m.captured();
    const std::optional<QString> v = dexValue(found);
    if (!v) continue;
    if (found.startsWith(u'$')) {
      out.append({u'$' + *v, m.start(), m.length()});
      continue;
    }
    if (hash || denies(moreHex.contains(text.mid(m.end())))) continue;
    out.append({*v, m.start(), m.length()});
  }
  return out;
}
