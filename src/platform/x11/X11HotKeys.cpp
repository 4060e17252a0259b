/*
 * Turns key combinations into passive grabs on the root window and reports their presses by id.
 * Registration maps the Qt key and modifiers to a keycode and an X mask, sends the grabs and waits
 * for the server's verdict, which comes back through the connection's error handler as
 * accessRefused. Later key events reach Private::handle through the connection's drain and are
 * matched against the recorded grabs.
 */
#include "platform/x11/X11HotKeys.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyPresses.h"

#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

namespace {

// The keysym of a key Qt names: Qt's codes for Latin letters, digits and punctuation are their
// upper-case ASCII, X's are the lower-case ones.
KeySym keysymOf(Qt::Key key) {
  if (key == Qt::Key_Space) return XK_space;
  // Key_C is 2 past Key_A, so it gives XK_a + 2, which is XK_c.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
  if (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) return KeySym(key);
  return NoSymbol;
}

// The modifier bit that holds a keysym (Alt and Num Lock sit on Mod1 and Mod2 on most layouts).
unsigned maskOf(Display* dpy, KeySym keysym, unsigned fallback) {
  const KeyCode code = XKeysymToKeycode(dpy, keysym);
  XModifierKeymap* map = XGetModifierMapping(dpy);
  if (!map) return fallback;
  unsigned mask = 0;
  // The map holds 8 rows of max_keypermod keycodes, one row per modifier: a hit in row 3 gives 1
  // << 3 = 8, Mod1Mask. Unused slots are 0, so a keysym without a keycode must not be compared.
  for (int modifier = 0; modifier < 8 && !mask; ++modifier)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (code && map->modifiermap[modifier * map->max_keypermod + k] == code) mask = 1u << modifier;
  XFreeModifiermap(map);
  return mask ? mask : fallback;
}

}  // namespace

struct X11HotKeys::Private {
  struct Grab {
    KeyCode keycode;
    // Kept without the lock bits, as handle() strips them from an event before comparing.
    unsigned modifiers;
    HotKeyID id;
  };

  void handle(X11HotKeys& owner, XEvent& event);

  std::unique_ptr<X11Connection> connection;
  Window root = 0;
  unsigned altMask = Mod1Mask;
  unsigned numLockMask = Mod2Mask;
  bool accessRefused = false;
  std::vector<Grab> grabs;
  X11HotKeyPresses presses;
};

X11HotKeys::X11HotKeys(const QByteArray& displayName) : d(std::make_unique<Private>()) {
  d->connection = X11Connection::open(displayName);
  if (!d->connection) return;
  Display* dpy = d->connection->display();
  d->root = DefaultRootWindow(dpy);
  d->altMask = maskOf(dpy, XK_Alt_L, Mod1Mask);
  d->numLockMask = maskOf(dpy, XK_Num_Lock, Mod2Mask);
  // A held key then sends presses without releases in between.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  Private* p = d.get();
  d->connection->setErrorHandler([p](int errorCode, int requestCode) {
    if (errorCode == BadAccess && requestCode == X_GrabKey) p->accessRefused = true;
  });
  d->connection->setHandlers([this](XEvent& event) { d->handle(*this, event); }, {});
}

X11HotKeys::~X11HotKeys() {
  if (!available()) return;
  Display* dpy = d->connection->display();
  // AnyModifier drops the grabs for all lock combinations of the key in one request.
  for (const auto& grab : d->grabs) XUngrabKey(dpy, grab.keycode, AnyModifier, d->root);
  XFlush(dpy);
}

bool X11HotKeys::available() const {
  return d->connection && d->connection->alive();
}

HotKeyStatus X11HotKeys::registerHotKey(Qt::Key key, Qt::KeyboardModifiers modifiers, HotKeyID id) {
  if (!available()) return HotKeyStatus::unavailable;
  Display* dpy = d->connection->display();
  const KeySym keysym = keysymOf(key);
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
  if (!keycode) return HotKeyStatus::unavailable;
  unsigned mods = 0;
  if (modifiers & Qt::AltModifier) mods |= d->altMask;
  if (modifiers & Qt::ShiftModifier) mods |= ShiftMask;
  if (modifiers & Qt::ControlModifier) mods |= ControlMask;
  if (modifiers & Qt::MetaModifier) mods |= Mod4Mask;

  // A grab matches the modifier state exactly, so each lock state needs its own. Alt on Mod1 (8)
  // with Num Lock on Mod2 (16) grabs 8, 10, 24 and 26.
  const unsigned locks[] = {0, LockMask, d->numLockMask, LockMask | d->numLockMask};
  d->accessRefused = false;
  for (unsigned lock : locks) XGrabKey(dpy, keycode, mods | lock, d->root, False, GrabModeAsync, GrabModeAsync);
  // The answer to a grab is only an error, if any: a round trip brings it in.
  XSync(dpy, False);
  d->connection->drainQueuedSoon();
  if (d->accessRefused) {
    // One refused grab leaves the others standing, so all four are undone.
    for (unsigned lock : locks) XUngrabKey(dpy, keycode, mods | lock, d->root);
    XSync(dpy, False);
    d->accessRefused = false;
    return HotKeyStatus::inUse;
  }
  d->grabs.push_back({keycode, mods, id});
  return HotKeyStatus::registered;
}

void X11HotKeys::Private::handle(X11HotKeys& owner, XEvent& event) {
  if (event.type != KeyPress && event.type != KeyRelease) return;
  const XKeyEvent& key = event.xkey;
  if (event.type == KeyRelease) {
    // Recorded whatever the modifiers: Alt may be let go before the key, and a key left marked as
    // down would have its next press taken for a repeat.
    presses.release(key.keycode, key.time);
    return;
  }
  // Lock and mouse button bits are dropped: Alt with Num Lock on arrives as 24 and compares as 8.
  const unsigned wanted = key.state & ~(LockMask | numLockMask) & (ShiftMask | ControlMask | altMask | Mod4Mask);
  for (const Grab& grab : grabs) {
    if (grab.keycode != key.keycode || grab.modifiers != wanted) continue;
    if (presses.press(key.keycode, key.time)) owner.pressed.send(grab.id);
    return;
  }
}

std::unique_ptr<HotKeys> HotKeys::createSystem() {
  return std::make_unique<X11HotKeys>();
}
