#include "platform/Background.h"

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
