#pragma once
// The panel's window services on X11: what Qt does, plus the EWMH hints Qt has no flag for (on
// every desktop, outside task bars and pagers), an activation request that the window manager
// takes as the user's own, whether a compositing manager runs, and which X screen holds the
// pointer.

#include "platform/QtWindowing.h"

#include <QByteArray>

#include <memory>

class X11Windowing final : public QtWindowing {
public:
  // An empty display name means $DISPLAY. Without a display it does what QtWindowing does.
  explicit X11Windowing(const QByteArray& displayName = {});
  ~X11Windowing() override;

  bool available() const;
  int pointerScreen(QPoint location) const override;
  // A round trip: whether `_NET_WM_CM_S<screen>` has an owner.
  bool compositing() const override;

protected:
  void beforeMap(QWidget& panel) override;
  void requestActivation(QWidget& panel, bool mapped) override;

private:
  struct Private;
  std::unique_ptr<Private> d;
};
