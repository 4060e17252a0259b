/*
 * Reads pixels and window facts from the X server, and lets the user choose a window by clicking
 * on it. Each query checks available() first and answers with an empty result on failure. A pick
 * spans several calls: pick() grabs the pointer and stores the callback in onPicked, the event
 * handler set in the constructor waits for a click or Escape, and finishPick() releases the grabs
 * and calls back. onPicked is also the state, since picking() only tests whether it is set. Both
 * windowAt() and the picker use clientOf() to get from a top-level frame to the client inside.
 */
#include "platform/x11/X11ScreenCapture.h"

#include "platform/x11/X11Connection.h"

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace {

// Takes ownership of the image and destroys it before returning. A null image, which is how
// XGetImage reports failure, becomes a null QImage.
QImage toImage(XImage* image) {
  if (!image) return {};
  QImage out(image->width, image->height, QImage::Format_RGB32);
  // With this layout a pixel already has the bit positions of QRgb, so a row needs only its unused
  // top byte forced to opaque. Other layouts go through XGetPixel, pixel by pixel.
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                      image->blue_mask == 0xff;
  for (int y = 0; y < image->height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    if (direct) {
      const auto* source = reinterpret_cast<const quint32*>(image->data + qsizetype(y) * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) line[x] = 0xff000000u | source[x];
      continue;
    }
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      auto channel = [p](unsigned long mask) -> int {
        // An empty mask has no set bit, so the loop below would never stop on it.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        // Scales a field of any width to 0..255. For a mask of 0xf800 the shift is 11 and max is
        // 31, so a field of 31 gives 255 and one of 16 gives 16 * 255 / 31 = 131.
        const unsigned long max = mask >> shift;
        return int(((p & mask) >> shift) * 255 / max);
      };
      line[x] = qRgb(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
    }
  }
  XDestroyImage(image);
  return out;
}

// Asks for zero bytes of the property: only its existence matters, and the server reports that by
// a type other than 0.
bool hasWMState(Display* dpy, Window w) {
  const Atom state = XInternAtom(dpy, "WM_STATE", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(dpy, w, state, 0, 0, False, AnyPropertyType, &type, &format, &items, &remaining,
                                      &data) == Success &&
                   type != 0;
  if (data) XFree(data);
  return has;
}

// The client inside a top-level frame: the first window of its subtree that carries WM_STATE.
Window clientOf(Display* dpy, Window top, int depth = 0) {
  if (hasWMState(dpy, top)) return top;
  // The test above comes first, so the search covers the top window and five levels below it.
  if (depth > 4) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, top, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // XQueryTree lists children from bottom to top, so counting down tries the topmost sibling
  // first.
  for (unsigned int i = count; i-- > 0 && !found;) found = clientOf(dpy, children[i], depth + 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

// The connection opens at the first capture or pick: an idle run captures nothing.
X11ScreenCapture::X11ScreenCapture(const QByteArray& displayName)
    : x(displayName, [this](X11Connection& c) {
        c.setHandlers(
            [this](XEvent& e) {
              if (!picking()) return;
              if (e.type == ButtonPress) {
                if (e.xbutton.button == Button1) {
                  // The grab reports events relative to the root, so subwindow is the root's child
                  // under the pointer, or 0 over the bare background. That case, like a frame
                  // without a client, ends the pick with no window.
                  const Window top = e.xbutton.subwindow;
                  const Window client = top ? clientOf(x->display(), top) : 0;
                  finishPick(client ? std::optional<quint64>(client) : std::nullopt);
                } else if (e.xbutton.button == Button3) {
                  finishPick(std::nullopt);
                }
              } else if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_Escape) {
                finishPick(std::nullopt);
              }
            },
            {});
      }) {}

X11ScreenCapture::~X11ScreenCapture() {
  // Cancelling drops the callback uncalled, so nobody hears from a pick that was still running at
  // destruction.
  if (x.ifOpen() && picking()) cancelPick();
  if (x.ifOpen() && cursor) XFreeCursor(x.ifOpen()->display(), cursor);
}

bool X11ScreenCapture::available() const {
  return x && x->alive();
}

QImage X11ScreenCapture::captureScreen(const QRect& rect) {
  if (!available() || rect.isEmpty()) return {};
  Display* dpy = x->display();
  const Window root = DefaultRootWindow(dpy);
  const QRect screen(0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy)));
  // The server refuses a root read that leaves the screen, so a rectangle partly outside gives a
  // null image, not a cropped one. On a 1920 pixel wide screen, x = 1900 with width 100 is
  // refused.
  if (!screen.contains(rect)) return {};
  return toImage(
      XGetImage(dpy, root, rect.x(), rect.y(), unsigned(rect.width()), unsigned(rect.height()), AllPlanes, ZPixmap));
}

QImage X11ScreenCapture::captureWindow(quint64 window) {
  if (!available()) return {};
  XWindowAttributes a{};
  // XGetImage fails on a window that is not viewable, for example a minimised one or one whose
  // parent is unmapped.
  if (!XGetWindowAttributes(x->display(), Window(window), &a) || a.map_state != IsViewable) return {};
  return toImage(
      XGetImage(x->display(), Window(window), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap));
}

std::optional<QRect> X11ScreenCapture::windowFrame(quint64 window) const {
  if (!available()) return std::nullopt;
  Display* dpy = x->display();
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy, Window(window), &a) || a.map_state != IsViewable) return std::nullopt;
  int rx = 0, ry = 0;
  Window child = 0;
  // The x and y in the attributes are relative to the parent, which is often the window manager's
  // frame. Translating the window's own origin gives root coordinates. The size is the client's,
  // without decorations.
  if (!XTranslateCoordinates(dpy, Window(window), DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child)) return std::nullopt;
  return QRect(rx, ry, a.width, a.height);
}

