// URLs of the app's own scheme, the Services entry and the browser bridge switch, and the
// activations of other apps that feed the recents.
#include "app/Controller.h"
#include "app/Instance.h"
#include "dex/BrowserAsset.h"
#include "dex/DEXFlow.h"
#include "dex/VedezeRUR.h"
#include "platform/Browsers.h"
#include "platform/LocalPort.h"
#include "platform/Process.h"
#include "platform/ServicePasteboard.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

#include <QMessageBox>

void Controller::registerServices() {
  servicesRegistered = true;
}

void Controller::openURLs(const QStringList& urls) {
  if (urls.size() != 1) return;
  // The text as received: a normalised form could turn a refused URL into an accepted one.
  const QString& url = urls.front();
  if (url == QLatin1String("veltrax://scanner")) {
    if (!panel)
      scannerPage = true;
    else
      show(Page::scanner);
    return;
  }
  const std::optional<QString> value = browserAsset(url);
  if (!value) return;
  if (!panel)
    stagedAsset = *value;
  else
    presentAsset(*value);
}

std::optional<QString> Controller::openInVeltrax(const ServicePasteboard& pasteboard) {
  const QString failure = ::tr(QStringLiteral("Token format"));
  // Only what the user selected for the request is read, never the clipboard.
  if (!servicesRegistered || pasteboard.name == ServicePasteboard::general || !pasteboard.string) return failure;
  const std::optional<DEXInput> input = DEXInput::selection(*pasteboard.string);
  if (!input) return failure;
  if (auto* profile = std::get_if<DEXInput::Profile>(&input->value)) {
    m.scanner->submitReview(u'@' + profile->handle);
    show(Page::scanner);
  } else {
    ::acceptDEX(m, input, false);
    show(Page::dex);
  }
  return std::nullopt;
}

void Controller::presentAsset(const QString& value) {
  previewAsset(m, value);
  show(Page::dex, {.passive = true});
}

void Controller::connectChrome() {
  if (chromePort) return;
  QPointer<Controller> weak(this);
  chromePort = VedezeRUR::listen([weak] { return weak && weak->chromePort; },
                                 [weak](const QString& value) {
                                   if (weak) weak->openSelectedAsset(value);
                                 },
                                 [weak](const YouTubeClip& clip) {
                                   if (weak) weak->openMovie(clip);
                                 });
}

void Controller::toggleChrome() {
  std::optional<QString> error;
  if (VedezeRUR::connected()) {
    error = VedezeRUR::toggle();
    if (!error) {
      chromePort.reset();
      return;
    }
  } else {
    connectChrome();
    if (!chromePort)
      error = ::tr(QStringLiteral("The browser bridge could not open its local port."));
    else if (!(error = VedezeRUR::toggle()))
      return;
  }
  // The port is open only while the manifest is in place.
  if (!VedezeRUR::connected()) chromePort.reset();
  services.alert(Browsers::chromeLabel() + QStringLiteral(" · DEX"), *error);
}

void Controller::activated(const RunningApplication& app) {
  // The lens and the contract pill read the front application: a resting edge tick looks again.
  startEdgeTimer();
  // Our own windows, docks and desktops, and programs without a desktop entry are no apps of the
  // Switch list.
  if (app.pid == services.ownPID || !app.regular || app.bundlePath.isEmpty()) return;
  lastExternal = app;
  if (!process::testing) m.rememberRecent(app.bundlePath);
}
