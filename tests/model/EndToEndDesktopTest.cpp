// The Switch list on a real desktop: Xvfb with openbox, two xterm clients of one desktop entry.
#include "ModelFixture.h"
#include "platform/AppFiles.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Workspace.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <map>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The windows a root window property lists (at most 1024).
std::vector<quint64> rootWindows(const QByteArray& display, const char* property) {
  Display* dpy = XOpenDisplay(display.constData());
  if (!dpy) return {};
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<quint64> windows;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, property, False), 0, 1024, False, XA_WINDOW,
                         &type, &format, &items, &remaining, &data) == Success &&
      data)
    windows.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + items);
  if (data) XFree(data);
  XCloseDisplay(dpy);
  return windows;
}

quint64 activeWindow(const QByteArray& display) {
  const std::vector<quint64> active = rootWindows(display, "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active.front();
}

// The front window of the window manager's stacking list.
quint64 topWindow(const QByteArray& display) {
  const std::vector<quint64> stack = rootWindows(display, "_NET_CLIENT_LIST_STACKING");
  return stack.empty() ? 0 : stack.back();
}

// Xvfb with openbox, and the environment for the clients started on it.
class EndToEndDesktop : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
    REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(wm.start(server.name));
    env.insert("DISPLAY", QString::fromLatin1(server.name));
  }
  void TearDown() override {
    wm.stop();
    QThreadPool::globalInstance()->waitForDone(5000);
  }

  // A model over the real workspace and the doubles of everything else.
  std::unique_ptr<Model> model(Workspace& workspace, Accessibility* accessibility) {
    return std::make_unique<Model>(
        false, ModelParts{f.store, f.clock, f.app, testScanner(f.store, false), idleMarket(), idleLookup(),
                          std::make_shared<EventStore>(),
                          DesktopServices{&workspace, accessibility, &f.scripts, &f.idle, ModelFixture::ownPID}});
  }

  XvfbServer server;
  Openbox wm;
  ModelFixture f;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(EndToEndDesktop, WindowsOfRealClientsAppearUnderTheirAppAndOneIsRaised) {
  const QString xterm = ChildProcess::find("xterm");
  REQUIRE_TOOL(xterm, "xterm");
  QDir(f.dir.path()).mkpath("applications");
  const QString entry = f.dir.filePath("applications/veltrax-term.desktop");
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\nType=Application\nName=Test Terminal\nExec=xterm\nStartupWMClass=VeltraxTerm\n");
  file.close();

  ChildProcess first, second;
  ASSERT_TRUE(first.start(xterm, {"-class", "VeltraxTerm", "-T", "First terminal"}, env));
  ASSERT_TRUE(second.start(xterm, {"-class", "VeltraxTerm", "-T", "Second terminal"}, env));

  X11Workspace workspace(DesktopEntries({f.dir.path()}, {}), server.name);
  // The session's accessibility stays off: the window manager's list needs none of it.
  X11Accessibility accessibility(server.name, [] { return false; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.runningApplications().size() == 2; }, 10000));

  f.store.set("windows", true);
  const std::unique_ptr<Model> model = this->model(workspace, &accessibility);
  Model& m = *model;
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
}

// What rofi lists on the same desktop: clients no desktop entry describes are apps too.
TEST_F(EndToEndDesktop, ClientsWithoutADesktopEntryAreListedAndOpenedByTheirWindow) {
  const QString xclock = ChildProcess::find("xclock"), zenity = ChildProcess::find("zenity");
  REQUIRE_TOOL(xclock, "xclock");
  REQUIRE_TOOL(zenity, "zenity");
  ChildProcess clock, dialog;
  ASSERT_TRUE(clock.start(xclock, {}, env));
  ASSERT_TRUE(dialog.start(zenity, {"--info", "--text", "Hello"}, env));

  // No entry anywhere for either: the index is an empty folder.
  X11Workspace workspace(DesktopEntries({f.dir.path()}, {}), server.name);
  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.runningApplications().size() == 2; }, 10000));
  const std::unique_ptr<Model> model = this->model(workspace, nullptr);
  Model& m = *model;
  m.load();
  const QString clockPath = AppFiles::windowClassPath("XClock"), dialogPath = AppFiles::windowClassPath("Zenity");
  QStringList listed = paths(m.apps.get());
  listed.sort();
  ASSERT_EQ(listed, (QStringList{clockPath, dialogPath}));
  m.query = QString("xcl");
  ASSERT_EQ(ids(m.results()), QStringList{clockPath});
  const Item item = m.results().front();
  EXPECT_EQ(item.title, "XClock");
  EXPECT_EQ(item.detail, "Running");
  // zenity's window carries its own icon.
  EXPECT_FALSE(AppFiles::icon(dialogPath).isNull());

  // The dialog is in front; opening the clock brings its window forward. The clock takes no
  // keyboard input, so the window manager raises it without making it active.
  std::map<QString, RunningApplication> byPath;
  for (const RunningApplication& app : workspace.runningApplications()) byPath[app.bundlePath] = app;
  ASSERT_TRUE(workspace.activateApplication(byPath[dialogPath]));
  ASSERT_TRUE(QTest::qWaitFor([&] { return topWindow(server.name) == byPath[dialogPath].windowID; }, 5000));
  std::optional<QString> failure;
  item.open(m.desktop, [&](const QString& text) { failure = text; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return topWindow(server.name) == byPath[clockPath].windowID; }, 5000));
  EXPECT_FALSE(failure);

  clock.stop();
  dialog.stop();
}

}  // namespace
