#include "platform/Task.h"

#include <QtGlobal>

#include <coroutine>
#include <memory>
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

namespace {
// Whichever comes first, the timer or the cancellation, resumes the waiting coroutine once.
struct Wake {
  bool done = false;
  std::coroutine_handle<> waiting;
  void fire() {
    if (done) return;
    done = true;
    if (auto h = std::exchange(waiting, {})) h.resume();
  }
};
// Holds no ownership: GCC 12 may destroy a temporary awaiter twice.
struct WakeAwaiter {
  Wake* wake;
  bool await_ready() const noexcept { return wake->done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { wake->waiting = h; }
  void await_resume() const noexcept {}
};
}  // namespace

QCoro::Task<> sleep(Clock& clock, Seconds delay, CancelToken token) {
  token.check();
  auto wake = std::make_shared<Wake>();
  TimerHandle timer = clock.after(delay, [wake] { wake->fire(); });
  const int cancelID = token.onCancel([wake] { wake->fire(); });
  WakeAwaiter until{wake.get()};
  co_await until;
  timer.cancel();
  token.removeOnCancel(cancelID);
  token.check();
}
