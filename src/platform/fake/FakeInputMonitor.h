#pragma once
// A scripted input monitor for tests.

#include "platform/InputMonitor.h"

class FakeInputMonitor final : public InputMonitor {
public:
  bool available() const override { return isAvailable; }

  std::unique_ptr<MonitorToken> addGlobalScrollMonitor(std::function<void()> handler) override {
    if (!isAvailable || !scrollMonitorsOffered) return nullptr;
    ++*count;
    auto subscription = std::make_shared<Subscription>(scrolls.sink(std::move(handler)));
    return std::make_unique<MonitorToken>(Subscription([subscription, count = count] {
      subscription->cancel();
      --*count;
    }));
  }

  QPoint pointerLocation() const override { return position; }
  Qt::MouseButtons pressedMouseButtons() const override { return buttons; }
  PointerState pointer() const override {
    ++reads;
    return {position, buttons};
  }
  bool waitForInput(std::function<void()> handler) override {
    if (!restWatched) return false;
    waiting = std::move(handler);
    return true;
  }
  bool waitingForInput() const { return bool(waiting); }
  bool dragSourceActive() const override { return dragSource; }

  // A scroll at the pointer: every installed monitor runs, unless one of our windows is there.
  void scroll() const {
    if (!isOverOwnWindow(position)) scrolls.send();
  }
  // Scroll monitors currently installed.
  int installed() const { return *count; }

  void setPointer(QPoint location, Qt::MouseButtons pressed = Qt::NoButton) {
    const bool changed = location != position || pressed != buttons;
    position = location;
    buttons = pressed;
    if (changed)
      if (auto handler = std::exchange(waiting, {})) handler();
  }

  // A pointer moved by another program: nothing announces it.
  void warpPointer(QPoint location) { position = location; }

  bool isAvailable = true;
  // False: a display without XInput2, where the pointer can be read but scrolls not watched.
  bool scrollMonitorsOffered = true;
  // Reads of the pointer through `pointer()`.
  mutable int reads = 0;
  bool restWatched = true;
  bool dragSource = false;

private:
  Stream<> scrolls;
  std::shared_ptr<int> count = std::make_shared<int>(0);
  QPoint position;
  Qt::MouseButtons buttons = Qt::NoButton;
  std::function<void()> waiting;
};
