#pragma once
// Scripted hot keys for tests: registrations succeed unless a key is marked as taken.

#include "platform/HotKeys.h"

#include <QList>

#include <utility>

class FakeHotKeys final : public HotKeys {
public:
  struct Registration {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    HotKeyID id;
  };

  bool available() const override { return isAvailable; }
  HotKeyStatus registerHotKey(Qt::Key key, Qt::KeyboardModifiers modifiers, HotKeyID id) override {
    if (!isAvailable) return HotKeyStatus::unavailable;
    for (const auto& [k, m] : taken)
      if (k == key && m == modifiers) return HotKeyStatus::inUse;
    registrations.push_back({key, modifiers, id});
    return HotKeyStatus::registered;
  }
  // The user presses a registered key.
  void press(HotKeyID id) const { pressed.send(id); }

  bool isAvailable = true;
  QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> taken;
  QList<Registration> registrations;
};
