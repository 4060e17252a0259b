/*
 * Reads window properties from the X server and sends pager-style requests to the window manager,
 * over one xcb connection that open() makes and the destructor closes. Private::ask sends a
 * property request and returns a cookie, Private::take waits for its reply, and Reply hands the
 * data out when type and format match. The batch readers send their requests before they take the
 * first reply, so a long window list costs few round trips. A failed read comes out as an empty
 * value, not as an error. Requests to the manager go through Private::send.
 */
#include "platform/x11/X11Windows.h"

#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

namespace {

// Indexes both atomNames and Private::atoms, so a new entry needs its name at the same position
// below. A name left out would be a null pointer that open() passes to strlen.
enum AtomIndex {
  NetClientList,
  NetClientListStacking,
  NetActiveWindow,
  NetWmPid,
  NetWmName,
  NetWmIcon,
  NetWmWindowType,
  NetWmWindowTypeNormal,
  NetWmWindowTypeDialog,
  NetWmState,
  NetWmStateHidden,
  NetWmStateSkipTaskbar,
  WmState,
  WmChangeState,
  Utf8String,
  NetMoveResizeWindow,
  AtomCount
};
const char* const atomNames[AtomCount] = {"_NET_CLIENT_LIST",
                                          "_NET_CLIENT_LIST_STACKING",
                                          "_NET_ACTIVE_WINDOW",
                                          "_NET_WM_PID",
                                          "_NET_WM_NAME",
                                          "_NET_WM_ICON",
                                          "_NET_WM_WINDOW_TYPE",
                                          "_NET_WM_WINDOW_TYPE_NORMAL",
                                          "_NET_WM_WINDOW_TYPE_DIALOG",
                                          "_NET_WM_STATE",
                                          "_NET_WM_STATE_HIDDEN",
                                          "_NET_WM_STATE_SKIP_TASKBAR",
                                          "WM_STATE",
                                          "WM_CHANGE_STATE",
                                          "UTF8_STRING",
                                          "_NET_MOVERESIZE_WINDOW"};

constexpr uint32_t maximumLongs = 1024;  // titles and classes fit in 4 KiB; lists in 1024 items
// Icons come in several sizes in one property: a 256-pixel one and its smaller copies fit.
constexpr uint32_t maximumIconLongs = 1 << 18;
// A width or height above this is taken as bad data and ends the walk in icon().
constexpr uint32_t maximumIconSide = 1024;
// Used both ways: as the first item of WM_STATE when reading, and as the argument of
// WM_CHANGE_STATE when asking.
constexpr int iconicState = 3;

// Owns one reply, which xcb allocates with malloc. A copy would free it twice, so take() fills a
// Reply in place. A null reply, as a vanished window gives, reads as empty.
struct Reply {
  xcb_get_property_reply_t* reply = nullptr;
  ~Reply() { std::free(reply); }
  const void* value() const { return reply ? xcb_get_property_value(reply) : nullptr; }
  // In bytes.
  int length() const { return reply ? xcb_get_property_value_length(reply) : 0; }
  // A property the window lacks comes back as a reply of format 0, so it fails here without a test
  // of its own.
  bool of(xcb_atom_t type, uint8_t format) const {
    return reply && (type == XCB_ATOM_ANY || reply->type == type) && reply->format == format;
  }
  // xcb packs format-32 items into 4 bytes each, unlike Xlib's longs: a length of 12 bytes gives 3
  // items.
  std::vector<uint32_t> longs(xcb_atom_t type) const {
    if (!of(type, 32)) return {};
    const auto* data = static_cast<const uint32_t*>(value());
    return std::vector<uint32_t>(data, data + length() / 4);
  }
  QByteArray bytes(xcb_atom_t type) const {
    if (!of(type, 8)) return {};
    return QByteArray(static_cast<const char*>(value()), length());
  }
};

}  // namespace

struct X11Windows::Private {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t atoms[AtomCount] = {};
  QString hostName = QSysInfo::machineHostName();

