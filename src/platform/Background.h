#pragma once
// Blocking work (text recognition) on a small pool of long-lived threads, its result handed back
// on the main thread. The threads are never retired, so what a thread keeps for itself (a
// recogniser) stays warm.

#include <QObject>

#include <functional>
#include <memory>

namespace Background {

void start(std::function<void()> work);

// The way back to `context`'s thread, for any thread to take: the function returned runs `f`
// there, unless `context` is gone by then. Other threads only post: whether `context` is still
// there is asked on its own thread, where it is deleted. Call on `context`'s thread.
std::function<void(std::function<void()> f)> returnTo(QObject* context);

// Runs `work` on the pool and `done` with its result on `context`'s thread, unless `context` is
// gone by then. Call on `context`'s thread.
template <class T>
void run(std::function<T()> work, QObject* context, std::function<void(T)> done) {
  start([work = std::move(work), back = returnTo(context), done = std::move(done)] {
    auto result = std::make_shared<T>(work());
    back([done, result] { done(std::move(*result)); });
  });
}

}  // namespace Background
