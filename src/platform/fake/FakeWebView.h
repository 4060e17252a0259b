/*
 * Splits into the calls the program makes, which mostly count or store, and the calls the test
 * makes, which update the state and then run the matching callback if one is set. Nothing follows
 * by itself: after `load`, the test drives `start`, `commit` and `finish` or `failWith`, passing
 * the number `load` returned. Scripts queue up until `reply` answers them in order.
 */
#pragma once
// A scripted web view: loads are recorded and numbered, and the test plays the engine's part by
// asking the delegate about actions and pop-ups, reporting starts, commits, finishes, failures
// and a crashed renderer, and answering the scripts run in the page.

#include "platform/WebView.h"

#include <QWidget>

#include <vector>

class FakeWebView final : public WebView {
public:
  // Views given the same store share it; a view given none makes its own.
  explicit FakeWebView(const Settings& s) : settings(s), shared(s.store ? s.store : std::make_shared<WebStore>()) {
    view.resize(s.size);
  }

  QWidget* widget() override { return &view; }
  qint64 load(const WebRequest& request) override {
    loads.push_back(request);
    // Numbers start at 1 and are not reused, so two loads in a row give 1 and 2.
    return ++count;
  }
  void stopLoading() override { ++stops; }
  void pauseMedia() override { ++pauses; }
  // Takes no navigation number and reports nothing to the callbacks.
  void loadBlank() override {
    ++blanks;
    current = QUrl();
  }
  void reload() override { ++reloads; }
  bool canGoBack() const override { return history; }
  void goBack() override { ++backs; }
  QUrl url() const override { return current; }
  bool isLoading() const override { return loadingNow; }
  std::shared_ptr<WebStore> store() const override { return shared; }
  void setZoom(double factor) override { zoom = factor; }
  void runScript(const QString& source, std::function<void(const QVariant&)> done) override {
    scripts.push_back({source, std::move(done)});
  }
  void activate() override { ++activations; }

  // With no `decide` set every action is allowed, while `askWindow` without a handler opens
  // nothing.
  bool ask(const NavigationAction& action) { return decide ? decide(action) : true; }
  WebView* askWindow(const NavigationAction& action) { return createWindow ? createWindow(action) : nullptr; }
  void start() {
    loadingNow = true;
    if (didStart) didStart();
  }
  void commit(const QUrl& url) {
    // Set before the callback, so a handler that reads `url()` sees the new address.
    current = url;
    if (didCommit) didCommit();
  }
  // The number is passed on unchecked, so a test can report a finish for an older load.
  void finish(qint64 navigation) {
    loadingNow = false;
    if (didFinish) didFinish(navigation);
  }
  void failWith(qint64 navigation, int code) {
    loadingNow = false;
    if (didFail) didFail(navigation, code);
  }
  void crash() {
    if (processTerminated) processTerminated();
  }
  void close() {
    if (closeRequested) closeRequested();
  }
  // Answers the oldest script still waiting.
  void reply(const QVariant& value) {
    // Needs a waiting script, as `front` on an empty list is undefined. The script leaves the
    // queue before its callback runs, so the callback may queue another.
    auto [source, done] = std::move(scripts.front());
    scripts.erase(scripts.begin());
    if (done) done(value);
  }

  struct Script {
    QString source;
    std::function<void(const QVariant&)> done;
  };

  Settings settings;
  std::shared_ptr<WebStore> shared;
  // Held by value: the pointer from `widget()` is valid only while this object lives.
  QWidget view;
  std::vector<WebRequest> loads;
  std::vector<Script> scripts;
  QUrl current;
  bool loadingNow = false;
  bool history = false;
  double zoom = 1;
  qint64 count = 0;
  int stops = 0, pauses = 0, blanks = 0, reloads = 0, backs = 0, activations = 0;
};
