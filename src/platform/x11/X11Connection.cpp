#include "platform/x11/X11Connection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>

namespace {

// Xlib's error handlers are process-wide. Errors on our own connections are expected (a window
// vanishes between two requests) and go to that connection's handler or nowhere, and a lost server only ends the
// connection, not the process; everyone else's errors go to the handlers that were there before.
struct ErrorRouting {
  std::mutex mutex;
  std::vector<std::pair<Display*, X11Connection*>> ours;
  XErrorHandler previous = nullptr;
  XIOErrorHandler previousIO = nullptr;
  bool installed = false;

  X11Connection* owner(Display* dpy) const {
    for (const auto& [display, connection] : ours)
      if (display == dpy) return connection;
    return nullptr;
  }
  bool isOurs(Display* dpy) const { return owner(dpy) != nullptr; }
};

ErrorRouting& routing() {
  static ErrorRouting r;
  return r;
}

// Returning lets Xlib go on to the connection's exit handler, which marks it dead.
int routeIOError(Display* dpy) {
  XIOErrorHandler previous;
  {
    ErrorRouting& r = routing();
    std::lock_guard lock(r.mutex);
    if (r.isOurs(dpy)) return 0;
    previous = r.previousIO;
  }
  return previous ? previous(dpy) : 0;
}

int routeError(Display* dpy, XErrorEvent* error);

void adopt(Display* dpy, X11Connection* connection) {
  ErrorRouting& r = routing();
  std::lock_guard lock(r.mutex);
  if (!r.installed) {
    r.previous = XSetErrorHandler(routeError);
    r.previousIO = XSetIOErrorHandler(routeIOError);
    r.installed = true;
  }
  r.ours.emplace_back(dpy, connection);
}

void release(Display* dpy) {
  ErrorRouting& r = routing();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.ours, [dpy](const auto& entry) { return entry.first == dpy; });
}

void ignoreServerGone(Display*, void*) {}

int routeError(Display* dpy, XErrorEvent* error) {
  XErrorHandler previous;
  {
    ErrorRouting& r = routing();
    std::lock_guard lock(r.mutex);
    if (X11Connection* connection = r.owner(dpy)) {
      connection->errorArrived(error->error_code, error->request_code);
      return 0;
    }
    previous = r.previous;
  }
  return previous ? previous(dpy, error) : 0;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& displayName) {
  Display* dpy = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
  if (!dpy) return nullptr;
  return std::unique_ptr<X11Connection>(new X11Connection(dpy));
}

X11Connection::X11Connection(Display* display) : dpy(display) {
  adopt(dpy, this);
  // Xlib's default here exits the process when the server goes away.
  XSetIOErrorExitHandler(dpy, &X11Connection::serverGone, this);
  notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(dpy), QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { drain(); });
}

X11Connection::~X11Connection() {
  notifier.reset();
  XSetIOErrorExitHandler(dpy, ignoreServerGone, nullptr);
  XCloseDisplay(dpy);
  release(dpy);
}

void X11Connection::serverGone(Display*, void* connection) {
  auto* self = static_cast<X11Connection*>(connection);
  self->dead = true;
  // The socket now reads as ready for ever.
  if (self->notifier) self->notifier->setEnabled(false);
}

void X11Connection::setHandlers(std::function<void(XEvent&)> event, std::function<void()> drained) {
  onEvent = std::move(event);
  onDrained = std::move(drained);
}

void X11Connection::setErrorHandler(std::function<void(int, int)> handler) {
  onError = std::move(handler);
}

void X11Connection::drainQueuedSoon() {
  if (dead || drainPosted || XEventsQueued(dpy, QueuedAlready) == 0) return;
  drainPosted = true;
  QTimer::singleShot(0, notifier.get(), [this] { drain(); });
}

void X11Connection::drain() {
  drainPosted = false;
  while (!dead) {
    while (!dead && XPending(dpy) > 0) {
      XEvent event;
      XNextEvent(dpy, &event);
      if (onEvent) onEvent(event);
    }
    if (onDrained) onDrained();
    if (dead || XEventsQueued(dpy, QueuedAlready) == 0) break;
  }
}

X11LazyConnection::X11LazyConnection(QByteArray displayName, std::function<void(X11Connection&)> setUp)
    : name(std::move(displayName)), setUp(std::move(setUp)) {}

X11Connection* X11LazyConnection::get() const {
  if (!std::exchange(tried, true)) {
    connection = X11Connection::open(name);
    if (connection && setUp) setUp(*connection);
  }
  return connection.get();
}
