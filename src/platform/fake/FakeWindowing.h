#pragma once
// Scripted window services for tests: screens as given (and which holds the pointer, when two
// share coordinates), shows that really show the widget, and focus changes sent on request.

#include "platform/Windowing.h"

#include <QWidget>

#include <map>

class FakeWindowing final : public Windowing {
public:
  FakeWindowing() { frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 805)}}; }

  const QList<ScreenFrames>& screens() const override { return frames; }
  int pointerScreen(QPoint location) const override {
    return pointerHeld >= 0 ? pointerHeld : Windowing::pointerScreen(location);
  }
  void placeOn(QWidget& window, int screen) override { placed[&window] = screen; }
  int screenOf(const QWidget& window) const override {
    const auto at = placed.find(&window);
    return at == placed.end() ? -1 : at->second;
  }

  void orderFrontRegardless(QWidget& panel) override {
    panel.setAttribute(Qt::WA_ShowWithoutActivating, true);
    panel.show();
    ++passiveShows;
  }
  void makeKeyAndOrderFront(QWidget& panel) override {
    panel.show();
    ++activations;
    active = true;
    key = &panel;
  }
  bool isActive() const override { return active; }
  bool isKeyWindow(const QWidget& window) const override { return key == &window; }
  bool compositing() const override { return composited; }
  bool focusInHiddenWindow() const override { return focusHidden; }

  // Another program takes the focus.
  void resignActive() {
    const QWidget* was = key;
    active = false;
    key = nullptr;
    if (was) didResignKey.send(was);
    didResignActive.send();
  }

  QList<ScreenFrames> frames;
  int pointerHeld = -1;  // the screen that holds the pointer, whatever its location says
  std::map<const QWidget*, int> placed;
  bool active = false;
  const QWidget* key = nullptr;
  int activations = 0;
  int passiveShows = 0;
  bool composited = true;
  bool focusHidden = false;
};
