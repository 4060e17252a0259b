// URLs of the app's own scheme, the Services entry and the browser bridge switch. The scheme
// and the entry come with their handlers; the bridge listens once its manifest is in place.
#include "app/Controller.h"
#include "dex/DEXFlow.h"
#include "dex/VedezeRUR.h"
#include "platform/LocalPort.h"
#include "platform/Process.h"

void Controller::registerServices() {}

void Controller::presentAsset(const QString& value) {
  previewAsset(m, value);
  show(Page::dex, false, true);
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

void Controller::activated(const RunningApplication& app) {
  if (app.pid != services.ownPID) lastExternal = app;
  if (!process::testing && app.regular && app.pid != services.ownPID && !app.bundlePath.isEmpty())
    m.rememberRecent(app.bundlePath);
}
