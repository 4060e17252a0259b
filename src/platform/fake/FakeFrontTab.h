/*
 * Answers from plain fields; neither coroutine awaits anything, so a result is ready by the time
 * the caller awaits it.
 */
#pragma once
// A scripted front-tab reader: each read is recorded and answered by the test's function.

#include "platform/FrontTab.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class FakeFrontTab final : public FrontTab {
public:
  bool readable(const QString& bundleIdentifier) const override { return readableBrowsers.contains(bundleIdentifier); }
  QCoro::Task<int> permission(QString bundleIdentifier) override {
    asked << bundleIdentifier;
    co_return status;
  }
  QCoro::Task<ScriptResult> read(FrontTabScript script) override {
    reads.push_back(script);
    // The read is recorded before `answer` runs, so the function can count this one in `reads`.
    co_return answer ? answer(script) : ScriptResult{};
  }

  QSet<QString> readableBrowsers;
  int status = 0;
  std::function<ScriptResult(const FrontTabScript&)> answer;
  QStringList asked;
  std::vector<FrontTabScript> reads;
};
