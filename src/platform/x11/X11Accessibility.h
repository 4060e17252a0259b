#pragma once
// The Switch list's accessibility reads on X11: an application's "AXWindows" are the managed
// top-level windows of its process, front first; a window's "AXTitle" is its _NET_WM_NAME and
// "AXMinimized" its hidden state; "AXRaise" and un-minimising are EWMH activation requests. The
// X server answers these reads itself, so no application can stall them and the messaging
// time-out has nothing to bound. Reads within a fifth of a second share one snapshot of the
// window manager's list, so listing every app's windows costs two round trips, not two per window.
// Content elements (other applications' text) and an application's "AXFocusedWindow" are read over
// AT-SPI, on its reader's thread.
// The window manager's list is open to every client of the server, so window reads and requests
// need only the display; content reads need the app's accessibility check (AccessibilityTrust),
// for which tests pass their own.

#include "platform/Accessibility.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class X11Windows;

class X11Accessibility final : public Accessibility {
public:
  // An empty display name means $DISPLAY. Without a display nothing is trusted.
  explicit X11Accessibility(const QByteArray& displayName = {}, std::function<bool()> trust = {});
  ~X11Accessibility() override;

  bool isProcessTrusted() const override;
  bool windowsTrusted() const override;
  std::optional<AXValue> attribute(const AXElement& element, const QString& name) const override;
  QList<std::optional<AXValue>> attributes(const AXElement& element, const QStringList& names) const override;
  bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override;
  bool performAction(const AXElement& element, const QString& action) override;
  std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) const override;
  std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                const AXValue& parameter) const override;
  void perform(std::function<void()> job, AXReadLimits limits = {}) override;

private:
  struct Snapshot;
  std::shared_ptr<const Snapshot> current() const;
  // The window manager's list, opened by the first read of a window: a run that never lists
  // windows keeps no connection (and its buffers) for it.
  X11Windows* windows() const;

  const QByteArray displayName;
  mutable std::once_flag opened;
  mutable std::unique_ptr<X11Windows> connection;
  std::function<bool()> trust;
  mutable std::mutex mutex;
  mutable std::shared_ptr<const Snapshot> snapshot;
};
