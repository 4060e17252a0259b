// The Switch list's X11 sources against a private Xvfb. The test plays the window manager: it
// writes the client lists and receives the requests a pager sends.
#include "platform/AppFiles.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11IdleTime.h"
#include "platform/x11/X11Workspace.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Each test gets its own server, a plain Xlib connection that acts as the window manager, and a
// temporary data folder for desktop entries. The objects under test open connections of their own
// by the server's name, so whatever the test writes must reach the server before they read it.
class X11Desktop : public ::testing::Test {
protected:
  // A skip or a failed ASSERT here keeps the test body from running, but TearDown still runs,
  // possibly with no connection open.
  void SetUp() override {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    client = XOpenDisplay(server.name.constData());
    ASSERT_NE(client, nullptr);
    root = DefaultRootWindow(client);
    ASSERT_TRUE(data.isValid());
    QDir().mkpath(data.filePath("applications"));
  }
  void TearDown() override {
    // The connection is closed while the server still lives, because Xlib's default handler ends
    // the process when a connection breaks.
    if (client) XCloseDisplay(client);
    server.stop();
  }

  Atom atom(const char* name) { return XInternAtom(client, name, False); }

  // A failed ASSERT leaves only this helper; the test that called it goes on and is marked as
  // failed.
  void write(const QString& relative, const QByteArray& text) {
    QFile file(data.filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // Makes a window that is never mapped; the sources under test are given its properties alone. A
  // type of 0 leaves the window type property out, whereas an empty state list still writes an
  // empty property.
  Window makeWindow(long pid, const QByteArray& className, const QByteArray& title, std::vector<Atom> states = {},
                    Atom type = 0) {
    const Window w = XCreateSimpleWindow(client, root, 0, 0, 10, 10, 0, 0, 0);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits, which is
    // why the pid is a long here.
    XChangeProperty(client, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // WM_CLASS holds two strings, instance then class, each ended by a null byte: "Edit" becomes
    // "edit", null, "Edit", null, ten bytes in all.
    const QByteArray wmClass = className.toLower() + '\0' + className + '\0';
    XChangeProperty(client, w, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(wmClass.constData()), int(wmClass.size()));
    XChangeProperty(client, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.constData()), int(title.size()));
    setAtoms(w, "_NET_WM_STATE", states);
    if (type) setAtoms(w, "_NET_WM_WINDOW_TYPE", {type});
    return w;
  }
  void setAtoms(Window w, const char* property, const std::vector<Atom>& values) {
    // The values are copied to long because Xlib reads format 32 data in that unit.
    std::vector<long> longs(values.begin(), values.end());
    XChangeProperty(client, w, atom(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(longs.data()), int(longs.size()));
  }
  void setList(const char* property, const std::vector<Window>& windows) {
    std::vector<long> longs(windows.begin(), windows.end());
    XChangeProperty(client, root, atom(property), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(longs.data()), int(longs.size()));
    // Waits until the server has handled this and all earlier requests of the connection,
    // including those of makeWindow, so that another connection sees them.
    XSync(client, False);
  }

  XvfbServer server;
  Display* client = nullptr;
  Window root = 0;
  QTemporaryDir data;
};

// Five windows of four processes give four applications. The second editor window adds none, and
// its process keeps the place of its first window. The dock and the window that skips the taskbar
// are listed, but not as regular applications.
TEST_F(X11Desktop, RunningApplicationsOnePerProcessInClientListOrder) {
  // StartupWMClass matches the class string that makeWindow writes for the two editor windows, not
  // their pid or title.
  write("applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nStartupWMClass=Edit\n");
  const Window dock = makeWindow(5003, "Panel", "panel", {}, atom("_NET_WM_WINDOW_TYPE_DOCK"));
  const Window editorA = makeWindow(5001, "Edit", "a.txt");
  const Window other = makeWindow(5002, "Other", "other");
  const Window editorB = makeWindow(5001, "Edit", "b.txt");
  const Window skipper = makeWindow(5004, "Tool", "tool", {atom("_NET_WM_STATE_SKIP_TASKBAR")});
  // Its own icon in three sizes, then a size cut short: the smallest of at least 64 pixels is taken.
  std::vector<long> icon;
  for (long side : {16, 64, 128}) {
    // Each image is its width, its height and then its pixels row by row as ARGB. Only the
    // 64-pixel one is blue, so the colour read back tells which was chosen.
    icon.insert(icon.end(), {side, side});
    icon.insert(icon.end(), size_t(side * side), side == 64 ? 0xFF0000FFL : 0xFFFF0000L);
  }
  // This image claims 32 by 32 pixels but brings one instead of 1024, so a reader that trusted the
  // size would run past the end of the property.
  icon.insert(icon.end(), {32, 32, 0});
  XChangeProperty(client, other, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
  setList("_NET_CLIENT_LIST", {dock, editorA, other, editorB, skipper});

  X11Workspace workspace(DesktopEntries({data.path()}, {}), server.name);
  const std::vector<RunningApplication> apps = workspace.runningApplications();
  // A fatal check, since the lines below index the list.
  ASSERT_EQ(apps.size(), 4u);
  EXPECT_EQ(apps[0].pid, 5003);
  EXPECT_FALSE(apps[0].regular);
  EXPECT_EQ(apps[1].pid, 5001);
  EXPECT_EQ(apps[1].bundlePath, data.filePath("applications/editor.desktop"));
  EXPECT_EQ(apps[1].bundleIdentifier, "editor.desktop");
  // Of the process's two windows the one listed first is reported.
  EXPECT_EQ(apps[1].windowID, editorA);
  EXPECT_TRUE(apps[1].regular);
  // No entry: an app of its own, by its class, with its window's icon.
  EXPECT_EQ(apps[2].name, "Other");
  EXPECT_EQ(apps[2].bundlePath, AppFiles::windowClassPath("Other"));
  EXPECT_EQ(AppFiles::displayName(apps[2].bundlePath), "Other");
  const QIcon own = AppFiles::icon(apps[2].bundlePath);
  EXPECT_EQ(own.availableSizes(), QList<QSize>{QSize(64, 64)});
  // Opaque blue, the fill of the 64-pixel image.
  EXPECT_EQ(own.pixmap(64).toImage().pixel(10, 10), 0xFF0000FFu);
  EXPECT_FALSE(apps[3].regular);
}

TEST_F(X11Desktop, WindowsTitlesAndActivationRequests) {
  const Window back = makeWindow(6001, "App", "Back window");
  const Window front = makeWindow(6001, "App", "Fenêtre de devant");
  const Window hidden = makeWindow(6001, "App", "", {atom("_NET_WM_STATE_HIDDEN")});
  const Window stranger = makeWindow(6002, "Other", "Other");
  setList("_NET_CLIENT_LIST", {back, front, hidden, stranger});
  setList("_NET_CLIENT_LIST_STACKING", {hidden, back, stranger, front});  // bottom to top
  // Requests go to the window manager, which is us here.
  XSelectInput(client, root, SubstructureRedirectMask);
  // The selection must be in force at the server before the first request is sent, or that event
  // would reach nobody.
  XSync(client, False);

  // The window manager's list is read and asked without the screen-reading trust.
  X11Accessibility ax(server.name, [] { return false; });
  // The closure refuses the screen-reading trust, and still windowsTrusted holds and the window
  // attributes can be read.
  ASSERT_FALSE(ax.isProcessTrusted());
  ASSERT_TRUE(ax.windowsTrusted());
  const std::optional<AXValue> list = ax.attribute(Accessibility::application(6001), "AXWindows");
  ASSERT_TRUE(list);
  const auto& elements = std::get<QList<AXElement>>(*list);
  // The stranger belongs to process 6002 and is left out of the list for 6001.
  ASSERT_EQ(elements.size(), 3);
  // Elements come front to back, the reverse of the stacking property: hidden, back, stranger,
  // front turns into front, back, hidden.
  EXPECT_EQ(elements[0].window, front);
  EXPECT_EQ(elements[1].window, back);
  EXPECT_EQ(elements[2].window, hidden);
  EXPECT_EQ(ax.attribute(elements[0], "AXTitle"), AXValue(QString("Fenêtre de devant")));
  EXPECT_EQ(ax.attribute(elements[0], "AXMinimized"), AXValue(false));
  EXPECT_EQ(ax.attribute(elements[2], "AXMinimized"), AXValue(true));
  EXPECT_FALSE(ax.attribute(AXElement{6001, 0x7fffff, Seconds(0)}, "AXTitle"));  // no such window
  EXPECT_FALSE(ax.attribute(elements[0], "AXRole"));

  // Polls for up to three seconds and returns the next client message, dropping events of other
  // types. XPending is asked first because XNextEvent would block on an empty queue, and the short
  // waits let Qt's event loop run.
  auto nextRequest = [&]() -> std::optional<XClientMessageEvent> {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
      while (XPending(client)) {
        XEvent e;
        XNextEvent(client, &e);
        if (e.type == ClientMessage) return e.xclient;
      }
      QTest::qWait(10);
    }
    return std::nullopt;
  };
  // Un-minimising a window that is not minimised asks for nothing; raising asks for activation.
  EXPECT_TRUE(ax.setAttribute(elements[0], "AXMinimized", false));
  EXPECT_TRUE(ax.performAction(elements[0], "AXRaise"));
  std::optional<XClientMessageEvent> request = nextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->message_type, atom("_NET_ACTIVE_WINDOW"));
  EXPECT_EQ(request->window, front);
  EXPECT_EQ(request->data.l[0], 2);  // as a pager, for the user
  EXPECT_TRUE(ax.setAttribute(elements[2], "AXMinimized", false));
  // Had the un-minimising of the front window sent a request, that one would be next in the queue
  // and name the front window, not the hidden one.
  request = nextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->window, hidden);

  X11Workspace workspace(DesktopEntries({data.path()}, {}), server.name);
  // Only the pid is filled in, so the window to activate has to be found from the process.
  RunningApplication other;
  other.pid = 6002;
  EXPECT_TRUE(workspace.activateApplication(other));
  request = nextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->window, stranger);
  // No listed window belongs to this pid, so there is nothing to activate and the call reports
  // false.
  other.pid = 6999;
  EXPECT_FALSE(workspace.activateApplication(other));
}

