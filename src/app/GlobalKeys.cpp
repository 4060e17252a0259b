/*
 * Turns presses of two desktop-wide keys into the two commands given at construction. registerKeys
 * subscribes before it asks for the keys; each press then waits for a later loop turn, where
 * pressed drops foreign signatures and picks the command.
 */
#include "app/GlobalKeys.h"

#include "platform/Translation.h"

#include <QPointer>
#include <QTimer>

namespace {

const quint32 signature = fourCharCode("PNMR");
constexpr HotKeyID panelKey{fourCharCode("PNMR"), 1};
constexpr HotKeyID lensKey{fourCharCode("PNMR"), 2};

}  // namespace

QString hotKeyInUseNotice(OtherWaysIn ways) {
  if (ways.trayIcon) return ::tr(QStringLiteral("Alt+Space in use. Use the tray icon."));
  return ways.screenEdges ? ::tr(QStringLiteral("Alt+Space in use. Use the screen edges."))
                          : ::tr(QStringLiteral("Alt+Space in use."));
}

GlobalKeys::GlobalKeys(HotKeys& k, Commands c) : keys(k), commands(std::move(c)) {}

HotKeyStatus GlobalKeys::registerKeys() {
  QPointer<GlobalKeys> weak(this);
  presses = keys.pressed.sink([weak](const HotKeyID& id) {
    // The context object and the weak pointer both drop a queued press if this object is destroyed
    // before the timer fires.
    QTimer::singleShot(0, weak.data(), [weak, id] {
      if (weak) weak->pressed(id);
    });
  });
  const HotKeyStatus panel = keys.registerHotKey(Qt::Key_Space, Qt::AltModifier, panelKey);
  panelHeld = panel == HotKeyStatus::registered;
  // A failure here shows only in lensHeld; the returned status is the panel key's.
  lensHeld = keys.registerHotKey(Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, lensKey) == HotKeyStatus::registered;
  return panel;
}

void GlobalKeys::pressed(const std::optional<HotKeyID>& id) const {
  if (!id || id->signature != signature) return;
  if (id->id == lensKey.id)
    commands.scanAtPointer();
  else
    commands.togglePanel();
}
