#include "platform/x11/X11IdleTime.h"

#include "platform/x11/X11Connection.h"

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include "platform/x11/X11Extensions.h"

namespace {
constexpr double unknown = 1e9;
}

// The connection opens at the first read: only activity tracking reads the idle time.
X11IdleTime::X11IdleTime(const QByteArray& displayName) : connection(displayName) {}

X11IdleTime::~X11IdleTime() = default;

// The extension is asked for by the first read, not at start: a run that never reads the idle time
// never maps its library.
double X11IdleTime::secondsSinceLastEvent(InputEventKind) const {
  if (!connection || !connection->alive()) return unknown;
  Display* dpy = connection->display();
  const auto* saver = X11Extensions::functions<X11Extensions::ScreenSaverFunctions>();
  if (!extension) {
    int event = 0, error = 0;
    extension = saver && saver->XScreenSaverQueryExtension(dpy, &event, &error);
  }
  if (!*extension) return unknown;
  XScreenSaverInfo info{};
  if (!saver->XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), &info)) return unknown;
  return double(info.idle) / 1000.0;
}

std::unique_ptr<IdleTime> IdleTime::createSystem() {
  return std::make_unique<X11IdleTime>();
}
