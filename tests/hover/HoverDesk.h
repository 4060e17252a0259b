#pragma once
// The desktop doubles the screen readers run on, and the services made of them. `blocking`
// decides when work meant for other threads runs.

#include "hover/HoverServices.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeScreenCapture.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/fake/FakeWorkspace.h"

struct HoverDesk {
  FakeWorkspace workspace;
  FakeWindowing windowing;
  FakeInputMonitor input;
  FakeAccessibility ax;
  FakeScreenCapture capture;
  FakeTextRecognizer engine;
  FakeClock clock;

  HoverServices services(std::function<void(std::function<void()>, std::function<void()>)> blocking) {
    HoverServices s{&workspace, &windowing, &input, &ax, &capture, &engine, &clock, 4242, {}, {}};
    s.background = blocking;
    s.reading = std::move(blocking);
    return s;
  }
};
