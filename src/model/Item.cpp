/*
 * Builds app entries and opens entries of every kind. Opening looks at the tab first, then the
 * window, then the app path, and each branch returns, so one call takes one route.
 */
#include "model/Item.h"

#include "platform/AppFiles.h"
#include "platform/Translation.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QTimer>

Item Item::application(const QString& path, bool running) {
  Item item;
  item.id = path;
  item.title = AppFiles::displayName(path);
  // "Running" is shown as it is in every language.
  item.detail = running ? QStringLiteral("Running") : ::tr(QStringLiteral("Launch app"));
  item.path = path;
  return item;
}

QIcon Item::icon() const {
  return AppFiles::icon(path);
}

void Item::open(const DesktopServices& desktop, std::function<void(const QString&)> failure) const {
  if (tab) {
    tab->focus(desktop.scripts, std::move(failure));
    return;
  }
  if (window) {
    Accessibility* ax = desktop.accessibility;
    // Brings the owning app forward by pid. The result is not checked: the raise below alone
    // decides whether `failure` runs.
    if (desktop.workspace)
      for (const RunningApplication& app : desktop.workspace->runningApplications())
        if (app.pid == window->pid) {
          desktop.workspace->activateApplication(app);
          break;
        }
    if (ax) ax->setAttribute(*window, QStringLiteral("AXMinimized"), false);
    if (!ax || !ax->performAction(*window, QStringLiteral("AXRaise")))
      failure(::tr(QStringLiteral("Couldn’t raise this window.")));
    return;
  }
  Workspace* workspace = desktop.workspace;
  if (workspace) {
    for (const RunningApplication& app : workspace->runningApplications())
      if (app.bundlePath == path) {
        // A running app that refuses activation still gets the open request below.
        if (workspace->activateApplication(app)) return;
        break;
      }
    workspace->open(path, [failure](bool started) {
      if (!started) failure(::tr(QStringLiteral("Couldn’t open this app.")));
    });
    return;
  }
  // Without a workspace the failure is posted to the event loop, so the callback runs after this
  // call has returned, on the lambda's own copy.
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [failure] { failure(::tr(QStringLiteral("Couldn’t open this app."))); });
}
