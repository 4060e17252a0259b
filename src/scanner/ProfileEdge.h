#pragma once
// What the right screen edge finds in the front browser tab. Reading the tab comes with the X
// data providers; until then the edge always finds no X page.

#include <QString>

namespace ProfileEdge {

struct Match {
  enum class Kind { profile, post, other, denied, changed };
  Kind kind = Kind::other;
  QString handle;  // profile and post
  QString id;      // post
  bool operator==(const Match&) const = default;
};

inline Match read() { return Match{}; }

}  // namespace ProfileEdge
