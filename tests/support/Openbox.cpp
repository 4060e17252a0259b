/*
 * Starts openbox on a given X display and reports success once a window manager has announced
 * itself there. `start` writes the configuration into the object's own temporary folder, launches
 * the child with DISPLAY replaced, then polls `managed` over a separate X connection that it
 * closes before returning.
 */
#include "support/Openbox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The manager announces itself through _NET_SUPPORTING_WM_CHECK on the root window.
bool managed(Display* dpy) {
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Asks for a single item of type WINDOW. A property of another type still returns Success but
  // with no items, which is why the count is checked too.
  const int status = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &items, &remaining, &data);
  const bool found = status == Success && data && items == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

bool Openbox::start(const QByteArray& display) {
  if (!config.isValid()) return false;
  const QString rc = config.filePath("rc.xml");
  QFile file(rc);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)");
  file.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(display));
  if (!child.start(ChildProcess::find("openbox"), {"--config-file", rc}, env)) return false;
  Display* dpy = XOpenDisplay(display.constData());
  if (!dpy) return false;
  QElapsedTimer waited;
  waited.start();
  // Stays false when the wait ends because 10 s have passed or the child has died.
  bool up = false;
  while (!(up = managed(dpy)) && waited.elapsed() < 10000 && child.running()) QThread::msleep(20);
  XCloseDisplay(dpy);
  return up;
}
