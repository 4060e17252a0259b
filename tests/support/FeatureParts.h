#pragma once
// The feature objects a model owns, made for the tests of the layers below the features, which
// name no feature: the scanner's state and the DEX page's market data and look-up state. The app
// makes them at launch; here they come without their types.

#include <memory>

class Clock;
class DEXLookup;
class HttpClient;
class Market;
class ScannerModel;
class SettingsStore;

// A scanner on `store`, in the test mode when `test` is set.
std::shared_ptr<ScannerModel> testScanner(SettingsStore& store, bool test);
// Market data with its defaults; nothing asks it for a quote.
std::shared_ptr<Market> idleMarket();
// Market data on `network` and `clock` that reads no quote, its host a port nobody serves.
std::shared_ptr<Market> offlineMarket(HttpClient& network, Clock& clock);
// The DEX page's look-up state on the app's shared client.
std::shared_ptr<DEXLookup> idleLookup();
