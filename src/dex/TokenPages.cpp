/*
 * Builds a token's page addresses on two other sites, giving none for text that doesn't pass as an
 * address.
 */
#include "dex/TokenPages.h"

#include "model/DEXInput.h"
#include "model/DEXValue.h"
#include "model/WebHosts.h"
#include "platform/Text.h"

std::optional<QUrl> fomoAddress(const QString& text) {
  const auto v = dexValue(text);
  if (!v || v->size() != 42 || !v->startsWith(u"0x")) return std::nullopt;
  return QUrl(QStringLiteral("https://") + WebHosts::current().fomo + QStringLiteral("/tokens/robinhood/") +
              v->toLower());
}

std::optional<QUrl> insightXAddress(const QString& text) {
  // Tests the raw text, prefix and 42 bytes, before parsing, whereas the function above measures
  // the parsed value.
  if (!text.startsWith(u"0x") || utf8Size(text) != 42) return std::nullopt;
  const auto v = DEXInput::tokenValue(text);
  if (!v) return std::nullopt;
  return QUrl(QStringLiteral("https://") + WebHosts::current().insightX + QStringLiteral("/atlas/robinhood/") +
              v->toLower());
}
