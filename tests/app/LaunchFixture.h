#pragma once
// A launched controller on doubles: fake clock, workspace, pointer, windows and hot keys.

#include "app/Controller.h"
#include "app/Panel.h"
#include "platform/Process.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeScreenCapture.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/OfflineHttpClient.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// The controller's own parts, which its tests read and script.
struct ControllerProbe {
  Controller& c;
  Model& model() { return c.m; }
  Panel& panel() { return *c.panel; }
  AppServices& services() { return c.services; }
  bool deckBuilt() { return !c.host.isNull(); }
  SideMovie& movie() { return c.movie; }
  DEXDropEdge& dragEdge() { return c.dragEdge; }
  XContractPanel& xPanel() { return c.xPanel; }
  VediziVIV& lens() { return c.lens; }
  const EdgeRule& edgeRule() { return c.edgeRule; }
  const PanelMotion& motion() { return c.motion; }
  const GlobalKeys& globalKeys() { return c.globalKeys; }
  const std::unique_ptr<LocalPort>& chromePort() { return c.chromePort; }
  const std::optional<RunningApplication>& lastExternal() { return c.lastExternal; }
  QRect placed() { return c.placed; }
  // What a URL or a selection handed over before the launch left for it.
  std::optional<QString>& stagedAsset() { return c.stagedAsset; }
  bool& scannerPage() { return c.scannerPage; }
};

struct Launch {
  QTemporaryDir config;
  ScopedEnv noManifest{"XDG_CONFIG_HOME", config.path().toUtf8()};
  // Ports of their own: tests run side by side.
  QTemporaryDir runtime;
  ScopedEnv ports{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
  MemorySettingsStore store;
  FakeClock clock;
  FakeWorkspace workspace;
  FakeInputMonitor input;
  FakeWindowing windowing;
  FakeHotKeys hotKeys;
  FakeAccessibility accessibility;
  FakeScreenCapture capture;
  FakeTextRecognizer recognizer;
  FakeScriptRunner scripts;
  OfflineHttpClient offline;
  std::unique_ptr<Controller> c;
  int quits = 0;
  QStringList alerts;

  // `beforeLaunch` sets the doubles and the controller up between its making and its launch.
  explicit Launch(QStringList args = {}, std::function<void(Launch&)> beforeLaunch = {}) {
    process::testing = false;
    // Most cases look at where the panel ends up; the slides have their own.
    workspace.reducedMotion = true;
    auto alert = [this](const QString& message, const QString& information) {
      alerts << message + " / " + information;
    };
    c = std::make_unique<Controller>(AppServices{
        store, clock, workspace, input, windowing, hotKeys, QStringList{"/usr/bin/veltrax"} + args, 4242,
        &accessibility, &scripts, nullptr, &capture, &recognizer, &offline, [this] { ++quits; }, alert, nullptr});
    if (beforeLaunch) beforeLaunch(*this);
    c->applicationDidFinishLaunching();
    QCoreApplication::processEvents();
  }
  ControllerProbe parts() { return {*c}; }
  Model& m() { return parts().model(); }
  Panel& panel() { return parts().panel(); }
  bool visible() { return panel().isVisible(); }
  // Runs the timer ticks of `seconds`, in steps, with the event loop turning in between.
  void run(double seconds) {
    using namespace std::chrono;
    const Date end = clock.now() + round<Date::duration>(duration<double>(seconds));
    while (clock.now() < end) {
      clock.advance(std::min<Date::duration>(milliseconds(5), end - clock.now()));
      QCoreApplication::processEvents();
    }
  }
};
