#include "platform/EventStore.h"

#include <QCoreApplication>
#include <QTimer>

void EventStore::events(Date, Date, std::function<void(Answer)> done) {
  QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(Answer{}); });
}

void EventStore::requestFullAccess(std::function<void(bool)> done) {
  QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(false); });
}
