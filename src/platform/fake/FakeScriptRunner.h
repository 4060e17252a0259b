#pragma once
// A scripted script runner: each run, call and permission check is recorded and answered by the
// test's functions, after `delay` on the event loop when one is set.

#include "platform/Clock.h"
#include "platform/ScriptRunner.h"
#include "platform/Task.h"

#include <QStringList>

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

  bool makes(const QString& source) const override { return !making || making(source); }
  QCoro::Task<int> permission(QString bundleIdentifier, bool ask) override {
    permissions.emplace_back(bundleIdentifier, ask);
    co_await pause();
    co_return allowing ? allowing(bundleIdentifier, ask) : 0;
  }

  std::function<ScriptResult(const Call&)> answer;    // none: every script fails
  std::function<bool(const QString&)> making;         // none: every script can be made
  std::function<int(const QString&, bool)> allowing;  // none: every application may be scripted
  std::vector<Call> calls;
  std::vector<std::pair<QString, bool>> permissions;  // bundle identifier and `ask`, in order
  std::chrono::milliseconds delay{0};

private:
  QCoro::Task<> pause() {
    if (delay.count() <= 0) co_return;
    co_await sleep(Clock::system(), delay, CancelToken());
  }
};
