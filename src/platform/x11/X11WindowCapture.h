#pragma once
// Window streams over an Xlib connection of our own: XComposite keeps the client window's pixels
// in a pixmap, XDamage tells when they change, MIT-SHM grabs them.

#include "platform/WindowCapture.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QHash>

#include <optional>

namespace X11Extensions {
struct CompositeFunctions;
struct DamageFunctions;
struct ShmFunctions;
}  // namespace X11Extensions

class X11WindowCapture final : public WindowCapture {
public:
  // An empty display name means $DISPLAY.
  explicit X11WindowCapture(const QByteArray& displayName = {});
  ~X11WindowCapture() override;

  // The display answers and has the three extensions, asked for at the first call.
  bool available() const;
  std::optional<QSize> windowSize(quint64 window) const override;
  double scale() const override;
  std::unique_ptr<WindowStream> start(quint64 window, QSize size) override;

  class Stream;

private:
  friend class Stream;
  bool hasExtensions() const;
  X11LazyConnection x;
  mutable const X11Extensions::CompositeFunctions* xcomposite = nullptr;
  mutable const X11Extensions::DamageFunctions* xdamage = nullptr;
  mutable const X11Extensions::ShmFunctions* xshm = nullptr;
  mutable int damageEvents = 0;
  mutable std::optional<bool> extensions;  // unknown until asked
  QHash<quint64, Stream*> streams;         // by window
};
