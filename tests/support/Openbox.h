#pragma once
// openbox on a test's Xvfb, with a configuration that binds no keys (its stock one takes
// Alt+Space for its window menu) and no desktop effects.

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QTemporaryDir>

class Openbox {
public:
  static bool installed() { return !ChildProcess::find("openbox").isEmpty(); }
  // Starts it on `display` and waits until it manages the screen.
  bool start(const QByteArray& display);
  void stop() { child.stop(); }

private:
  QTemporaryDir config;
  ChildProcess child;
};
