#pragma once
// A scripted workspace for tests.

#include "platform/Workspace.h"

#include <QSet>
#include <QStringList>

#include <utility>

class FakeWorkspace final : public Workspace {
public:
  bool available() const override { return isAvailable; }
  std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
  bool reduceMotion() const override { return reducedMotion; }
  std::vector<RunningApplication> runningApplications() const override { return running; }
  bool activateApplication(const RunningApplication& app) override {
    activated << app.bundlePath;
    return !refusingActivation.contains(app.pid);
  }
  // Opens are answered when the test calls finishOpens, as the desktop answers later.
  void open(const QString& path, std::function<void(bool)> done) override {
    opened << path;
    pendingOpens.emplace_back(path, std::move(done));
  }
  void finishOpens() {
    auto pending = std::exchange(pendingOpens, {});
    for (auto& [path, done] : pending) done(!failingOpens.contains(path));
  }

  // Makes `app` frontmost and sends the activation, as the desktop does.
  void activate(const RunningApplication& app) {
    frontmost = app;
    didActivateApplication.send(app);
  }
  void setReduceMotion(bool on) { reducedMotion = on; }

  // Assigned directly, these change the state silently (a start state, no active window).
  std::optional<RunningApplication> frontmost;
  bool reducedMotion = false;
  bool isAvailable = true;
  std::vector<RunningApplication> running;
  QSet<qint64> refusingActivation;  // pids whose activation fails
  QSet<QString> failingOpens;       // paths that cannot be opened
  QStringList activated, opened;    // bundle paths activated, paths opened, in order
  std::vector<std::pair<QString, std::function<void(bool)>>> pendingOpens;
};
