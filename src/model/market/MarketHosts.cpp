/*
 * Builds the base addresses of both market services from the settings, with a default-constructed
 * MarketHosts supplying the fallbacks.
 */
#include "model/market/MarketHosts.h"

#include "platform/ServiceHosts.h"

MarketHosts MarketHosts::from(const SettingsStore& store) {
  const MarketHosts defaults;
  return {ServiceHosts::baseURL(store, QStringLiteral("dexScreenerAPIHost"), defaults.dexScreener),
          ServiceHosts::baseURL(store, QStringLiteral("geckoTerminalAPIHost"), defaults.geckoTerminal)};
}
