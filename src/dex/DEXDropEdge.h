#pragma once
// The drop target at a side edge of the screen. It follows drags once the edge window exists;
// for now it remembers what it was asked to do.

#include "model/DEXInput.h"

#include <functional>
#include <optional>

class DEXDropEdge {
public:
  bool active = false;
  std::function<void(std::optional<DEXInput>)> receive;

  void track(bool enabled, bool left) {
    tracking = enabled;
    atLeft = left;
    if (!enabled) active = false;
  }

  bool tracking = false;
  bool atLeft = false;
};
