#pragma once
// Global input on X11: XInput2 raw events on the root window for scrolls, XQueryPointer for
// the pointer, over an Xlib connection of our own.

#include "platform/InputMonitor.h"

#include <QByteArray>

#include <memory>

class X11InputMonitor final : public InputMonitor {
public:
  // An empty display name means $DISPLAY.
  explicit X11InputMonitor(const QByteArray& displayName = {});
  ~X11InputMonitor() override;

  bool available() const override;
  std::unique_ptr<MonitorToken> addGlobalScrollMonitor(std::function<void()> handler) override;
  // Without a display these fall back to what Qt knows, which is the app's own windows only.
  QPoint pointerLocation() const override;
  Qt::MouseButtons pressedMouseButtons() const override;
  PointerState pointer() const override;
  bool waitForInput(std::function<void()> handler) override;
  bool dragSourceActive() const override;
  // By the keyboard's XKB key names ("AE01"), which name places, not characters; read once.
  Qt::Key usKeyAt(quint32 nativeScanCode) const override;

private:
  struct Private;
  std::shared_ptr<Private> d;  // shared with the tokens, which outlive the monitor safely
};
