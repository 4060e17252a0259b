#pragma once
// A model over doubles of the settings store, the clock, the desktop and the app, for the model's
// tests.

#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeIdleTime.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/FeatureParts.h"
#include "support/OfflineHttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

struct ModelFixture {
  static constexpr qint64 ownPID = 4242;

  MemorySettingsStore store;
  FakeClock clock;
  FakeWorkspace workspace;
  FakeAccessibility accessibility;
  FakeScriptRunner scripts;
  FakeIdleTime idle;
  FakeAppActions app;
  // The market data's network: none, and no quotes.
  OfflineHttpClient offline;
  QTemporaryDir dir;
  // The overview's sources, set before make: by default no calendars, battery or player.
  std::shared_ptr<EventStore> calendar = std::make_shared<EventStore>();
  PowerSources* power = nullptr;
  MediaPlayers* music = nullptr;
  std::unique_ptr<Model> model;

  ~ModelFixture() {
    // Window listings run on the pool and read the fake accessibility.
    QThreadPool::globalInstance()->waitForDone(5000);
  }

  Model& make(bool test = false) {
    model = std::make_unique<Model>(
        test, ModelParts{store, clock, app, testScanner(store, test), offlineMarket(offline, clock), idleLookup(),
                         calendar, DesktopServices{&workspace, &accessibility, &scripts, &idle, ownPID, power, music}});
    store.writes = 0;
    return *model;
  }

  // An application entry that exists on disk, named `name`.
  QString entry(const QString& name) {
    const QString path = dir.filePath(name + QStringLiteral(".desktop"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
    return path;
  }

  RunningApplication running(qint64 pid, const QString& path, const QString& id = {}, bool regular = true) {
    RunningApplication app;
    app.pid = pid;
    app.bundlePath = path;
    app.bundleIdentifier = id;
    app.regular = regular;
    app.name = QFileInfo(path).completeBaseName();
    return app;
  }

  // Runs the event loop until `done` holds; false after five seconds.
  static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

inline QStringList paths(const QList<Item>& items) {
  QStringList out;
  for (const Item& i : items) out << i.path;
  return out;
}

inline QStringList ids(const QList<Item>& items) {
  QStringList out;
  for (const Item& i : items) out << i.id;
  return out;
}
