#pragma once
// Which key events of a grabbed key are presses of their own, over plain values so that it can be
// checked without a server. A key held down repeats: with detectable auto-repeat the server sends
// further presses without releases; without it, each repeat is a release and a press that carry
// the same timestamp.

#include <array>

class X11HotKeyPresses {
public:
  // True when the press at `time` (server milliseconds) starts a new press of the key.
  bool press(unsigned keycode, unsigned long time) {
    if (keycode >= keys.size()) return false;
    Key& key = keys[keycode];
    const bool repeat = key.down || (key.released && key.releaseTime == time);
    key.down = true;
    return !repeat;
  }
  void release(unsigned keycode, unsigned long time) {
    if (keycode >= keys.size()) return;
    keys[keycode] = Key{false, true, time};
  }

private:
  struct Key {
    bool down = false;
    bool released = false;
    unsigned long releaseTime = 0;
  };
  std::array<Key, 256> keys{};  // X keycodes are 8 to 255
};
