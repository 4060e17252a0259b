#pragma once
// A scripted workspace for tests.

#include "platform/Workspace.h"

class FakeWorkspace final : public Workspace {
public:
  bool available() const override { return isAvailable; }
  std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
  bool reduceMotion() const override { return reducedMotion; }

  // Makes `app` frontmost and sends the activation, as the desktop does.
  void activate(const RunningApplication& app) {
    frontmost = app;
    didActivateApplication.send(app);
  }
  void setReduceMotion(bool on) { reducedMotion = on; }

  // Assigned directly, these change the state silently (a start state, no active window).
  std::optional<RunningApplication> frontmost;
  bool reducedMotion = false;
  bool isAvailable = true;
};
