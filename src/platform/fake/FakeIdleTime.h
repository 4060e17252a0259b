#pragma once
// Idle times that a test sets by hand, per kind of input.

#include "platform/IdleTime.h"

#include <QHash>

class FakeIdleTime final : public IdleTime {
public:
  double secondsSinceLastEvent(InputEventKind kind) const override {
    asked << kind;
    return seconds.value(kind, 1e9);
  }
  // Every kind at once.
  void setAll(double value) {
    for (InputEventKind k : {InputEventKind::keyDown, InputEventKind::mouseMoved, InputEventKind::leftMouseDown,
                             InputEventKind::scrollWheel})
      seconds[k] = value;
  }

  QHash<InputEventKind, double> seconds;  // a kind not set reads as long idle
  mutable QList<InputEventKind> asked;
};
