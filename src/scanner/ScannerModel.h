#pragma once
// The X scanner's state. So far the fields the panel reads and the calls that stop or seed a
// scan; the scan flow itself comes with the scanner.

#include "platform/Observable.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <memory>

class HttpClient;

class ScannerModel final : public ObservableObject {
  Q_OBJECT
public:
  // Without a transport the scanner sends through the shared redirect-refusing client.
  ScannerModel(SettingsStore& store, bool testing, std::shared_ptr<HttpClient> transport = nullptr);

  Published<QString> handle{this, {}};
  Published<bool> setup{this, false};
  Published<bool> automationDenied{this, false};
  Published<bool> moreExamples{this, false};
  Published<std::optional<QString>> mentionSymbol{this, std::nullopt};
  Published<QString> input{this, {}};

  bool automaticReports = false;
  bool connectingBrowser = false;
  bool freeX = false;
  bool showingSample = false;

  // Settings read at creation.
  bool zodivAEdge = false;
  bool dorEREdEnabled = false;
  bool fxPublicX = false;
  bool scanVisibleX = false;

  void stop();
  void submitReview(const QString& text);
  void example();

  int stops = 0;  // until the scan flow exists, the only trace a stop leaves

private:
  std::shared_ptr<HttpClient> transport;
};
