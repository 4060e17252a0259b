#pragma once
// Whether an XInput2 raw event is a scroll, over the event's fields as plain values (no Xlib
// types), so that the decision can be checked without a server.
//
// Wheels come two ways. Devices without smooth scrolling press buttons 4 to 7. Devices with it
// move along a scroll valuator, and the server emulates the button presses for old clients;
// raw events mark those as emulated, and they are skipped so that one notch counts once.

#include <span>

struct RawScrollFields {
  bool buttonPress = false;             // XI_RawButtonPress; otherwise XI_RawMotion
  int detail = 0;                       // the button of a press
  bool emulated = false;                // XIPointerEmulated
  std::span<const unsigned char> mask;  // valuators present, one bit each
  const double* values = nullptr;       // one value per bit set in `mask`, in bit order
};

inline bool isRawScroll(const RawScrollFields& event, std::span<const int> scrollValuators) {
  if (event.buttonPress) return !event.emulated && event.detail >= 4 && event.detail <= 7;
  int valueIndex = 0;
  const int bits = int(event.mask.size()) * 8;
  for (int bit = 0; bit < bits; ++bit) {
    if (!(event.mask[size_t(bit / 8)] & (1 << (bit % 8)))) continue;
    const double value = event.values ? event.values[valueIndex] : 0;
    ++valueIndex;
    if (value == 0) continue;
    for (int valuator : scrollValuators)
      if (valuator == bit) return true;
  }
  return false;
}
