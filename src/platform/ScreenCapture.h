#pragma once
// Pixels of the screen and of other applications' windows, and the click-to-pick window picker.
// X11 asks no permission for either, so Screen Recording reads as granted wherever the display
// can be read; without an X display (a Wayland session) capture is refused and nothing can be
// picked. Rectangles and points are root pixels from the top-left corner. Main thread.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class ScreenCapture {
public:
  virtual ~ScreenCapture() = default;

  // The Screen Recording preflight (silent) and request: granted where capture works.
  virtual bool preflight() const = 0;
  virtual bool request() { return preflight(); }

  // The root window's pixels in `rect`; a null image when they cannot be read.
  virtual QImage captureScreen(const QRect& rect) = 0;
  // A window's own pixels, its whole area; a null image when it is gone or unmapped.
  virtual QImage captureWindow(quint64 window) = 0;
  // A window's frame on the screen; none when it is gone or unmapped.
  virtual std::optional<QRect> windowFrame(quint64 window) const = 0;
  // The application window topmost at `point` (the client, not the window manager's frame).
  virtual std::optional<quint64> windowAt(QPoint point) const = 0;
  virtual std::optional<qint64> windowPID(quint64 window) const = 0;

  // Lets the user click one window: a crosshair over the whole screen; a left click picks the
  // application window under it, Escape or a right click cancels (none). False, and no call,
  // when the pointer cannot be grabbed (another program holds it) or a pick runs already.
  virtual bool pick(std::function<void(std::optional<quint64> window)> done) = 0;
  virtual bool picking() const = 0;
  // Ends a pick without a call.
  virtual void cancelPick() = 0;

  // X11 where there is a display; elsewhere a capture that refuses everything.
  static std::unique_ptr<ScreenCapture> createSystem();
};
