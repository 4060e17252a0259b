/*
 * Accepts a URL only when its whole remainder is the value dexValue() reads from it, so trailing
 * text cannot ride along with a valid token.
 */
#include "dex/BrowserAsset.h"

#include "model/DEXValue.h"

std::optional<QString> browserAsset(const QString& url) {
  if (url.toUtf8().size() >= 90 || url.contains(u'%')) return std::nullopt;
  static const QString ticker = QStringLiteral("veltrax://dex/ticker/");
  static const QString token = QStringLiteral("veltrax://dex/token/");
  if (url.startsWith(ticker)) {
    const QString rest = url.mid(ticker.size());
    const std::optional<QString> value = dexValue(u'$' + rest);
    // The value comes back without its "$", which is put back here.
    if (value && *value == rest.toUpper()) return u'$' + *value;
    return std::nullopt;
  }
  if (url.startsWith(token)) {
    const QString rest = url.mid(token.size());
    // 42 is "0x" plus 40 more characters.
    if (rest.toUtf8().size() == 42 && rest.startsWith(QLatin1String("0x")) && dexValue(rest) == rest) return rest;
  }
  return std::nullopt;
}
