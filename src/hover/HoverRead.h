#pragma once
// What one hover route found under the pointer.

#include "model/ScreenAsset.h"

#include <optional>

struct HoverRead {
  enum class Kind {
    hit,          // a token or video link lies under the pointer
    blocked,      // the route must not or cannot read here: the lens does nothing
    unavailable,  // this route cannot tell: the lens may capture and recognise the screen
    empty,        // read, and nothing is under the pointer
  };
  Kind kind = Kind::blocked;
  std::optional<ScreenAsset> asset;  // with `hit` only

  static HoverRead hit(ScreenAsset a) { return {Kind::hit, std::move(a)}; }
  static HoverRead blocked() { return {Kind::blocked, std::nullopt}; }
  static HoverRead unavailable() { return {Kind::unavailable, std::nullopt}; }
  static HoverRead empty() { return {Kind::empty, std::nullopt}; }
  bool operator==(const HoverRead&) const = default;
};
