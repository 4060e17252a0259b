#include "support/XTestPointer.h"

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool moveWithXTest(const QByteArray& display, QPoint to, int screen) {
  Display* client = XOpenDisplay(display.constData());
  if (!client) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  bool moved = false;
  if (XTestQueryExtension(client, &event, &error, &major, &minor)) {
    // Screen -1 would be taken as the screen the pointer is on; the default one is meant.
    XTestFakeMotionEvent(client, screen < 0 ? DefaultScreen(client) : screen, to.x(), to.y(), CurrentTime);
    XSync(client, False);
    moved = true;
  }
  XCloseDisplay(client);
  return moved;
}
