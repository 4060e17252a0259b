#pragma once
// A scripted web view: loads are recorded and numbered, and the test plays the engine's part by
// asking the delegate about actions and reporting finishes, failures and a crashed renderer.

#include "platform/WebView.h"

#include <QWidget>

#include <vector>

class FakeWebView final : public WebView {
public:
  explicit FakeWebView(const Settings& s) : settings(s) { view.resize(s.size); }

  QWidget* widget() override { return &view; }
  qint64 load(const QNetworkRequest& request) override {
    loads.push_back(request);
    return ++count;
  }
  void stopLoading() override { ++stops; }
  void pauseMedia() override { ++pauses; }
  void loadBlank() override { ++blanks; }

  bool ask(const NavigationAction& action) { return decide ? decide(action) : true; }
  void finish(qint64 navigation) {
    if (didFinish) didFinish(navigation);
  }
  void failWith(qint64 navigation, int code) {
    if (didFail) didFail(navigation, code);
  }
  void crash() {
    if (processTerminated) processTerminated();
  }

  Settings settings;
  QWidget view;
  std::vector<QNetworkRequest> loads;
  qint64 count = 0;
  int stops = 0, pauses = 0, blanks = 0;
};
