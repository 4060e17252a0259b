#pragma once
// A D-Bus session bus of a test's own, on which the accessibility bus (at-spi2-core) starts on
// demand, switched off, with settings of its own. This process uses it too: start it before
// anything here asks for the session bus.

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <optional>

class SessionBus {
public:
  static bool installed() { return !ChildProcess::find("dbus-daemon").isEmpty(); }
  // Starts it with `display` in its environment (the accessibility bus needs it) and points this
  // process's DBUS_SESSION_BUS_ADDRESS at it; waits until it listens.
  bool start(const QByteArray& display);
  void stop() { child.stop(); }
  // The process of the client that owns `name` on this bus (a well-known or unique name), or none.
  std::optional<qint64> processOf(const QString& name) const;
  QByteArray address;

private:
  QTemporaryDir dir;
  ChildProcess child;
};

// Holds a process of the bus's services stopped while it lives, as a server that no longer
// answers; it goes on when this ends.
class PausedProcess {
public:
  explicit PausedProcess(qint64 pid);
  ~PausedProcess();
  PausedProcess(const PausedProcess&) = delete;
  PausedProcess& operator=(const PausedProcess&) = delete;
  bool paused() const { return pid > 0; }

private:
  qint64 pid;
};
