#pragma once
// Global hot keys: a key with modifiers that reaches the app whichever program has the focus.

#include "platform/Observable.h"

#include <Qt>

#include <memory>

// What a registration is known by: a four-character signature and a number.
struct HotKeyID {
  quint32 signature = 0;
  quint32 id = 0;
  bool operator==(const HotKeyID&) const = default;
};

// Packs four characters, the first in the most significant byte.
constexpr quint32 fourCharCode(const char (&code)[5]) {
  return (quint32(quint8(code[0])) << 24) | (quint32(quint8(code[1])) << 16) | (quint32(quint8(code[2])) << 8) |
         quint32(quint8(code[3]));
}

enum class HotKeyStatus {
  registered,
  inUse,        // another program holds the key
  unavailable,  // no desktop to register with (no X display), or the key is not on the keyboard
};

class HotKeys {
public:
  virtual ~HotKeys() = default;

  virtual bool available() const = 0;
  // Lock and Num Lock do not change what the key is. Registrations last until the object goes.
  virtual HotKeyStatus registerHotKey(Qt::Key key, Qt::KeyboardModifiers modifiers, HotKeyID id) = 0;

  // One per press, on the main thread; a key held down does not repeat.
  Stream<HotKeyID> pressed;

  // X11 where there is a display.
  static std::unique_ptr<HotKeys> createSystem();
};
