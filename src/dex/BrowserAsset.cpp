#include "dex/BrowserAsset.h"

#include "model/DEXValue.h"
#include "platform/Text.h"

std::optional<QString> browserAsset(const QString& url) {
  if (utf8Size(url) >= 90 || url.contains(u'%')) return std::nullopt;
  static const QString ticker = QStringLiteral("veltrax://dex/ticker/"), token = QStringLiteral("veltrax://dex/token/");
  if (url.startsWith(ticker)) {
    const QString rest = url.mid(ticker.size());
    const auto v = dexValue(u'$' + rest);
    if (v && *v == rest.toUpper()) return u'$' + *v;
    return std::nullopt;
  }
  if (url.startsWith(token)) {
    const QString rest = url.mid(token.size());
    if (utf8Size(rest) == 42 && rest.startsWith(u"0x") && dexValue(rest) == rest) return rest;
  }
  return std::nullopt;
}
