#include "platform/Background.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

void Background::start(std::function<void()> work) {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    // One for the lens's scan, one for a window read or the warm-up.
    p->setMaxThreadCount(2);
    p->setExpiryTimeout(-1);
    return p;
  }();
  pool->start(std::move(work));
}

std::function<void(std::function<void()>)> Background::returnTo(QObject* context) {
  Q_ASSERT(!context || context->thread() == QThread::currentThread());
  // The thread's receiver of what comes back; never deleted, so a post to it is always safe.
  thread_local QObject* const mailbox = new QObject;
  return [mailbox = mailbox, guard = QPointer<QObject>(context)](std::function<void()> f) {
    QMetaObject::invokeMethod(
        mailbox,
        [guard, f = std::move(f)] {
          if (guard) f();
        },
        Qt::QueuedConnection);
  };
}
