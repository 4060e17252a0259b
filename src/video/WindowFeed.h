#pragma once
// One window mirror, from the picker to the end of its capture. Mirroring is not built yet: no
// feed is ever made, and stopping one ends nothing.

class WindowFeed {
public:
  void stop() {}
};
