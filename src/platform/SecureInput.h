#pragma once
// Secure keyboard entry: while another program takes the keyboard for a secret, nothing reads
// the screen. X11 has no such mode to ask about, so it always reads as off.

inline bool secureEventInput() {
  return false;
}
