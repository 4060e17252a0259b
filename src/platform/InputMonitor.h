#pragma once
// Global input: scroll-wheel events delivered to any application, and the pointer's state.

#include "platform/Observable.h"

#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>

// Keeps a monitor installed; destroying it removes the monitor.
class MonitorToken {
public:
  explicit MonitorToken(Subscription subscription) : subscription(std::move(subscription)) {}

private:
  Subscription subscription;
};

// Where the pointer is and which of its buttons are held, read together.
struct PointerState {
  QPoint location;
  Qt::MouseButtons buttons;
};

class InputMonitor {
public:
  using Token = MonitorToken;
  virtual ~InputMonitor() = default;

  // False when there is no X display to ask.
  virtual bool available() const = 0;
  // Calls `handler` on the main thread for every scroll that goes to another application: scrolls
  // while the pointer is over one of our own windows (`isOverOwnWindow`) are left out. nullptr
  // when the system offers no such monitor.
  [[nodiscard]] virtual std::unique_ptr<MonitorToken> addGlobalScrollMonitor(std::function<void()> handler) = 0;

  // In Qt's global logical coordinates. Both are cheap enough to poll many times a second.
  virtual QPoint pointerLocation() const = 0;
  virtual Qt::MouseButtons pressedMouseButtons() const = 0;
  // Both at once, in one read of the display: what a timer tick reads.
  virtual PointerState pointer() const = 0;
  // For a caller with nothing to do while the pointer rests: calls `handler` once, on the main
  // thread, at the next pointer motion or button change, from a device or from XTest. A pointer
  // warped by another program sends no input and is noticed at its next move. False, and no
  // call, where rest cannot be watched; a later wait replaces an earlier one.
  virtual bool waitForInput(std::function<void()> handler) = 0;
  // Whether another program's drag and drop may be under way: a drag source holds X's
  // XdndSelection. Some sources keep it after their drag ended, so it counts only while a button
  // is held.
  virtual bool dragSourceActive() const { return false; }

  // The key that the US layout has, unshifted, at the place on the keyboard of the key with
  // native scan code `nativeScanCode` (QKeyEvent::nativeScanCode): Qt::Key_1 for the key left of
  // "2" whatever the layout prints on it and whichever modifiers are held. Covers the main block
  // of letters, digits and punctuation; Qt::Key_unknown elsewhere and without a display.
  virtual Qt::Key usKeyAt(quint32 nativeScanCode) const {
    (void)nativeScanCode;
    return Qt::Key_unknown;
  }

  // The desktop's own monitor: X11 where there is a display.
  static std::unique_ptr<InputMonitor> createSystem();

  // Whether a visible window of this application is the topmost window at `location` (global
  // logical coordinates).
  static bool isOverOwnWindow(QPoint location);
};
