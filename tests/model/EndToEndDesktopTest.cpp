// The Switch list on a real desktop: Xvfb with openbox, two xterm clients of one desktop entry.
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Workspace.h"

#include "EndToEnd.h"
#include "ModelFixture.h"
#include "support/ChildProcess.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

quint64 activeWindow(const QByteArray& display) {
  Display* dpy = XOpenDisplay(display.constData());
  if (!dpy) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  quint64 window = 0;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
      data && items == 1)
    window = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  XCloseDisplay(dpy);
  return window;
}

TEST(EndToEndDesktop, WindowsOfRealClientsAppearUnderTheirAppAndOneIsRaised) {
  const QString xterm = ChildProcess::find("xterm");
  REQUIRE_TOOL(xterm, "xterm");
  REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
  REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
  XvfbServer server;
  ASSERT_TRUE(server.start());
  Openbox wm;
  ASSERT_TRUE(wm.start(server.name));

  ModelFixture f;
  QDir(f.dir.path()).mkpath("applications");
  const QString entry = f.dir.filePath("applications/veltrax-term.desktop");
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\nType=Application\nName=Test Terminal\nExec=xterm\nStartupWMClass=VeltraxTerm\n");
  file.close();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(server.name));
  ChildProcess first, second;
  ASSERT_TRUE(first.start(xterm, {"-class", "VeltraxTerm", "-T", "First terminal"}, env));
  ASSERT_TRUE(second.start(xterm, {"-class", "VeltraxTerm", "-T", "Second terminal"}, env));

  X11Workspace workspace(DesktopEntries({f.dir.path()}, {}), server.name);
  X11Accessibility accessibility(server.name, [] { return true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.runningApplications().size() == 2; }, 10000));

  f.store.set("windows", true);
  Model m(false, ModelParts{f.store, f.clock, std::make_shared<ScannerModel>(f.store, false), std::make_shared<Market>(),
                            std::make_shared<EventStore>(),
                            DesktopServices{&workspace, &accessibility, &f.scripts, &f.idle, ModelFixture::ownPID}});
  m.load();
  EXPECT_EQ(paths(m.apps.get()), QStringList{entry});  // two processes, one app
  EXPECT_EQ(m.apps->at(0).title, "Test Terminal");
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.extra->size() == 2; }, 5000));
  QMap<QString, Item> byTitle;
  for (const Item& window : m.extra.get()) {
    byTitle.insert(window.title, window);
    EXPECT_EQ(window.path, entry);
    EXPECT_EQ(window.detail, "Test Terminal · Window");
  }
  ASSERT_EQ(byTitle.keys(), (QStringList{"First terminal", "Second terminal"}));

  // The newest client has the focus; raising the other one moves it there.
  const Item target = byTitle.value("First terminal");
  ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow(server.name) != 0; }, 5000));
  if (activeWindow(server.name) == target.window->window) {
    byTitle.value("Second terminal").open(m.desktop, [](const QString&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow(server.name) != target.window->window; }, 5000));
  }
  std::optional<QString> failure;
  target.open(m.desktop, [&](const QString& text) { failure = text; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow(server.name) == target.window->window; }, 5000));
  EXPECT_FALSE(failure);

  first.stop();
  second.stop();
  wm.stop();
  QThreadPool::globalInstance()->waitForDone(5000);
}

}  // namespace
