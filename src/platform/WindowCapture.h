#pragma once
// Live frames of one window of another application. The X11 form has the server keep the
// window's pixels off the screen's own drawing (XComposite, the client window, not the window
// manager's frame), hears each change (XDamage) and grabs the window's pixmap after it through
// shared memory (MIT-SHM), at most 30 times a second. A grab after a change is a complete frame.
// Without an X display nothing can be captured. Main thread.

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class WindowStream {
public:
  // Dropping the stream ends the capture; no callback runs after it.
  virtual ~WindowStream() = default;
  // Each complete frame, exactly the size the stream was started with: a window of another size
  // (also after a resize) is scaled in whole, its aspect kept, on black.
  std::function<void(const QImage& frame)> frame;
  // The window was unmapped or destroyed, or the display went: no frame follows.
  std::function<void()> stopped;
};

class WindowCapture {
public:
  virtual ~WindowCapture() = default;
  // The window's size in pixels; none when it is gone or not shown.
  virtual std::optional<QSize> windowSize(quint64 window) const = 0;
  // Pixels per point of the screen.
  virtual double scale() const = 0;
  // Starts capturing `window` into frames of `size` pixels; none when it cannot be captured.
  virtual std::unique_ptr<WindowStream> start(quint64 window, QSize size) = 0;

  // X11 where the display has the three extensions; elsewhere a capture that refuses everything.
  static std::unique_ptr<WindowCapture> createSystem();
};
