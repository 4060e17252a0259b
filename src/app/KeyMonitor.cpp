#include "app/KeyMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

int panelKey(int key, Qt::Key usKeyAtPlace) {
  if ((usKeyAtPlace >= Qt::Key_0 && usKeyAtPlace <= Qt::Key_9) || usKeyAtPlace == Qt::Key_Comma) return usKeyAtPlace;
  return key;
}

KeyMonitor::KeyMonitor(QWidget& w, Handler h, Places p) : window(&w), handler(std::move(h)), places(std::move(p)) {
  if (w.windowHandle())
    watchSurface();
  else
    w.installEventFilter(this);
}

void KeyMonitor::watchSurface() {
  surface = window->windowHandle();
  if (surface) surface->installEventFilter(this);
}

KeyMonitor::~KeyMonitor() {
  if (surface) surface->removeEventFilter(this);
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
  // The widget's surface is made before it first shows, and announced by a new window id.
  if (watched == window && !surface && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
    if (window->windowHandle()) {
      window->removeEventFilter(this);
      watchSurface();
    }
    return false;
  }
  // The X focus, not the widgets' idea of it: after a quick hide and show Qt's widgets may still
  // count the panel inactive while it holds the focus and gets every key.
  if (watched != surface || event->type() != QEvent::KeyPress || !window || QGuiApplication::focusWindow() != surface)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::Key place = places ? places(key->nativeScanCode()) : Qt::Key_unknown;
  return handler && handler(panelKey(key->key(), place), key->modifiers());
}
