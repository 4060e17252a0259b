#include "platform/Task.h"

#include <QtGlobal>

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
  run(std::move(body), token);  // QCoro tasks are eager; the frame frees itself when done
  return TaskHandle(token);
}
