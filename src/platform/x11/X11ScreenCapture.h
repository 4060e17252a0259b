#pragma once
// Screen and window pixels by XGetImage, window frames and the window under a point through the
// window tree (the client is the window that carries WM_STATE), and the picker as an active
// pointer grab on the root window, over an Xlib connection of our own.

#include "platform/ScreenCapture.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>

class X11ScreenCapture final : public ScreenCapture {
public:
  // An empty display name means $DISPLAY.
  explicit X11ScreenCapture(const QByteArray& displayName = {});
  ~X11ScreenCapture() override;

  bool available() const;
  bool preflight() const override { return available(); }
  QImage captureScreen(const QRect& rect) override;
  QImage captureWindow(quint64 window) override;
  std::optional<QRect> windowFrame(quint64 window) const override;
  std::optional<quint64> windowAt(QPoint point) const override;
  std::optional<qint64> windowPID(quint64 window) const override;
  bool pick(std::function<void(std::optional<quint64>)> done) override;
  bool picking() const override { return bool(onPicked); }
  void cancelPick() override;

private:
  void finishPick(std::optional<quint64> window);
  X11LazyConnection x;
  std::function<void(std::optional<quint64>)> onPicked;
  unsigned long cursor = 0;
};
