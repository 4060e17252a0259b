#pragma once
// The floating contract pill over the visible X posts. The page reader comes later; the pill
// never watches a page yet, so stop and scroll have nothing to do.

#include "model/DEXInput.h"

#include <functional>

class XContractPanel {
public:
  std::function<void(DEXInput)> open;

  void tick(bool enabled, bool left) {
    if (!enabled) stop();
    side = left;
  }
  void stop() { ++stops; }
  void scroll() { ++scrolls; }

  bool side = false;
  int stops = 0;
  int scrolls = 0;
};
