#pragma once
// A D-Bus session bus of a test's own, on which the accessibility bus (at-spi2-core) starts on
// demand, switched off, with settings of its own. This process uses it too: start it before
// anything here asks for the session bus.

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QTemporaryDir>

class SessionBus {
public:
  static bool installed() { return !ChildProcess::find("dbus-daemon").isEmpty(); }
  // Starts it with `display` in its environment (the accessibility bus needs it) and points this
  // process's DBUS_SESSION_BUS_ADDRESS at it; waits until it listens.
  bool start(const QByteArray& display);
  void stop() { child.stop(); }
  QByteArray address;

private:
  QTemporaryDir dir;
  ChildProcess child;
};
