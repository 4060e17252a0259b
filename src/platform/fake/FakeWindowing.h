#pragma once
// Scripted window services for tests: screens as given, shows that really show the widget, and
// focus changes sent on request.

#include "platform/Windowing.h"

#include <QWidget>

class FakeWindowing final : public Windowing {
public:
  FakeWindowing() { frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 805)}}; }

  const QList<ScreenFrames>& screens() const override { return frames; }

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
  bool active = false;
  const QWidget* key = nullptr;
  int activations = 0;
  int passiveShows = 0;
  bool composited = true;
  bool focusHidden = false;
};