TEST_F(X11Desktop, IdleTimeComesFromTheScreenSaver) {
  X11IdleTime idle(server.name);
  const double first = idle.secondsSinceLastEvent(InputEventKind::keyDown);
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 60);
  QTest::qWait(300);
  // The kind of event differs from the first read, yet the value must have grown over the 300
  // milliseconds: both kinds are answered from one clock.
  EXPECT_GT(idle.secondsSinceLastEvent(InputEventKind::scrollWheel), first);
  EXPECT_GE(X11IdleTime(":999999").secondsSinceLastEvent(InputEventKind::keyDown), 1e6);  // no display
}

TEST_F(X11Desktop, OpenLaunchesAnEntryWithoutAShellAndRefusesOtherPaths) {
  const QString marker = data.filePath("launched Spaced Name");
  // The entry's name replaces %c inside the quotes, so touch gets a single argument ending in
  // "launched Spaced Name". Splitting it at the spaces would create other files and the marker
  // would never appear. %U stands for no argument, as no URLs are passed.
  write("applications/maker.desktop", "[Desktop Entry]\nType=Application\nName=Spaced Name\nExec=touch \"" +
                                          data.path().toUtf8() + "/launched %c\" %U\n");
  X11Workspace workspace(DesktopEntries({data.path()}, {}), server.name);
  std::vector<bool> results;
  auto done = [&](bool started) { results.push_back(started); };
  workspace.open(data.filePath("applications/maker.desktop"), done);
  workspace.open(data.filePath("applications/missing.desktop"), done);
  workspace.open("applications/maker.desktop", done);  // not absolute
  EXPECT_TRUE(results.empty());                        // answered later, on the main thread
  // The answer and the file are both awaited, as a started process may not have created the file
  // yet when the callback runs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3 && QFileInfo::exists(marker); }, 5000));
  // The answers arrive in the order of the calls.
  EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
}

}  // namespace
