#pragma once
// The two global hot keys: Alt+Space toggles the panel, Alt+Shift+D reads the token under the
// pointer. A press runs its command on a later turn of the loop, once the key event has been
// dealt with.

#include "platform/HotKeys.h"
#include "platform/Observable.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What else opens the panel while another program holds Alt+Space.
struct OtherWaysIn {
  bool trayIcon = false;
  bool screenEdges = false;
};

// The launch's notice when another program holds Alt+Space: it points at what can open the panel
// instead, the tray icon only where a tray shows one.
QString hotKeyInUseNotice(OtherWaysIn ways);

class GlobalKeys final : public QObject {
  Q_OBJECT
public:
  struct Commands {
    std::function<void()> togglePanel;
    std::function<void()> scanAtPointer;
  };
  GlobalKeys(HotKeys& keys, Commands commands);

  // Registers both keys; how the Alt+Space registration went.
  HotKeyStatus registerKeys();
  bool panelKeyHeld() const { return panelHeld; }
  bool lensKeyHeld() const { return lensHeld; }

  // A press reported by the desktop; another signature, or no identifier at all, is not ours.
  void pressed(const std::optional<HotKeyID>& id) const;

private:
  HotKeys& keys;
  Commands commands;
  Subscription presses;
  bool panelHeld = false;
  bool lensHeld = false;
};
