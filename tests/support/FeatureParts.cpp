/*
 * Defines the factories in the one place that sees the full feature types, so callers need only
 * the forward declarations.
 */
#include "support/FeatureParts.h"

#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "scanner/ScannerModel.h"

std::shared_ptr<ScannerModel> testScanner(SettingsStore& store, bool test) {
  return std::make_shared<ScannerModel>(store, test);
}

std::shared_ptr<Market> idleMarket() {
  return std::make_shared<Market>();
}

// The quote reader finishes with no value and awaits nothing; `network` and `clock` are handed
// over by address.
std::shared_ptr<Market> offlineMarket(HttpClient& network, Clock& clock) {
  return std::make_shared<Market>(
      MarketParts{&network, &clock, QUrl("http://127.0.0.1:9"),
                  [](QString, CancelToken) -> QCoro::Task<std::optional<DEXQuote>> { co_return std::nullopt; }});
}

std::shared_ptr<DEXLookup> idleLookup() {
  return std::make_shared<DEXLookup>();
}
