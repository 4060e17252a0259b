#include "app/KeyMonitor.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

KeyMonitor::KeyMonitor(QWidget& w, Handler h) : window(&w), handler(std::move(h)) {
  w.winId();
  surface = w.windowHandle();
  if (surface) surface->installEventFilter(this);
}

KeyMonitor::~KeyMonitor() {
  if (surface) surface->removeEventFilter(this);
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != surface || event->type() != QEvent::KeyPress || !window || !window->isActiveWindow())
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  return handler && handler(key->key(), key->modifiers());
}
