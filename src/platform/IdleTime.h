#pragma once
// How long ago the user last gave input of one kind, in the whole session.

#include <memory>

enum class InputEventKind { leftMouseDown = 1, mouseMoved = 5, keyDown = 10, scrollWheel = 22 };

class IdleTime {
public:
  virtual ~IdleTime() = default;
  // Seconds since the last event of that kind; a very large value when it cannot be told.
  virtual double secondsSinceLastEvent(InputEventKind kind) const = 0;

  // The desktop's own: the X11 screen saver's idle time where there is a display.
  static std::unique_ptr<IdleTime> createSystem();
};