  // Sends the request without waiting. Each cookie has to go to take() once, or xcb holds on to
  // the reply.
  xcb_get_property_cookie_t ask(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
    return xcb_get_property(connection, 0, window, property, type, 0, maximumLongs);
  }
  // The null error pointer makes xcb discard an error and return null, so callers need no special
  // case for a window that closed in the meantime.
  void take(xcb_get_property_cookie_t cookie, Reply& out) const {
    out.reply = xcb_get_property_reply(connection, cookie, nullptr);
  }
  std::vector<uint32_t> rootList(xcb_atom_t property) const {
    Reply r;
    take(ask(root, property, XCB_ATOM_WINDOW), r);
    return r.longs(XCB_ATOM_WINDOW);
  }
  // The message goes to the root window with the two substructure masks, which is how it reaches
  // the window manager; event.window names the window it is about. True means that the flush
  // succeeded, not that the manager acted.
  bool send(xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0,
            uint32_t d4 = 0) const {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    event.data.data32[4] = d4;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection) > 0;
  }
};

std::unique_ptr<X11Windows> X11Windows::open(const QByteArray& displayName) {
  auto d = std::make_unique<Private>();
  int screenNumber = 0;
  d->connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
  if (!d->connection || xcb_connection_has_error(d->connection)) {
    // xcb_connect hands back an object even when it fails, and that has to be released too.
    // Private has no destructor to do it, so each early return disconnects.
    if (d->connection) xcb_disconnect(d->connection);
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
  // For display :0.1 xcb sets screenNumber to 1 and the iterator moves one step. rem reaches 0
  // when the server has fewer screens than that.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(d->connection);
    return nullptr;
  }
  d->root = it.data->root;
  // All 16 names go out before the first reply is awaited, for about one round trip. The 0
  // argument has the server create the names it does not know yet.
  xcb_intern_atom_cookie_t cookies[AtomCount];
  for (int i = 0; i < AtomCount; ++i)
    cookies[i] = xcb_intern_atom(d->connection, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
  for (int i = 0; i < AtomCount; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(d->connection, cookies[i], nullptr);
    d->atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
  }
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<X11Windows>(new X11Windows(std::move(d)));
}

X11Windows::X11Windows(std::unique_ptr<Private> p) : d(std::move(p)) {}

// No null test is needed: open() builds the object after it has a working connection.
X11Windows::~X11Windows() {
  xcb_disconnect(d->connection);
}

// An xcb connection error is permanent: once this is false it stays false, and a new object is
// needed.
bool X11Windows::alive() const {
  return xcb_connection_has_error(d->connection) == 0;
}

std::vector<quint32> X11Windows::clientList() const {
  const std::vector<uint32_t> list = d->rootList(d->atoms[NetClientList]);
  return {list.begin(), list.end()};
}

std::vector<quint32> X11Windows::frontToBack() const {
  // EWMH lists windows bottom to top, hence the reverse iterators. In the fallback they put the
  // window mapped last in front.
  std::vector<uint32_t> list = d->rootList(d->atoms[NetClientListStacking]);
  if (list.empty()) list = d->rootList(d->atoms[NetClientList]);
  return {list.rbegin(), list.rend()};
}

QImage X11Windows::icon(quint32 window, int size) const {
  Reply r;
  d->take(xcb_get_property(d->connection, 0, window, d->atoms[NetWmIcon], XCB_ATOM_CARDINAL, 0, maximumIconLongs), r);
  const std::vector<uint32_t> data = r.longs(XCB_ATOM_CARDINAL);
  // Each size: its width, its height, then width × height ARGB pixels, row by row.
  size_t best = 0;
  uint32_t bestWidth = 0, bestHeight = 0;
  // The condition keeps both header words in range and the subtraction below from wrapping. A bad
  // or cut-off entry ends the walk, since the next one's start depends on its size; the best found
  // so far is kept.
  for (size_t at = 0; at + 2 <= data.size();) {
    const uint32_t width = data[at], height = data[at + 1];
    if (width == 0 || height == 0 || width > maximumIconSide || height > maximumIconSide ||
        uint64_t(width) * height > data.size() - at - 2)
      break;
    const uint32_t side = std::min(width, height), bestSide = std::min(bestWidth, bestHeight);
    // Below the wanted size larger wins, from there on smaller wins. For size 64 and icons of 16,
    // 48, 256 and 128 pixels, the choice goes 16, 48, 256, 128. The shorter side counts for icons
    // that are not square.
    const bool better =
        bestWidth == 0 || (bestSide < uint32_t(size) ? side > bestSide : side >= uint32_t(size) && side < bestSide);
    if (better) {
      best = at + 2;
      bestWidth = width;
      bestHeight = height;
    }
    at += 2 + size_t(width) * height;
  }
  if (bestWidth == 0) return {};
  // Format_ARGB32 keeps a pixel as a native 0xAARRGGBB word, as the property does, so rows copy
  // unchanged. The image owns its pixels and outlives data.
  QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
  for (uint32_t y = 0; y < bestHeight; ++y)
    std::memcpy(image.scanLine(int(y)), data.data() + best + size_t(y) * bestWidth, bestWidth * 4);
  return image;
}

quint32 X11Windows::activeWindow() const {
  const std::vector<uint32_t> active = d->rootList(d->atoms[NetActiveWindow]);
  return active.empty() ? 0 : active.front();
}

// Gives one entry for each window, in the same order; describe() pairs them by index.
std::vector<qint64> X11Windows::pids(const std::vector<quint32>& windows) const {
  std::vector<xcb_get_property_cookie_t> pidCookies, machineCookies;
  for (quint32 w : windows) {
    pidCookies.push_back(d->ask(w, d->atoms[NetWmPid], XCB_ATOM_CARDINAL));
    machineCookies.push_back(d->ask(w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING));
  }
  std::vector<qint64> out;
  for (size_t i = 0; i < windows.size(); ++i) {
    Reply pid, machine;
    d->take(pidCookies[i], pid);
    d->take(machineCookies[i], machine);
    const std::vector<uint32_t> value = pid.longs(XCB_ATOM_CARDINAL);
    // A window that names no machine counts as local and keeps its pid. A pid from another host
    // could match an unrelated process here.
    const bool local = isLocalMachine(QString::fromLatin1(machine.bytes(XCB_ATOM_STRING)), d->hostName);
    out.push_back(!value.empty() && value[0] > 0 && local ? qint64(value[0]) : 0);
  }
  return out;
}

std::vector<X11Windows::Client> X11Windows::describe(const std::vector<quint32>& windows) const {
  struct Cookies {
    xcb_get_property_cookie_t wmClass, netName, name, type, state, wmState;
  };
  std::vector<Cookies> cookies;
  for (quint32 w : windows)
    cookies.push_back(
        {d->ask(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING), d->ask(w, d->atoms[NetWmName], d->atoms[Utf8String]),
         d->ask(w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY), d->ask(w, d->atoms[NetWmWindowType], XCB_ATOM_ATOM),
         d->ask(w, d->atoms[NetWmState], XCB_ATOM_ATOM), d->ask(w, d->atoms[WmState], d->atoms[WmState])});
  // Sends its own batch while the replies to the requests above are outstanding; xcb keeps those
  // until they are taken.
  const std::vector<qint64> processes = pids(windows);
  std::vector<Client> out;
  for (size_t i = 0; i < windows.size(); ++i) {
    Reply wmClass, netName, name, type, state, wmState;
    d->take(cookies[i].wmClass, wmClass);
    d->take(cookies[i].netName, netName);
    d->take(cookies[i].name, name);
    d->take(cookies[i].type, type);
    d->take(cookies[i].state, state);
    d->take(cookies[i].wmState, wmState);
    Client c;
    c.window = windows[i];
    c.pid = processes[i];
    // WM_CLASS holds two NUL-terminated strings, instance then class: "xterm\0XTerm\0" splits into
    // "xterm", "XTerm" and an empty part. value() gives an empty string for a part that is absent.
    const QList<QByteArray> parts = wmClass.bytes(XCB_ATOM_STRING).split('\0');
    c.instance = QString::fromLatin1(parts.value(0));
    c.className = QString::fromLatin1(parts.value(1));
    c.title = QString::fromUtf8(netName.bytes(d->atoms[Utf8String]));
    if (c.title.isEmpty()) {
      // WM_NAME was asked for with any type because clients store it in more than one encoding;
      // the reply's type picks the decoder.
      const QByteArray raw = name.bytes(XCB_ATOM_ANY);
      c.title = name.of(d->atoms[Utf8String], 8) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    }
    const std::vector<uint32_t> types = type.longs(XCB_ATOM_ATOM);
    const std::vector<uint32_t> states = state.longs(XCB_ATOM_ATOM);
    auto has = [](const std::vector<uint32_t>& list, xcb_atom_t atom) {
      return std::find(list.begin(), list.end(), atom) != list.end();
    };
    // A window without a type is a normal one, or a dialog when it is transient.
    const bool normalType =
        types.empty() || has(types, d->atoms[NetWmWindowTypeNormal]) || has(types, d->atoms[NetWmWindowTypeDialog]);
    c.regular = normalType && !has(states, d->atoms[NetWmStateSkipTaskbar]);
    const std::vector<uint32_t> icccm = wmState.longs(d->atoms[WmState]);
    // Either sign is enough: the EWMH hidden state, or IconicState as the first item of WM_STATE.
    c.hidden = has(states, d->atoms[NetWmStateHidden]) || (!icccm.empty() && icccm[0] == iconicState);
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<X11Windows::Client> X11Windows::client(quint32 window) const {
  // describe() cannot tell a vanished window from one without properties, so this asks for
  // something every window has. The window may still close before the next line, which then yields
  // a client with empty fields.
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(d->connection, xcb_get_window_attributes(d->connection, window), nullptr);
  if (!attributes) return std::nullopt;
  std::free(attributes);
  return describe({window}).front();
}

bool X11Windows::requestActivation(quint32 window) const {
  // Source 2: a pager acting for the user, which managers do not treat as focus stealing.
  return d->send(window, d->atoms[NetActiveWindow], 2, XCB_CURRENT_TIME, 0);
}

bool X11Windows::requestMoveResize(quint32 window, QRect frame) const {
  // Static gravity: the position is the client window's own, not its frame's; x, y, width and
  // height given; source 2, a pager acting for the user.
  const uint32_t flags = 10u | (0xFu << 8) | (2u << 12);
  // Negative positions survive the cast: x = -10 travels as 0xFFFFFFF6, the same 32 bits as the
  // signed value.
  return d->send(window, d->atoms[NetMoveResizeWindow], flags, uint32_t(frame.x()), uint32_t(frame.y()),
                 uint32_t(frame.width()), uint32_t(frame.height()));
}

bool X11Windows::requestMinimize(quint32 window) const {
  return d->send(window, d->atoms[WmChangeState], iconicState);
}

bool X11Windows::isLocalMachine(const QString& machine, const QString& hostName) {
  if (machine.isEmpty() || machine.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
  if (machine.compare(hostName, Qt::CaseInsensitive) == 0) return true;
  // Past this line one name has a dot and the other has none, so comparing the first labels is
  // fair: "box.lan" matches "box". "box.lan" and "box.office" are two full names that differ, and
  // stay different.
  if (machine.contains(u'.') == hostName.contains(u'.')) return false;
  return machine.section(u'.', 0, 0).compare(hostName.section(u'.', 0, 0), Qt::CaseInsensitive) == 0;
}
