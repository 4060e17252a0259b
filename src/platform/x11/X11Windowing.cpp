#include "platform/x11/X11Windowing.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

enum AtomIndex {
  NetWmState,
  NetWmStateSticky,
  NetWmStateAbove,
  NetWmStateSkipTaskbar,
  NetWmStateSkipPager,
  NetWmDesktop,
  NetActiveWindow,
  AtomCount
};
const char* const atomNames[AtomCount] = {"_NET_WM_STATE",
                                          "_NET_WM_STATE_STICKY",
                                          "_NET_WM_STATE_ABOVE",
                                          "_NET_WM_STATE_SKIP_TASKBAR",
                                          "_NET_WM_STATE_SKIP_PAGER",
                                          "_NET_WM_DESKTOP",
                                          "_NET_ACTIVE_WINDOW"};

// EWMH: a source indication of 2 says the request stands for a user's own action, which window
// managers honour without their focus-stealing checks.
constexpr long sourceUserAction = 2;
constexpr unsigned long allDesktops = 0xFFFFFFFF;

}  // namespace

struct X11Windowing::Private {
  std::unique_ptr<X11Connection> connection;
  Window root = 0;
  Atom atoms[AtomCount] = {};
  Atom compositor = 0;           // the compositing manager's selection of our screen
  Window watched = 0;            // the panel, once its map notifications are selected
  Window pendingActivation = 0;  // activate once it is mapped

  void activate(Window window) {
    Display* dpy = connection->display();
    // The window manager of the window's own X screen listens on that screen's root.
    Window target = root;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(dpy, window, &target, &x, &y, &width, &height, &border, &depth)) target = root;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms[NetActiveWindow];
    event.xclient.format = 32;
    event.xclient.data.l[0] = sourceUserAction;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, target, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(dpy);
  }
};

X11Windowing::X11Windowing(const QByteArray& displayName) : d(std::make_unique<Private>()) {
  // Our window ids are Qt's only when Qt draws on the same X server.
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  d->connection = X11Connection::open(displayName);
  if (!d->connection) return;
  Display* dpy = d->connection->display();
  d->root = DefaultRootWindow(dpy);
  XInternAtoms(dpy, const_cast<char**>(atomNames), AtomCount, False, d->atoms);
  const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
  d->compositor = XInternAtom(dpy, selection.constData(), False);
  Private* p = d.get();
  d->connection->setHandlers(
      [p](XEvent& event) {
        if (event.type == MapNotify && event.xmap.window == p->pendingActivation)
          p->activate(std::exchange(p->pendingActivation, 0));
      },
      {});
}

X11Windowing::~X11Windowing() = default;

bool X11Windowing::available() const {
  return d->connection && d->connection->alive();
}

bool X11Windowing::compositing() const {
  if (!available()) return QtWindowing::compositing();
  return XGetSelectionOwner(d->connection->display(), d->compositor) != 0;
}

int X11Windowing::pointerScreen(QPoint location) const {
  const int byLocation = QtWindowing::pointerScreen(location);
  if (!available() || !qGuiApp) return byLocation;
  Display* dpy = d->connection->display();
  const int count = ScreenCount(dpy);
  if (count < 2) return byLocation;
  // Only the root of the pointer's own screen answers that it holds the pointer.
  int held = -1;
  for (int n = 0; n < count && held < 0; ++n) {
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(dpy, RootWindow(dpy, n), &root, &child, &rootX, &rootY, &x, &y, &mask)) held = n;
  }
  d->connection->drainQueuedSoon();
  if (held < 0) return byLocation;
  // Qt makes one group of sibling screens per X screen: the display's own first, then the others
  // by number.
  const QList<QScreen*> all = QGuiApplication::screens();
  std::vector<QList<QScreen*>> groups;
  for (QScreen* screen : all) {
    bool known = false;
    for (const QList<QScreen*>& group : groups) known = known || group.contains(screen);
    if (!known) groups.push_back(screen->virtualSiblings());
  }
  if (int(groups.size()) != count) return byLocation;
  const int own = DefaultScreen(dpy);
  const int place = held == own ? 0 : held < own ? held + 1 : held;
  const QList<QScreen*>& group = groups[size_t(place)];
  if (group.isEmpty()) return byLocation;
  for (QScreen* screen : group)
    if (QRectF(screen->geometry()).contains(QPointF(location))) return int(all.indexOf(screen));
  return int(all.indexOf(group.first()));
}

void X11Windowing::beforeMap(QWidget& panel) {
  if (!available()) return;
  Display* dpy = d->connection->display();
  const Window window = panel.winId();
  const Atom states[] = {d->atoms[NetWmStateSticky], d->atoms[NetWmStateAbove], d->atoms[NetWmStateSkipTaskbar],
                         d->atoms[NetWmStateSkipPager]};
  // On a withdrawn window the states are plain properties; Qt merges its own into them at map.
  XChangeProperty(dpy, window, d->atoms[NetWmState], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states), int(std::size(states)));
  const unsigned long desktop = allDesktops;
  XChangeProperty(dpy, window, d->atoms[NetWmDesktop], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  if (d->watched != window) {
    XSelectInput(dpy, window, StructureNotifyMask);
    d->watched = window;
  }
  // Qt maps over its own connection: the server must have our properties first.
  XSync(dpy, False);
  d->connection->drainQueuedSoon();
}

void X11Windowing::requestActivation(QWidget& panel, bool mapped) {
  if (!available()) return QtWindowing::requestActivation(panel, mapped);
  // A window manager acts only on windows it manages, which it does from the map on.
  if (mapped)
    d->activate(panel.winId());
  else
    d->pendingActivation = panel.winId();
}

std::unique_ptr<Windowing> Windowing::createSystem() {
  auto x11 = std::make_unique<X11Windowing>();
  if (x11->available()) return x11;
  return std::make_unique<QtWindowing>();
}
