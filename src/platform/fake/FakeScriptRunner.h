#pragma once
// A scripted script runner: each run or call is recorded and answered by the test's function,
// after `delay` on the event loop when one is set.

#include "platform/ScriptRunner.h"

#include <QCoro/QCoroTimer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class FakeScriptRunner final : public ScriptRunner {
public:
  struct Call {
    QString source;
    QString handler;  // empty for a run
    std::vector<ScriptValue> arguments;
  };

  QCoro::Task<ScriptResult> run(QString source) override {
    calls.push_back({source, {}, {}});
    const Call made = calls.back();
    co_await pause();
    co_return answer ? answer(made) : ScriptResult{};
  }
  QCoro::Task<ScriptResult> call(QString source, QString handler, std::vector<ScriptValue> arguments) override {
    calls.push_back({source, handler, arguments});
    const Call made = calls.back();
    co_await pause();
    co_return answer ? answer(made) : ScriptResult{};
  }

  std::function<ScriptResult(const Call&)> answer;  // none: every script fails
  std::vector<Call> calls;
  std::chrono::milliseconds delay{0};

private:
  QCoro::Task<> pause() {
    if (delay.count() <= 0) co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
  }
};
