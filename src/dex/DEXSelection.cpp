/*
 * Reads free text as at most one lookup input, trying the strictest reading first: refusals, then
 * the whole text as a token value or a handle, then a scan for an address inside it.
 */
#include "dex/DEXSelection.h"

#include "dex/DEXValue.h"

namespace {

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'); }
bool isWord(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

std::optional<DEXInput> dexInputSelection(const QString& text) {
  if (text.toUtf8().size() > 12000) return std::nullopt;
  const QString lower = text.toLower();
  for (const char* secret : {"seed phrase", "mnemonic", "recovery phrase", "private key"})
    if (lower.contains(QLatin1String(secret))) return std::nullopt;
  const QString trimmed = text.trimmed();
  // A ticker gets its "$" back, while an address passes unchanged.
  if (const std::optional<QString> value = dexValue(trimmed))
    return DEXInput::token(value->startsWith(QLatin1String("0x")) ? *value : u'$' + *value);
  // The length includes the "@", so a handle has 1 to 15 characters.
  if (trimmed.size() >= 2 && trimmed.size() <= 16 && trimmed.startsWith(u'@') &&
      std::all_of(trimmed.begin() + 1, trimmed.end(), [](QChar c) { return c.isDigit() || (c.unicode() < 128 && isWord(c)); }))
    return DEXInput::profile(trimmed.mid(1));
  // The first address standing on its own in the text.
  for (qsizetype i = 0; i + 42 <= text.size(); ++i) {
    if (text[i] != u'0' || text[i + 1] != u'x' || (i > 0 && isWord(text[i - 1]))) continue;
    const QString candidate = text.mid(i, 42);
    if (!std::all_of(candidate.begin() + 2, candidate.end(), isHex)) continue;
    // Refuses longer hex runs: a transaction hash, "0x" and 64 digits, goes on after its 42nd
    // character.
    if (i + 42 < text.size() && isWord(text[i + 42])) continue;
    return DEXInput::token(candidate);
  }
  return std::nullopt;
}