std::optional<quint64> X11ScreenCapture::windowAt(QPoint point) const {
  if (!available()) return std::nullopt;
  Display* dpy = x->display();
  const Window root = DefaultRootWindow(dpy);
  int cx = 0, cy = 0;
  Window top = 0;
  // Translating from root to root leaves the point as it is; the call is made for its last result,
  // the root's child that contains the point.
  if (!XTranslateCoordinates(dpy, root, root, point.x(), point.y(), &cx, &cy, &top) || !top) return std::nullopt;
  const Window client = clientOf(dpy, top);
  if (!client) return std::nullopt;
  return client;
}

std::optional<qint64> X11ScreenCapture::windowPID(quint64 window) const {
  if (!available()) return std::nullopt;
  Display* dpy = x->display();
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<qint64> pid;
  // Exactly one 32-bit item is accepted. Xlib hands out format 32 data as an array of long, which
  // is 64 bits wide on LP64 systems, so the value is read as unsigned long and cut to its low 32
  // bits.
  if (XGetWindowProperty(dpy, Window(window), XInternAtom(dpy, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &remaining, &data) == Success &&
      data && format == 32 && items == 1)
    pid = qint64(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul);
  if (data) XFree(data);
  return pid;
}

// After a return of false, done is never called. The callback is stored only once the pointer grab
// has succeeded, so a refused grab leaves picking() false.
bool X11ScreenCapture::pick(std::function<void(std::optional<quint64>)> done) {
  if (!available() || picking()) return false;
  Display* dpy = x->display();
  const Window root = DefaultRootWindow(dpy);
  // Created once and kept for later picks; the destructor frees it.
  if (!cursor) cursor = XCreateFontCursor(dpy, XC_crosshair);
  if (XGrabPointer(dpy, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, cursor, CurrentTime) !=
      GrabSuccess)
    return false;
  // Escape cancels when the keyboard can be had too; a right click always does.
  XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(dpy);
  onPicked = std::move(done);
  return true;
}

void X11ScreenCapture::cancelPick() {
  if (!picking()) return;
  // Cleared before the connection is checked, so that the pick is over even when the display has
  // gone. Unlike finishPick(), this does not call back.
  onPicked = nullptr;
  if (!available()) return;
  XUngrabPointer(x->display(), CurrentTime);
  XUngrabKeyboard(x->display(), CurrentTime);
  XFlush(x->display());
}

void X11ScreenCapture::finishPick(std::optional<quint64> window) {
  // The callback is taken out and the grabs are released before it runs, so done sees picking() as
  // false and may start another pick itself.
  auto done = std::exchange(onPicked, nullptr);
  XUngrabPointer(x->display(), CurrentTime);
  XUngrabKeyboard(x->display(), CurrentTime);
  // Sends the ungrab requests now; left in Xlib's buffer, they would keep the user's pointer held.
  XFlush(x->display());
  if (done) done(window);
}

namespace {
// A Wayland session: nothing to capture, nothing to pick.
class NoCapture final : public ScreenCapture {
public:
  bool preflight() const override { return false; }
  QImage captureScreen(const QRect&) override { return {}; }
  QImage captureWindow(quint64) override { return {}; }
  std::optional<QRect> windowFrame(quint64) const override { return std::nullopt; }
  std::optional<quint64> windowAt(QPoint) const override { return std::nullopt; }
  std::optional<qint64> windowPID(quint64) const override { return std::nullopt; }
  bool pick(std::function<void(std::optional<quint64>)>) override { return false; }
  bool picking() const override { return false; }
  void cancelPick() override {}
};
}  // namespace

std::unique_ptr<ScreenCapture> ScreenCapture::createSystem() {
  auto x11 = std::make_unique<X11ScreenCapture>();
  // The choice is made once. If the connection is lost later, the X11 object stays and its queries
  // come back empty through available().
  if (x11->available()) return x11;
  return std::make_unique<NoCapture>();
}
