#pragma once
// Whether this process may read other apps' windows through the accessibility API. Linux asks for
// no permission, so the answer is whether the session offers an accessibility bus (AT-SPI): with
// none, the check answers as a refusal does. The bus is asked asynchronously, at most once a
// second; `trusted` returns the latest answer and never waits. Main thread only.

class AccessibilityTrust {
public:
  static bool trusted();
};
