#pragma once
// The user's idle time from the X screen-saver extension. The server counts one idle time for
// all input, so every kind of event reads the same value.

#include "platform/IdleTime.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>

#include <memory>
#include <optional>

class X11IdleTime final : public IdleTime {
public:
  // An empty display name means $DISPLAY. Without a display or the extension the user reads as
  // long idle, so that no activity is counted on a guess.
  explicit X11IdleTime(const QByteArray& displayName = {});
  ~X11IdleTime() override;

  double secondsSinceLastEvent(InputEventKind kind) const override;

private:
  X11LazyConnection connection;
  mutable std::optional<bool> extension;  // unknown until the first read
};
