#pragma once
// The two market-data APIs, each a setting that the DEX page and the scanner both read:
// DEX Screener ("dexScreenerAPIHost") and GeckoTerminal ("geckoTerminalAPIHost").

#include "platform/SettingsStore.h"

#include <QUrl>

struct MarketHosts {
  QUrl dexScreener = QUrl(QStringLiteral("https://api.dexscreener.com"));
  QUrl geckoTerminal = QUrl(QStringLiteral("https://api.geckoterminal.com"));

  // The stored base addresses; a missing one, or one that is not an http or https address with a
  // host, keeps its default.
  static MarketHosts from(const SettingsStore& store);
};
