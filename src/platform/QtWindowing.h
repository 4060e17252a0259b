#pragma once
// The panel's window services as far as Qt alone reaches them: screens from QScreen, focus from
// Qt's focus window. The X11 form adds what the window manager must be told; elsewhere (Wayland,
// offscreen) this is all there is.

#include "platform/Windowing.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

class QtWindowing : public QObject, public Windowing {
public:
  QtWindowing();

  const QList<ScreenFrames>& screens() const override;
  void placeOn(QWidget& window, int screen) override;
  int screenOf(const QWidget& window) const override;
  void orderFrontRegardless(QWidget& panel) override;
  void makeKeyAndOrderFront(QWidget& panel) override;
  bool isActive() const override;
  bool isKeyWindow(const QWidget& window) const override;
  bool focusInHiddenWindow() const override;

protected:
  // Called before every show of a hidden panel: a window manager forgets a window's states when
  // it is withdrawn.
  virtual void beforeMap(QWidget& panel) { (void)panel; }
  // Called once the panel is asked to show, when it is to take the focus; `mapped` tells whether
  // it was already on screen.
  virtual void requestActivation(QWidget& panel, bool mapped);

private:
  void readScreens() const;
  void watchScreen(QScreen* screen);
  void changed();

  mutable QList<ScreenFrames> cached;
  mutable bool stale = true;
  QPointer<QWindow> lastFocus;
};
