#pragma once
// The music card's decisions, without widgets: its progress row and its three keys.

#include <QString>

#include <vector>

namespace music {

// Minutes and seconds ("1:05"), the seconds clamped to 0 … 99999 and truncated; minutes are not
// wrapped into hours, so the longest text is "1666:39". Not-a-number counts as 99999.
QString time(double seconds);
// The progress bar's filled width in a bar `width` wide: at least 1, at most the whole bar.
double fill(double width, double elapsed, double duration);

struct Key {
  QString name;    // the command it sends: "back", "play", "next"
  QString symbol;  // "backward.fill", ...
  QString help;    // translated
};
// The key row in its order; "play" shows the pause symbol while the player plays.
std::vector<Key> keys(bool playing);

}  // namespace music
