#pragma once
// What the screen readers run on: the desktop services, and where blocking work goes. Tests
// pass doubles and run the blocking work at once.

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/InputMonitor.h"
#include "platform/ScreenCapture.h"
#include "platform/TextRecognizer.h"
#include "platform/Windowing.h"
#include "platform/Workspace.h"

#include <functional>

struct HoverServices {
  Workspace* workspace = nullptr;
  Windowing* windowing = nullptr;
  InputMonitor* input = nullptr;
  Accessibility* accessibility = nullptr;
  ScreenCapture* capture = nullptr;
  TextRecognizer* recognizer = nullptr;
  Clock* clock = nullptr;
  qint64 ownPID = 0;
  // Runs `work` away from the main thread, then `done` on the main thread.
  std::function<void(std::function<void()> work, std::function<void()> done)> background;
  // The same for accessibility reads, which run on the accessibility reader's own thread.
  std::function<void(std::function<void()> work, std::function<void()> done)> reading;

  // Seconds of the injected clock: the one clock of every dwell, throttle and expiry.
  double uptime() const { return clock ? secondsSince1970(clock->now()) : 0; }
  bool ready() const { return workspace && windowing && input && accessibility && capture && recognizer && clock; }
};
