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
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/OfflineHttpClient.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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

  explicit Launch(QStringList args = {}, std::function<void(Controller&)> beforeLaunch = {}) {
    process::testing = false;
    // Most cases look at where the panel ends up; the slides have their own.
    workspace.reducedMotion = true;
    c = std::make_unique<Controller>(AppServices{store, clock, workspace, input, windowing, hotKeys,
                                                 QStringList{"/usr/bin/veltrax"} + args, 4242, &accessibility,
                                                 &scripts, nullptr, &capture, &recognizer, &offline, nullptr});
    c->terminate = [this] { ++quits; };
    c->alert = [this](const QString& message, const QString& information) { alerts << message + " / " + information; };
    if (beforeLaunch) beforeLaunch(*c);
    c->applicationDidFinishLaunching();
    QCoreApplication::processEvents();
  }
  Model& m() { return c->m; }
  bool visible() const { return c->panel->isVisible(); }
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

