/*
 * Lists the X server's client windows with the file name of each owner's executable, and moves a
 * window on request. Both go through one connection that the first call of either opens; if that
 * open fails it is not repeated, and the list stays empty and place() returns false.
 */
#include "platform/BrowserWindows.h"
#include "platform/x11/X11Windows.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

class X11BrowserWindows final : public BrowserWindows {
public:
  std::vector<Window> windows() const override {
    std::vector<Window> out;
    X11Windows* x = connection();
    if (!x || !x->alive()) return out;
    const std::vector<quint32> list = x->clientList();
    const std::vector<qint64> pids = x->pids(list);
    for (size_t i = 0; i < list.size(); ++i) {
      QString exe = pids[i] > 0 ? QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pids[i])) : QString();
      // Linux adds this 10-character suffix once the running binary was replaced or removed:
      // "/opt/web (deleted)" becomes "/opt/web".
      if (exe.endsWith(u" (deleted)")) exe.chop(10);
      out.push_back({list[i], exe.isEmpty() ? QString() : QFileInfo(exe).fileName()});
    }
    return out;
  }
  bool place(quint64 window, QRect frame) override {
    X11Windows* x = connection();
    return x && x->alive() && x->requestMoveResize(quint32(window), frame);
  }

private:
  // Opened by the first ask: most runs never place a browser's window, and a connection holds
  // buffers of its own.
  X11Windows* connection() const {
    std::call_once(opened, [this] { x = X11Windows::open({}); });
    return x.get();
  }
  mutable std::once_flag opened;
  mutable std::unique_ptr<X11Windows> x;
};

}  // namespace

std::unique_ptr<BrowserWindows> BrowserWindows::createSystem() {
  return std::make_unique<X11BrowserWindows>();
}
