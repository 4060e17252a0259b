#pragma once
// Blocking work (text recognition) on a small pool of long-lived threads, its result handed back
// on the main thread. The threads are never retired, so what a thread keeps for itself (a
// recogniser) stays warm.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace Background {

void start(std::function<void()> work);

// Runs `work` on the pool and `done` with its result on `context`'s thread, unless `context` is
// gone by then.
template <class T>
void run(std::function<T()> work, QObject* context, std::function<void(T)> done) {
  QPointer<QObject> guard(context);
  start([work = std::move(work), guard, done = std::move(done)]() mutable {
    auto result = std::make_shared<T>(work());
    if (!guard) return;
    QMetaObject::invokeMethod(
        guard.data(),
        [guard, done = std::move(done), result] {
          if (guard) done(std::move(*result));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace Background
