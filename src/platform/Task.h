#pragma once
// Cancellable asynchronous work on the main thread, over QCoro.
//
// A task's body receives a CancelToken. The body checks it after each await (`token.check()`,
// or `co_await checked(token, ...)`), and requests in flight register an abort with `onCancel`.
// Cancellation surfaces inside the body as the `Cancelled` exception, which `spawn` swallows.

#include "platform/Clock.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct Cancelled : std::exception {
  const char* what() const noexcept override { return "cancelled"; }
};

class CancelToken {
public:
  CancelToken() : state(std::make_shared<State>()) {}

  bool cancelled() const { return state->cancelled; }
  void check() const {
    if (state->cancelled) throw Cancelled{};
  }
  void cancel() {
    if (state->cancelled) return;
    state->cancelled = true;
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& [id, fn] : callbacks)
      if (fn) fn();
  }
  // Runs `fn` when the token is cancelled, at once if it already is. The id removes it again.
  int onCancel(std::function<void()> fn) {
    if (state->cancelled) {
      fn();
      return 0;
    }
    int id = ++state->nextID;
    state->callbacks.emplace_back(id, std::move(fn));
    return id;
  }
  void removeOnCancel(int id) {
    std::erase_if(state->callbacks, [id](const auto& entry) { return entry.first == id; });
  }

private:
  struct State {
    bool cancelled = false;
    int nextID = 0;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
  };
  std::shared_ptr<State> state;
};

// The handle a state object keeps for its current task (`DEXLookup::task` and the like).
class TaskHandle {
public:
  TaskHandle() = default;
  explicit TaskHandle(CancelToken t) : token(std::move(t)) {}
  void cancel() { token.cancel(); }
  bool cancelled() const { return token.cancelled(); }

private:
  CancelToken token;
};

// Starts `body` at once; it runs until its first suspension before spawn returns.
// Bodies catch their own failures; anything else that escapes is reported on stderr.
TaskHandle spawn(std::function<QCoro::Task<>(CancelToken)> body);
// The same on a token the caller made, so that it can store the handle before the body runs: a
// body that never suspends is done before spawn returns.
void spawn(CancelToken token, std::function<QCoro::Task<>(CancelToken)> body);

// Waits `delay` on `clock`; throws Cancelled when the token is cancelled before or during the wait.
QCoro::Task<> sleep(Clock& clock, Seconds delay, CancelToken token);

// Awaits a task, then throws Cancelled when the token was cancelled meanwhile.
template <class T>
QCoro::Task<T> checked(CancelToken token, QCoro::Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
    token.check();
  } else {
    T result = co_await std::move(task);
    token.check();
    co_return result;
  }
}
