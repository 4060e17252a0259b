#pragma once
// An Xlib connection of our own, read on the main thread through a socket notifier. Used only
// inside src/platform/x11; it names Xlib's types without including Xlib, so that its macros
// stay out of Qt code.

#include <QByteArray>

#include <functional>
#include <memory>

struct _XDisplay;
union _XEvent;
class QSocketNotifier;

class X11Connection {
public:
  // nullptr when the display cannot be opened. An empty name means $DISPLAY.
  static std::unique_ptr<X11Connection> open(const QByteArray& displayName);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  _XDisplay* display() const { return dpy; }
  // False once the server has gone away; the connection then reads nothing more.
  bool alive() const { return !dead; }

  // `onEvent` sees every event read; `onDrained` runs after each batch, where round trips may
  // be made (events they pull into Xlib's queue are read in the next turn of the same drain).
  void setHandlers(std::function<void(_XEvent&)> onEvent, std::function<void()> onDrained);
  // Errors on this connection are dropped unless a handler takes them (with the error code and
  // the major opcode of the request that failed). It runs inside Xlib: it may only record.
  void setErrorHandler(std::function<void(int errorCode, int requestCode)> handler);
  // Called by the process-wide error routing for an error on this connection.
  void errorArrived(int errorCode, int requestCode) {
    if (onError) onError(errorCode, requestCode);
  }
  // For round trips made outside a drain: Xlib may have queued events that the socket
  // notifier will no longer report.
  void drainQueuedSoon();

private:
  explicit X11Connection(_XDisplay* dpy);
  void drain();
  static void serverGone(_XDisplay*, void* connection);

  _XDisplay* dpy;
  bool dead = false;
  bool drainPosted = false;
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void(_XEvent&)> onEvent;
  std::function<void()> onDrained;
  std::function<void(int, int)> onError;
};

// A connection opened by its first use, once: a feature an idle run never uses costs the server
// no client and the app no Xlib buffers. It reads as the connection it holds, and as none when the
// display could not be opened. Main thread only.
class X11LazyConnection {
public:
  // `setUp` runs once on the connection just opened (its handlers, typically).
  explicit X11LazyConnection(QByteArray displayName, std::function<void(X11Connection&)> setUp = {});

  X11Connection* get() const;
  X11Connection* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The connection if it was opened, without opening it.
  X11Connection* ifOpen() const { return connection.get(); }

private:
  QByteArray name;
  std::function<void(X11Connection&)> setUp;
  mutable std::unique_ptr<X11Connection> connection;
  mutable bool tried = false;
};
