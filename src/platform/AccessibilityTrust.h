#pragma once
// The app's one accessibility check. Linux asks for no permission: the app may read other
// applications when the session's accessibility bus (AT-SPI) answers and says it is enabled
// (org.a11y.Status.IsEnabled). With no bus the check answers as a refusal does. The bus is asked
// asynchronously, at most once a second; `trusted` returns the latest answer and never waits.
// Any thread.

#include <functional>

class AccessibilityTrust {
public:
  static bool trusted();
  // Asks the bus now and hands the fresh answer to `done` on the main thread. Main thread.
  static void refresh(std::function<void(bool)> done);
  // Turns the bus's accessibility on, as a screen reader does; the next answers tell the result.
  static void enable();
};
