#pragma once
// One post read from the X page shown in the browser, in the form the scanner publishes posts.
// The reader of the page itself (src/xpage) adds to this namespace.

#include <QString>

namespace VisibleProfile {

struct Item {
  QString id;
  QString text;
  double time = 0;  // seconds since 1970, as a post's `postedAt`
  bool operator==(const Item&) const = default;
};

}  // namespace VisibleProfile
