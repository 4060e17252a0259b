// The contract addresses one piece of post text names, each with the ticker written before it.
// The cheap tests come first: most post text holds no "0x" and never reaches a pattern.
#include "platform/Text.h"
#include "xpage/XContracts.h"

namespace {

// Counted in UTF-8 bytes. A longer text gives no mentions at all, not those of its first part.
constexpr qsizetype longestText = 16384;
// Graphemes of context kept on each side of an address, so the checks below never run over the
// whole text.
constexpr qsizetype before = 100;
constexpr qsizetype after = 48;

// The looks to each side demand exactly 40 digits: with a 41st, the next character is a digit and
// nothing matches.
const Regex kAddress(QStringLiteral("(?<![\\p{L}\\p{N}_])0[xX][A-Fa-f0-9]{40}(?![\\p{L}\\p{N}_])"));
// Anchored at the end, so the ticker must stand right before the address with at most one
// separator: "$ABC: 0x…" matches, "$ABC is 0x…" does not.
const Regex kTicker(QStringLiteral("(?<![\\p{L}\\p{N}_$])(\\$[A-Za-z0-9_]{1,16})\\s*(?:[(:（\\[]|[·-])?\\s*$"));
const Regex kSeedWords(
    QStringLiteral("(?i)\\b(?:seed|mnemonic|recovery phrase|private\\s*key|секретный ключ|сид-фраза)\\b"));
const Regex kLongHex(QStringLiteral("(?i)0x[0-9a-f]{64}"));
const Regex kHexTail(QStringLiteral("^[\\s\\u200b\\u200d]+[0-9a-fA-F]{6,}"));

bool zeroWidth(QChar c) {
  return c == QChar(0x200B) || c == QChar(0x200D);
}

// The run of non-space characters at the end of `text`.
QStringView lastWord(QStringView text) {
  qsizetype start = text.size();
  while (start > 0 && !text[start - 1].isSpace()) --start;
  return text.mid(start);
}

}  // namespace

namespace XContracts {

const Regex& expression() {
  return kAddress;
}
const Regex& ticker() {
  return kTicker;
}

QList<DEXInput::Mention> items(const QString& in, const std::function<bool(AXRange)>& visible) {
  QList<DEXInput::Mention> out;
  if (utf8Size(in) > longestText) return out;
  if (!in.contains(QStringLiteral("0x")) && !in.contains(QStringLiteral("0X"))) return out;
  if (denies(kSeedWords.contains(in))) return out;
  // Spaces and zero-width characters are dropped first, so a 64-digit value broken over two lines
  // is still found. One such value discards the whole text.
  QString compact;
  compact.reserve(in.size());
  for (QChar c : in)
    if (!c.isSpace() && !zeroWidth(c)) compact += c;
  if (denies(kLongHex.contains(compact))) return out;
  for (const RegexMatch& match : kAddress.allMatches(in)) {
    const AXRange range{match.start(), match.length()};
    if (!visible(range)) continue;
    const std::optional<QString> address = DEXInput::tokenValue(QStringLiteral("0x") + in.mid(match.start() + 2, 40));
    if (!address) continue;
    const QString head = lastGraphemes(in.left(match.start()), before);
    // The word touching the address shows whether it is part of a link or query, as in
    // "?token=0x…".
    const QStringView word = lastWord(head);
    if (word.contains(u'/') || word.contains(u'=') || word.contains(u'?')) continue;
    const QString tail = truncateGraphemes(in.mid(match.end()), after);
    // Six or more hex digits after a gap suggest a longer value that was wrapped, not an address.
    if (allows(kHexTail.contains(tail))) continue;
    QString label = QStringLiteral("CA");
    if (const std::optional<RegexMatch> t = kTicker.firstMatch(head))
      if (const std::optional<QString> value = DEXInput::tokenValue(t->captured(1))) label = *value;
    out.append({*address, label});
    // Repeated addresses are kept here and count toward the limit; the scan removes them.
    if (out.size() == mostItems) break;
  }
  return out;
}

}  // namespace XContracts
