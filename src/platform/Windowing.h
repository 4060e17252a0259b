#pragma once
// The desktop's window services for the app's floating panel: the screens, showing the panel on
// every desktop above other windows with or without keyboard focus, and whether the app holds
// the focus.

#include "platform/Observable.h"

#include <QList>
#include <QRect>
#include <QRectF>

#include <memory>

class QWidget;

struct ScreenFrames {
  QRect frame;         // the whole screen
  QRect visibleFrame;  // without the desktop's panels and docks
  bool operator==(const ScreenFrames&) const = default;
};

class Windowing {
public:
  virtual ~Windowing() = default;

  // Every screen, the primary one first, in Qt's global logical coordinates. Cheap enough for
  // every timer tick: no allocation while the screens stay as they are.
  virtual const QList<ScreenFrames>& screens() const = 0;
  // The screen that holds the pointer, which is at `location`: its index in `screens`, or -1
  // without screens. Here the first screen that holds `location`, else the primary one; each X
  // screen counts from an origin of its own, so the X11 form asks the server which one it is.
  virtual int pointerScreen(QPoint location) const {
    const QList<ScreenFrames>& all = screens();
    for (int i = 0; i < all.size(); ++i)
      if (QRectF(all[i].frame).contains(QPointF(location))) return i;
    return all.isEmpty() ? -1 : 0;
  }
  // Opens `window`, not yet shown, on the screen of that index; and the index of the screen a
  // window is on, -1 when unknown.
  virtual void placeOn(QWidget& window, int screen) {
    (void)window;
    (void)screen;
  }
  virtual int screenOf(const QWidget& window) const {
    (void)window;
    return -1;
  }

  // Both show a frameless panel on every desktop, above normal windows, outside task bars and
  // pagers. The first leaves the focus where it is; the second activates the app and gives the
  // panel the keyboard, as the user's own request (a hot key, a tray click).
  virtual void orderFrontRegardless(QWidget& panel) = 0;
  virtual void makeKeyAndOrderFront(QWidget& panel) = 0;

  // Whether a window of this app holds the keyboard focus, and whether `window` is that window.
  virtual bool isActive() const = 0;
  virtual bool isKeyWindow(const QWidget& window) const = 0;
  // Whether the focus is still this app's, in a window it has just hidden: left there, the window
  // manager hands the focus back to another program.
  virtual bool focusInHiddenWindow() const { return false; }

  // Whether a compositing manager draws the screen, so that the see-through parts of a window
  // show what lies under it. Without one they show black: the caller shapes the window instead.
  virtual bool compositing() const { return true; }

  // Sent on the main thread when the focus leaves the app, and when it leaves one of its windows
  // (also for another window of the app).
  Stream<> didResignActive;
  Stream<const QWidget*> didResignKey;
  // Sent on the main thread after a screen was added or removed, or changed its size or usable
  // area; `screens` reads the new ones.
  Stream<> screensChanged;

  // X11 where there is a display; elsewhere what Qt alone can do.
  static std::unique_ptr<Windowing> createSystem();
};
