#pragma once

#include <QString>

// A link found under the pointer.
struct HoverClip {
  QString address;
  QString provider;
  bool cinema = false;
};
