#include "platform/InputMonitor.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

bool InputMonitor::isOverOwnWindow(QPoint location) {
  if (!qGuiApp) return false;
  // Our window lists answer the common case without asking the display server; only a point inside
  // one of our windows needs its stacking order, since another program's window may cover ours.
  const QWindowList windows = QGuiApplication::topLevelWindows();
  const bool inside = std::any_of(windows.begin(), windows.end(),
                                  [&](const QWindow* w) { return w->isVisible() && w->geometry().contains(location); });
  return inside && QGuiApplication::topLevelAt(location) != nullptr;
}
