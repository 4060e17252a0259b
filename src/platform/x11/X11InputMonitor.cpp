#include "platform/x11/X11InputMonitor.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RawScroll.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include "platform/x11/X11Extensions.h"

#include <X11/XKBlib.h>

namespace {

// X reports device pixels; Qt's screens keep their native origin and scale from there.
QPoint toLogical(QPoint native) {
  if (!qGuiApp) return native;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (QScreen* screen : screens) {
    const qreal ratio = screen->devicePixelRatio();
    const QRect logical = screen->geometry();
    const QRect nativeRect(logical.topLeft(), logical.size() * ratio);
    if (!nativeRect.contains(native)) continue;
    if (ratio == 1) return native;
    const QPointF offset = QPointF(native - logical.topLeft()) / ratio;
    return logical.topLeft() + offset.toPoint();
  }
  return native;
}

Qt::MouseButtons buttonsOf(unsigned int mask) {
  Qt::MouseButtons buttons;
  if (mask & Button1Mask) buttons |= Qt::LeftButton;
  if (mask & Button2Mask) buttons |= Qt::MiddleButton;
  if (mask & Button3Mask) buttons |= Qt::RightButton;
  return buttons;
}

// The US key, unshifted, of the main block's key that XKB names `name`: "AE01" is the first key
// of the digit row, "AB08" the eighth of the bottom row. The Qt codes of these keys are the
// upper-case ASCII codes of their characters.
Qt::Key usKeyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> rows[] = {
      {"AE", "1234567890-="}, {"AD", "QWERTYUIOP[]"}, {"AC", "ASDFGHJKL;'"}, {"AB", "ZXCVBNM,./"}};
  if (name == "TLDE") return Qt::Key_QuoteLeft;
  if (name == "BKSL") return Qt::Key_Backslash;
  if (name.size() != 4 || name[2] < '0' || name[2] > '9' || name[3] < '0' || name[3] > '9') return Qt::Key_unknown;
  const size_t index = size_t((name[2] - '0') * 10 + (name[3] - '0'));
  for (const auto& [row, keys] : rows)
    if (name.substr(0, 2) == row && index >= 1 && index <= keys.size()) return Qt::Key(keys[index - 1]);
  return Qt::Key_unknown;
}

}  // namespace

struct X11InputMonitor::Private {
  struct Device {
    int id = 0;
    std::vector<int> scrollValuators;
  };

  Display* display() const { return connection->display(); }
  bool hasXInput();
  void updateSelection();
  void reloadDevices();
  PointerState read();
  void handle(XEvent& event);
  bool queryPointer(int& x, int& y, unsigned int& mask) const;

  std::unique_ptr<X11Connection> connection;
  Window root = 0;
  const X11Extensions::XInputFunctions* xi = nullptr;
  bool xiAsked = false;
  int xiOpcode = -1;  // none without XInput2
  Stream<> scrolls;
  bool selected = false;
  bool devicesStale = true;
  // Raw events are watched for one waiter until the first one comes.
  bool watchingPointer = false;
  std::function<void()> onInput;
  // The last read's answer, to tell whether the pointer moved before the raw events were watched.
  int lastX = 0;
  int lastY = 0;
  unsigned int lastMask = 0;
  bool lastValid = false;

  void inputArrived() {
    watchingPointer = false;
    updateSelection();
    if (auto handler = std::exchange(onInput, {})) handler();
  }
  // Physical devices only: raw events also arrive once more for their master, which is skipped.
  std::vector<Device> devices;

  Atom dndSelection = 0;              // interned at the first ask
  std::array<Qt::Key, 256> places{};  // by X keycode
  bool placesRead = false;
  void readPlaces();
};

