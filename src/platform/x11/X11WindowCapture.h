#pragma once
// Window streams over an Xlib connection of our own: XComposite keeps the client window's pixels
// in a pixmap, XDamage tells when they change, MIT-SHM grabs them.

#include "platform/WindowCapture.h"

#include <QByteArray>
#include <QHash>

class X11Connection;

class X11WindowCapture final : public WindowCapture {
public:
  // An empty display name means $DISPLAY.
  explicit X11WindowCapture(const QByteArray& displayName = {});
  ~X11WindowCapture() override;

  // The display answers and has the three extensions.
  bool available() const;
  std::optional<QSize> windowSize(quint64 window) const override;
  double scale() const override;
  std::unique_ptr<WindowStream> start(quint64 window, QSize size) override;

  class Stream;

private:
  friend class Stream;
  std::unique_ptr<X11Connection> x;
  int damageEvents = 0;
  bool extensions = false;
  QHash<quint64, Stream*> streams;  // by window
};
