#include "platform/x11/X11IdleTime.h"

#include "platform/x11/X11Connection.h"

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {
constexpr double unknown = 1e9;
}

X11IdleTime::X11IdleTime(const QByteArray& displayName) : connection(X11Connection::open(displayName)) {
  if (!connection) return;
  int event = 0, error = 0;
  extension = XScreenSaverQueryExtension(connection->display(), &event, &error);
}

X11IdleTime::~X11IdleTime() = default;

double X11IdleTime::secondsSinceLastEvent(InputEventKind) const {
  if (!connection || !connection->alive() || !extension) return unknown;
  Display* dpy = connection->display();
  XScreenSaverInfo info{};
  if (!XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), &info)) return unknown;
  return double(info.idle) / 1000.0;
}

std::unique_ptr<IdleTime> IdleTime::createSystem() {
  return std::make_unique<X11IdleTime>();
}
