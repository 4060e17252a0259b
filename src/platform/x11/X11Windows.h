#pragma once
// The window manager's view of the desktop over an xcb connection of our own: its client list
// and what each client window says about itself, and the EWMH requests a pager sends. xcb is
// thread-safe, so reads may come from any thread. Used only inside src/platform/x11.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class X11Windows {
public:
  struct Client {
    quint32 window = 0;
    qint64 pid = 0;  // 0 when the window names no process of this machine
    QString instance, className;
    QString title;
    bool regular = true;  // a normal window the task bar lists
    bool hidden = false;  // minimised
  };

  // nullptr when the display cannot be opened. An empty name means $DISPLAY.
  static std::unique_ptr<X11Windows> open(const QByteArray& displayName);
  ~X11Windows();
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  bool alive() const;

  // _NET_CLIENT_LIST: managed top-level windows in the order they were first mapped.
  std::vector<quint32> clientList() const;
  // _NET_CLIENT_LIST_STACKING, front window first; the client list when the manager has none.
  std::vector<quint32> frontToBack() const;
  // Every window's properties, read in one pipelined batch.
  std::vector<Client> describe(const std::vector<quint32>& windows) const;
  // The pid of each window (0 when none or not local), in one batch.
  std::vector<qint64> pids(const std::vector<quint32>& windows) const;
  // The window's own icon (_NET_WM_ICON): of the sizes it offers, the smallest of at least `size`
  // pixels, else the largest. Null when it offers none.
  QImage icon(quint32 window, int size) const;
  // _NET_ACTIVE_WINDOW; 0 while none is active.
  quint32 activeWindow() const;
  // None when the window is gone.
  std::optional<Client> client(quint32 window) const;

  // _NET_ACTIVE_WINDOW as a pager asks for it: the manager un-minimises, raises and focuses.
  bool requestActivation(quint32 window) const;
  // _NET_MOVERESIZE_WINDOW: the client window at `frame` (root pixels, top-left origin).
  bool requestMoveResize(quint32 window, QRect frame) const;
  // ICCCM WM_CHANGE_STATE to IconicState.
  bool requestMinimize(quint32 window) const;

  // WM_CLIENT_MACHINE may be the full name where gethostname gives the short one, or the reverse.
  static bool isLocalMachine(const QString& machine, const QString& hostName);

private:
  struct Private;
  explicit X11Windows(std::unique_ptr<Private> d);
  std::unique_ptr<Private> d;
};