void X11InputMonitor::Private::readPlaces() {
  placesRead = true;
  places.fill(Qt::Key_unknown);
  XkbDescPtr keyboard = XkbGetMap(display(), 0, XkbUseCoreKbd);
  if (!keyboard) return;
  if (XkbGetNames(display(), XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && code < int(places.size()); ++code) {
      const char* name = keyboard->names->keys[code].name;
      places[size_t(code)] = usKeyNamed(std::string_view(name, strnlen(name, XkbKeyNameLength)));
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  connection->drainQueuedSoon();
}

bool X11InputMonitor::dragSourceActive() const {
  if (!available()) return false;
  if (!d->dndSelection) d->dndSelection = XInternAtom(d->display(), "XdndSelection", False);
  const bool owned = XGetSelectionOwner(d->display(), d->dndSelection) != 0;
  d->connection->drainQueuedSoon();
  return owned;
}

Qt::Key X11InputMonitor::usKeyAt(quint32 nativeScanCode) const {
  if (!available() || nativeScanCode >= d->places.size()) return Qt::Key_unknown;
  if (!d->placesRead) d->readPlaces();
  return d->places[nativeScanCode];
}

X11InputMonitor::X11InputMonitor(const QByteArray& displayName) : d(std::make_shared<Private>()) {
  d->connection = X11Connection::open(displayName);
  if (!d->connection) return;
  Display* dpy = d->display();
  d->root = DefaultRootWindow(dpy);
  Private* p = d.get();
  d->connection->setHandlers([p](XEvent& event) { p->handle(event); }, {});
}

X11InputMonitor::~X11InputMonitor() = default;

bool X11InputMonitor::available() const {
  return d->connection && d->connection->alive();
}

PointerState X11InputMonitor::pointer() const {
  if (!available()) return {QCursor::pos(), QGuiApplication::mouseButtons()};
  return d->read();
}

// Every read asks the server: an answer kept until raw input came missed every warp for up to a
// second, and warps are how xdotool and remote desktops move the pointer.
PointerState X11InputMonitor::Private::read() {
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  if (!queryPointer(x, y, mask)) return {QCursor::pos(), QGuiApplication::mouseButtons()};
  lastX = x;
  lastY = y;
  lastMask = mask;
  lastValid = true;
  return {toLogical(QPoint(x, y)), buttonsOf(mask)};
}

// XInput2 is asked for by the first wait or scroll monitor, not at start: a run that never watches
// raw input never maps its library.
bool X11InputMonitor::Private::hasXInput() {
  if (xiAsked) return xiOpcode >= 0;
  xiAsked = true;
  xi = X11Extensions::functions<X11Extensions::XInputFunctions>();
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (!xi || !XQueryExtension(display(), "XInputExtension", &opcode, &firstEvent, &firstError)) return false;
  // 2.1 and later deliver raw events while another client holds a grab, and name scroll axes.
  int major = 2;
  int minor = 2;
  if (xi->XIQueryVersion(display(), &major, &minor) == Success) xiOpcode = opcode;
  connection->drainQueuedSoon();
  return xiOpcode >= 0;
}

bool X11InputMonitor::waitForInput(std::function<void()> handler) {
  if (!available() || !d->hasXInput()) return false;
  d->onInput = std::move(handler);
  d->watchingPointer = true;
  d->updateSelection();
  // A move between the caller's read and the selection above sent its raw events to nobody: one
  // more read after it tells, and then the wait ends at once, after the caller has returned.
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  const bool moved =
      !d->lastValid || !d->queryPointer(x, y, mask) || x != d->lastX || y != d->lastY || mask != d->lastMask;
  if (moved) {
    std::weak_ptr<Private> weak = d;
    QTimer::singleShot(0, qApp, [weak] {
      if (auto p = weak.lock(); p && p->watchingPointer) p->inputArrived();
    });
  }
  return true;
}

std::unique_ptr<MonitorToken> X11InputMonitor::addGlobalScrollMonitor(std::function<void()> handler) {
  if (!available() || !d->hasXInput()) return nullptr;
  auto subscription = std::make_shared<Subscription>(d->scrolls.sink(std::move(handler)));
  d->updateSelection();
  std::weak_ptr<Private> weak = d;
  return std::make_unique<MonitorToken>(Subscription([subscription, weak] {
    subscription->cancel();
    if (auto p = weak.lock()) p->updateSelection();
  }));
}

bool X11InputMonitor::Private::queryPointer(int& x, int& y, unsigned int& mask) const {
  Window rootReturn = 0;
  Window child = 0;
  int windowX = 0;
  int windowY = 0;
  XQueryPointer(display(), root, &rootReturn, &child, &x, &y, &windowX, &windowY, &mask);
  connection->drainQueuedSoon();
  return connection->alive();
}

QPoint X11InputMonitor::pointerLocation() const {
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  if (!available() || !d->queryPointer(x, y, mask)) return QCursor::pos();
  return toLogical(QPoint(x, y));
}

Qt::MouseButtons X11InputMonitor::pressedMouseButtons() const {
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  if (!available() || !d->queryPointer(x, y, mask)) return QGuiApplication::mouseButtons();
  return buttonsOf(mask);
}

// Raw events flow only while someone listens: raw motion wakes us on every pointer move.
void X11InputMonitor::Private::updateSelection() {
  const bool wanted = !scrolls.empty() || watchingPointer;
  if (wanted == selected || !xi || !connection->alive()) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (wanted) {
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_HierarchyChanged);
    XISetMask(bits, XI_DeviceChanged);
  }
  XIEventMask mask{XIAllDevices, int(sizeof bits), bits};
  xi->XISelectEvents(display(), root, &mask, 1);
  XFlush(display());
  selected = wanted;
  devicesStale = true;
}

void X11InputMonitor::Private::reloadDevices() {
  devicesStale = false;
  devices.clear();
  int count = 0;
  XIDeviceInfo* info = xi->XIQueryDevice(display(), XIAllDevices, &count);
  if (!info) return;
  for (int i = 0; i < count; ++i) {
    if (info[i].use != XISlavePointer && info[i].use != XIFloatingSlave) continue;
    Device device{info[i].deviceid, {}};
    for (int c = 0; c < info[i].num_classes; ++c)
      if (info[i].classes[c]->type == XIScrollClass)
        device.scrollValuators.push_back(reinterpret_cast<XIScrollClassInfo*>(info[i].classes[c])->number);
    devices.push_back(std::move(device));
  }
  xi->XIFreeDeviceInfo(info);
}

void X11InputMonitor::Private::handle(XEvent& event) {
  XGenericEventCookie& cookie = event.xcookie;
  if (cookie.type != GenericEvent || cookie.extension != xiOpcode) return;
  if (cookie.evtype == XI_HierarchyChanged || cookie.evtype == XI_DeviceChanged) {
    devicesStale = true;
    return;
  }
  if (cookie.evtype != XI_RawButtonPress && cookie.evtype != XI_RawButtonRelease && cookie.evtype != XI_RawMotion)
    return;
  // The first raw input ends the wait; nothing more needs watching for it.
  if (watchingPointer) inputArrived();
  if (scrolls.empty() || cookie.evtype == XI_RawButtonRelease) return;
  if (!XGetEventData(display(), &cookie)) return;
  const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
  if (devicesStale) reloadDevices();
  bool scroll = false;
  for (const Device& device : devices) {
    if (device.id != raw->deviceid) continue;
    RawScrollFields fields;
    fields.buttonPress = cookie.evtype == XI_RawButtonPress;
    fields.detail = raw->detail;
    fields.emulated = (raw->flags & XIPointerEmulated) != 0;
    fields.mask = {raw->valuators.mask, size_t(std::max(raw->valuators.mask_len, 0))};
    fields.values = raw->valuators.values;
    scroll = isRawScroll(fields, device.scrollValuators);
    break;
  }
  XFreeEventData(display(), &cookie);
  if (!scroll) return;
  // Raw events carry no position; the scroll goes to whatever is under the pointer now.
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  if (queryPointer(x, y, mask) && InputMonitor::isOverOwnWindow(toLogical(QPoint(x, y)))) return;
  scrolls.send();
}

std::unique_ptr<InputMonitor> InputMonitor::createSystem() {
  return std::make_unique<X11InputMonitor>();
}
