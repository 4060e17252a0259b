#pragma once
// Global hot keys on X11: passive key grabs on the root window over an Xlib connection of our
// own, one for each combination of Caps Lock and Num Lock with the wanted modifiers. A grab that
// another client holds fails with BadAccess, which is the key being in use.

#include "platform/HotKeys.h"

#include <QByteArray>

#include <memory>

class X11HotKeys final : public HotKeys {
public:
  // An empty display name means $DISPLAY.
  explicit X11HotKeys(const QByteArray& displayName = {});
  ~X11HotKeys() override;

  bool available() const override;
  HotKeyStatus registerHotKey(Qt::Key key, Qt::KeyboardModifiers modifiers, HotKeyID id) override;

private:
  struct Private;
  std::unique_ptr<Private> d;
};
