#include "model/DEXValue.h"

#include <algorithm>

namespace {

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}
bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
bool isSymbolChar(QChar c) {
  const char16_t u = c.unicode();
  return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == '_';
}

}  // namespace

// Both forms are plain ASCII between absolute anchors, so they are checked directly rather than
// through the regular-expression engine; the result is the same.
std::optional<QString> dexValue(const QString& text) {
  // A UTF-16 unit is at least one UTF-8 byte: a long text is refused before it is converted.
  if (text.size() > 128 || text.toUtf8().size() > 128) return std::nullopt;
  // QString's white space is Unicode's White_Space set, line breaks included.
  const QString t = text.trimmed();

  if (t.size() == 42 && t.startsWith(u"0x") && std::all_of(t.begin() + 2, t.end(), isHexDigit)) return t;

  if (t.size() >= 2 && t.size() <= 17 && t.front() == u'$') {
    const QStringView symbol = QStringView(t).mid(1);
    if (std::all_of(symbol.begin(), symbol.end(), isSymbolChar) &&
        std::any_of(symbol.begin(), symbol.end(), isAsciiLetter))
      return symbol.toString().toUpper();
  }
  return std::nullopt;
}
