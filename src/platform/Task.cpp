#include "platform/Task.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtGlobal>

#include <utility>

namespace {
// Parameters are copied into the coroutine frame, so `body` and its captures outlive every await.
QCoro::Task<> run(std::function<QCoro::Task<>(CancelToken)> body, CancelToken token) {
  try {
    co_await body(token);
  } catch (const Cancelled&) {
  } catch (const std::exception& e) {
    qWarning("task ended with an uncaught error: %s", e.what());
  }
}
}  // namespace

TaskHandle spawn(std::function<QCoro::Task<>(CancelToken)> body) {
  CancelToken token;
  spawn(token, std::move(body));
  return TaskHandle(token);
}

void spawn(CancelToken token, std::function<QCoro::Task<>(CancelToken)> body) {
  run(std::move(body), std::move(token));  // QCoro tasks are eager; the frame frees itself when done
}

QCoro::Task<bool> sleep(Clock& clock, Seconds delay, CancelToken token) {
  if (token.cancelled()) co_return false;
  auto promise = std::make_shared<QPromise<void>>();
  auto done = std::make_shared<bool>(false);
  promise->start();
  auto end = [promise, done] {
    if (std::exchange(*done, true)) return;
    promise->finish();
  };
  TimerHandle timer = clock.after(delay, end);
  const int id = token.onCancel([timer, end]() mutable {
    timer.cancel();
    end();
  });
  co_await promise->future();
  token.removeOnCancel(id);
  co_return !token.cancelled();
}
