// The built app on a real X server with a window manager, driven with xdotool: the screen edge,
// the hot key from another application's window, a URL handed over by a second process, a hot
// key another client holds, the panel's outline without a compositor, the X extensions'
// libraries left unmapped at idle, and a quit while a calendar read hangs. Every wait is bounded.
#include "support/EndToEnd.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"
#include "support/XTestPointer.h"
#include "support/XvfbServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

constexpr int waitMs = 8000;

// openbox's stock configuration binds Alt+Space to its window menu: this one binds nothing.
const char* const openboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)";

class EndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(server.start(screen));
    display = XOpenDisplay(server.name.constData());
    ASSERT_NE(display, nullptr);
    root = DefaultRootWindow(display);

    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.remove(QStringLiteral("VELTRAX_DEMO"));

    QFile config(home.filePath(QStringLiteral("rc.xml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(openboxConfig);
    config.close();
    wm.setProcessEnvironment(env);
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start(QStringLiteral("openbox"),
             {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config.fileName()});
    ASSERT_TRUE(wm.waitForStarted(waitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardinal(root, "_NET_SUPPORTING_WM_CHECK").has_value(); }, waitMs))
        << "openbox did not take the screen";
  }

  void TearDown() override {
    for (QProcess* p : {&app, &wm}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill(), p->waitForFinished(5000);
    }
    if (display) XCloseDisplay(display);
    display = nullptr;
  }

  void startApp(const QStringList& arguments = {QStringLiteral("--background")}) {
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(binary, arguments);
    ASSERT_TRUE(app.waitForStarted(waitMs));
    // Listening for later processes is the last thing a launch sets up before its first page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QDir(home.filePath("run")).entryList({"veltrax.*"}, QDir::System).size() > 0; }, waitMs));
  }

  Atom atom(const char* name) { return XInternAtom(display, name, False); }

  std::optional<unsigned long> cardinal(Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, atom(property), 0, 1, False, AnyPropertyType, &type, &format, &items,
                           &remaining, &data) == Success &&
        data && format == 32 && items == 1)
      value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;  // Xlib widens 32-bit items to long
    if (data) XFree(data);
    return value;
  }

  std::vector<Atom> atoms(Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> values;
    if (XGetWindowProperty(display, window, atom(property), 0, 64, False, XA_ATOM, &type, &format, &items, &remaining,
                           &data) == Success &&
        data && format == 32)
      values.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + items);
    if (data) XFree(data);
    return values;
  }

  // The app's managed, viewable window, with its frame on the screen.
  std::optional<QRect> panel() {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QRect> found;
    if (XGetWindowProperty(display, root, atom("_NET_CLIENT_LIST"), 0, 1024, False, XA_WINDOW, &type, &format, &items,
                           &remaining, &data) == Success &&
        data) {
      const auto* windows = reinterpret_cast<unsigned long*>(data);
      for (unsigned long i = 0; i < items && !found; ++i) {
        if (cardinal(windows[i], "_NET_WM_PID") != std::optional<unsigned long>(app.processId())) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, windows[i], &attributes) || attributes.map_state != IsViewable) continue;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, windows[i], root, 0, 0, &x, &y, &child);
        found = QRect(x, y, attributes.width, attributes.height);
        panelWindow = windows[i];
      }
    }
    if (data) XFree(data);
    return found;
  }

  bool waitShown(int x = -1, int width = -1) {
    return QTest::qWaitFor(
        [&] {
          const auto frame = panel();
          return frame && (x < 0 || frame->x() == x) && (width < 0 || frame->width() == width);
        },
        waitMs);
  }
  bool waitHidden() {
    return QTest::qWaitFor([&] { return !panel(); }, waitMs);
  }

  bool xdotool(const QStringList& arguments) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("xdotool"), arguments);
    return run.waitForFinished(waitMs) && run.exitCode() == 0;
  }

  // Presses Alt+Space until the panel shows, holding the keyboard: the app grabs the key a little
  // after it starts listening.
  bool openWithHotKey() {
    const bool shown = QTest::qWaitFor(
        [&] {
          if (!panel()) xdotool({"key", "alt+space"});
          return QTest::qWaitFor([&] { return panel().has_value(); }, 500);
        },
        waitMs);
    return shown && QTest::qWaitFor([&] { return focusedOn(panelWindow); }, waitMs);
  }
  bool focusedOn(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window && cardinal(root, "_NET_ACTIVE_WINDOW") == std::optional<unsigned long>(window);
  }

  // The root window's pixel at `point`, as 0xRRGGBB.
  unsigned long pixel(QPoint point) {
    XImage* image = XGetImage(display, root, point.x(), point.y(), 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
  }

  QSize screen{640, 480};
  QString binary;
  QTemporaryDir home;
  XvfbServer server;
  QProcessEnvironment env;
  QProcess wm;
  QProcess app;
  Display* display = nullptr;
  Window root = 0;
  Window panelWindow = 0;
};

TEST_F(EndToEnd, TheLeftEdgeOpensTheSwitchPanelAndLeavingClosesIt) {
  startApp();
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(300, 240)));
  EXPECT_FALSE(panel());
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(0, 240)));
  ASSERT_TRUE(waitShown(0, 317)) << "no panel at the left edge";
  // Shown without taking the focus.
  EXPECT_NE(cardinal(root, "_NET_ACTIVE_WINDOW"), std::optional<unsigned long>(panelWindow));
  // On every desktop (openbox knows no sticky state, only this desktop number), above other
  // windows, outside task bars and pagers.
  EXPECT_EQ(cardinal(panelWindow, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0xFFFFFFFF));
  const std::vector<Atom> states = atoms(panelWindow, "_NET_WM_STATE");
  for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
    EXPECT_NE(std::find(states.begin(), states.end(), atom(state)), states.end()) << state;
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(600, 240)));
  EXPECT_TRUE(waitHidden()) << "the edge panel stayed after the pointer left";
}

// The X extensions' libraries are opened by the features that need them: an idle app, the edges
// on, maps none of them but XInput2's (and libXext, which it needs), whose raw input wakes its
// resting edge tick, also once the edge has shown the panel.
TEST_F(EndToEnd, TheIdleAppMapsNoExtensionLibraryButXInput) {
  startApp();
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(0, 240)));
  ASSERT_TRUE(waitShown(0, 317));
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(600, 240)));
  ASSERT_TRUE(waitHidden());
  QTest::qWait(1000);  // some edge ticks
  QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  for (const char* library : {"libXss.so", "libXcomposite.so", "libXdamage.so"})
    EXPECT_FALSE(mapped.contains(library)) << library;
}

TEST_F(EndToEnd, AltSpaceTogglesThePanelFromAnotherApplication) {
  startApp();
  // Another client's window holds the focus.
  const Window other = XCreateSimpleWindow(display, root, 200, 100, 200, 150, 0, 0, 0xffffff);
  XStoreName(display, other, "other");
  // A press that reaches this window was not grabbed: the app has not taken the key yet.
  XSelectInput(display, other, KeyPressMask);
  XMapWindow(display, other);
  XFlush(display);
  const auto active = [&](Window window) {
    return cardinal(root, "_NET_ACTIVE_WINDOW") == std::optional<unsigned long>(window);
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        xdotool({"windowactivate", QString::number(other)});
        return active(other);
      },
      waitMs));

  // The app grabs its keys a little after it starts listening: until then the press goes to the
  // focused window, and is pressed again.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (!xdotool({"key", "alt+space"})) return false;
        XSync(display, False);
        XEvent event;
        bool missed = false;
        while (XCheckWindowEvent(display, other, KeyPressMask, &event))
          missed = missed || XLookupKeysym(&event.xkey, 0) == XK_space;
        return !missed;
      },
      waitMs));
  ASSERT_TRUE(waitShown(0, 317));
  EXPECT_TRUE(QTest::qWaitFor([&] { return active(panelWindow); }, waitMs)) << "the panel did not take the keyboard";
  ASSERT_TRUE(xdotool({"key", "alt+space"}));
  EXPECT_TRUE(waitHidden());
}

TEST_F(EndToEnd, AfterAFailedOpenThePanelStillHearsItsKeys) {
  startApp({QStringLiteral("--demo"), QStringLiteral("--background")});
  // The hot key comes a little after the launch: pressed until the panel shows.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (!panel()) xdotool({"key", "alt+space"});
        return QTest::qWaitFor([&] { return panel().has_value(); }, 500);
      },
      waitMs));
  const auto focused = [&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == panelWindow && cardinal(root, "_NET_ACTIVE_WINDOW") == std::optional<unsigned long>(panelWindow);
  };
  ASSERT_TRUE(QTest::qWaitFor(focused, waitMs));

  // The demo's Endeavour is nowhere on this machine: the panel hides, and comes back with the notice.
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "Endeavour"}));
  XSelectInput(display, panelWindow, StructureNotifyMask);
  XSync(display, False);
  ASSERT_TRUE(xdotool({"key", "Return"}));
  bool unmapped = false, mappedAgain = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        while (XPending(display)) {
          XEvent event;
          XNextEvent(display, &event);
          if (event.type == UnmapNotify && event.xunmap.window == panelWindow) unmapped = true;
          if (event.type == MapNotify && event.xmap.window == panelWindow && unmapped) mappedAgain = true;
        }
        return mappedAgain;
      },
      waitMs))
      << "the panel did not come back after the failed open";
  ASSERT_TRUE(QTest::qWaitFor(focused, waitMs)) << "the panel came back without the focus";
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_TRUE(waitHidden()) << "Escape did nothing after the failed open";
}

TEST_F(EndToEnd, ASecondProcessHandsItsURLToTheRunningApp) {
  startApp();
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(binary, {QStringLiteral("veltrax://scanner")});
  ASSERT_TRUE(second.waitForFinished(waitMs)) << "the second process did not end";
  EXPECT_EQ(second.exitCode(), 0);
  // The scanner page: 420 pt wide, at the right edge of the 640 px screen.
  EXPECT_TRUE(waitShown(640 - 420, 420));
  EXPECT_EQ(app.state(), QProcess::Running);
}

TEST_F(EndToEnd, AHotKeyAnotherClientHoldsStaysWithIt) {
  // Held before the app starts: the app's grab is refused.
  XGrabKey(display, XKeysymToKeycode(display, XK_space), Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  startApp();
  ASSERT_TRUE(xdotool({"key", "alt+space"}));
  bool ours = false;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        while (XPending(display)) {
          XEvent event;
          XNextEvent(display, &event);
          if (event.type == KeyPress) ours = true;
        }
        return ours;
      },
      waitMs));
  EXPECT_FALSE(panel());
  EXPECT_EQ(app.state(), QProcess::Running);
}

// Selects `text` as X11's PRIMARY selection and serves it while `until` is false.
bool serveSelection(Display* display, const QByteArray& text, const std::function<bool()>& until) {
  const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XA_PRIMARY, owner, CurrentTime);
  if (XGetSelectionOwner(display, XA_PRIMARY) != owner) return false;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const bool done = QTest::qWaitFor(
      [&] {
        while (XPending(display)) {
          XEvent event;
          XNextEvent(display, &event);
          if (event.type != SelectionRequest) continue;
          const XSelectionRequestEvent& request = event.xselectionrequest;
          XSelectionEvent reply{};
          reply.type = SelectionNotify;
          reply.requestor = request.requestor;
          reply.selection = request.selection;
          reply.target = request.target;
          reply.time = request.time;
          reply.property = request.property;
          if (request.target == targets) {
            const Atom offered[] = {utf8, XA_STRING};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
          } else if (request.target == utf8 || request.target == XA_STRING) {
            XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
          } else {
            reply.property = 0;
          }
          XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
          XFlush(display);
        }
        return until();
      },
      waitMs);
  XDestroyWindow(display, owner);
  XFlush(display);
  return done;
}

TEST_F(EndToEnd, TheSelectionEntryHandsTheSelectedTextOver) {
  startApp();
  QProcess helper;
  helper.setProcessEnvironment(env);
  helper.start(binary, {QStringLiteral("--service"), QStringLiteral("openInVeltrax")});
  ASSERT_TRUE(serveSelection(display, "CA: 0x2e8c31162b855a2ffa90f6f8634643ad6f111e18", [&] {
    return helper.state() == QProcess::NotRunning;
  })) << "the helper did not end";
  EXPECT_EQ(helper.exitCode(), 0);
  // The DEX page, 420 pt wide.
  EXPECT_TRUE(waitShown(-1, 420));

  QProcess refused;
  refused.setProcessEnvironment(env);
  refused.start(binary, {QStringLiteral("--service"), QStringLiteral("openInVeltrax")});
  ASSERT_TRUE(serveSelection(display, "nothing to see", [&] { return refused.state() == QProcess::NotRunning; }));
  EXPECT_EQ(refused.exitCode(), 1);
  EXPECT_TRUE(refused.readAllStandardError().contains("Token format"));
}

// A screen tall enough for the whole panel, top and bottom fillets included.
class EndToEndUncomposited : public EndToEnd {
protected:
  EndToEndUncomposited() { screen = QSize(800, 800); }
};

TEST_F(EndToEndUncomposited, ThePanelWindowTakesItsOutlineWithoutACompositor) {
  // No compositing manager runs here: a see-through corner would show black.
  constexpr unsigned long desktop = 0x336699;
  XSetWindowBackground(display, root, desktop);
  XClearWindow(display, root);
  XFlush(display);
  startApp();
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(0, 400)));
  ASSERT_TRUE(waitShown(0, 317));
  const QRect frame = *panel();
  const QPoint body(frame.left() + 3, frame.center().y());
  const QPoint fillet(frame.left() + 40, frame.top() + 5);
  const QPoint corner(frame.right() - 2, frame.top() + 49);
  const QPoint bottom(frame.right() - 2, frame.bottom() - 49);
  // The panel paints after it maps; its shape is set before.
  ASSERT_TRUE(QTest::qWaitFor([&] { return pixel(body) == 0; }, waitMs)) << "the panel's body is not black";
  EXPECT_EQ(pixel(fillet), desktop) << "the fillet above the body hides the desktop";
  EXPECT_EQ(pixel(corner), desktop) << "the far top corner hides the desktop";
  EXPECT_EQ(pixel(bottom), desktop) << "the far bottom corner hides the desktop";

  // A compositing manager takes its selection: the next show leaves the window a rectangle for
  // it to blend. With none really drawing, the corner shows the window's black.
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(600, 400)));
  ASSERT_TRUE(waitHidden());
  const Window compositor = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atom("_NET_WM_CM_S0"), compositor, CurrentTime);
  XSync(display, False);
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(0, 400)));
  ASSERT_TRUE(waitShown(0, 317));
  ASSERT_TRUE(QTest::qWaitFor([&] { return pixel(body) == 0; }, waitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pixel(fillet) == 0; }, waitMs)) << "the window kept its shape";
  XDestroyWindow(display, compositor);
}

// The drag edge's tab is a see-through window too: without a compositor it takes its outline as
// its shape, so the desktop shows beside the tab where its glow would have shown black.
TEST_F(EndToEndUncomposited, TheDropEdgeTakesItsTabsOutlineWithoutACompositor) {
  if (QStandardPaths::findExecutable(QStringLiteral("zenity")).isEmpty()) GTEST_SKIP() << "zenity is missing";
  constexpr unsigned long desktop = 0x336699, tabFill = 0x142B28;
  XSetWindowBackground(display, root, desktop);
  XClearWindow(display, root);
  XFlush(display);
  // The edge serves only a regular app that has a desktop entry: zenity in front.
  QDir(home.path()).mkpath(QStringLiteral(".local/share/applications"));
  QFile entry(home.filePath(QStringLiteral(".local/share/applications/zenity.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write("[Desktop Entry]\nType=Application\nName=Zenity\nExec=zenity\nStartupWMClass=zenity\n");
  entry.close();
  QProcess dialog;
  dialog.setProcessEnvironment(env);
  dialog.start(QStringLiteral("zenity"), {QStringLiteral("--info"), QStringLiteral("--text"), QStringLiteral("drag")});
  ASSERT_TRUE(dialog.waitForStarted(waitMs));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto active = cardinal(root, "_NET_ACTIVE_WINDOW");
        return active && *active &&
               cardinal(Window(*active), "_NET_WM_PID") == std::optional<unsigned long>(dialog.processId());
      },
      waitMs))
      << "zenity did not come to the front";
  startApp();
  // Held and dragged towards the right edge of the 800-pixel screen, at its middle height: the
  // 108 by 166 window stands at (692, 317), its tab in the 82 pixels against the edge.
  const QPoint tab(692 + 76, 317 + 28), beside(692 + 5, 317 + 83);
  ASSERT_TRUE(xdotool({"mousemove", "300", "400", "mousedown", "1"}));
  for (int x = 340; x <= 780; x += 40) ASSERT_TRUE(xdotool({"mousemove", QString::number(x), "400"}));
  // A loaded machine's app may see the press first at the edge, where a drag starts only once the
  // pointer moves on: it keeps moving there, as a hand does.
  bool edged = false;
  QElapsedTimer moving;
  moving.start();
  for (int x = 770; !edged && moving.elapsed() < waitMs; x = x == 770 ? 780 : 770) {
    ASSERT_TRUE(xdotool({"mousemove", QString::number(x), "400"}));
    edged = QTest::qWaitFor([&] { return pixel(tab) == tabFill; }, 300);
  }
  EXPECT_TRUE(edged) << "no tab at the edge";
  EXPECT_EQ(pixel(beside), desktop) << "the window beside the tab hides the desktop";
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  dialog.kill();
  dialog.waitForFinished(waitMs);
}

TEST_F(EndToEnd, TwoStartsAtOnceLeaveOneCopy) {
  QProcess second;
  for (QProcess* p : {&app, &second}) {
    p->setProcessEnvironment(env);
    p->start(binary, {QStringLiteral("--background")});
  }
  ASSERT_TRUE(app.waitForStarted(waitMs) && second.waitForStarted(waitMs));
  // Whichever lost hands over its start and ends; the other stays.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; }, 2 * waitMs))
      << "both copies are still running";
  QProcess& ended = app.state() == QProcess::NotRunning ? app : second;
  QProcess& running = &ended == &app ? second : app;
  EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(ended.exitCode(), 0) << ended.readAllStandardError().toStdString();
  EXPECT_FALSE(running.waitForFinished(1000)) << "the remaining copy ended too";
  running.terminate();
  running.waitForFinished(5000);
}

TEST_F(EndToEnd, AnOverlongSelectionIsRefusedByTheRunningApp) {
  startApp();
  QProcess helper;
  helper.setProcessEnvironment(env);
  helper.start(binary, {QStringLiteral("--service"), QStringLiteral("openInVeltrax")});
  // Past what the hand-over carries whole: a copy of its own is what went wrong here.
  const QByteArray text = "CA: 0x2e8c31162b855a2ffa90f6f8634643ad6f111e18 " + QByteArray(20 * 1024, 'a');
  ASSERT_TRUE(serveSelection(display, text, [&] { return helper.state() == QProcess::NotRunning; }))
      << "the helper stayed up as a second copy";
  EXPECT_EQ(helper.exitCode(), 1);
  EXPECT_TRUE(helper.readAllStandardError().contains("Token format"));
  EXPECT_FALSE(panel());
  EXPECT_EQ(app.state(), QProcess::Running);
}

// A screen tall enough that each page's panel has its own height.
class EndToEndKeys : public EndToEnd {
protected:
  EndToEndKeys() { screen = QSize(800, 800); }
};

// Ctrl with the digit row and the comma switch pages with Shift held too, and on a French
// keyboard, where the digits are the shifted characters of those keys.
TEST_F(EndToEndKeys, CtrlShortcutsGoByTheKeysPlace) {
  struct Case {
    const char* keys;
    int x, width, height;  // the panel's frame; -1 is any
  };
  const Case jump{"", 0, 317, 614}, sets{"", 0, 317, 668}, pulse{"", 800 - 317, 317, -1}, settings{"", -1, 365, -1};
  const auto with = [](Case page, const char* keys) {
    page.keys = keys;
    return page;
  };
  const struct {
    const char* layout;
    std::vector<Case> presses;
  } layouts[] = {
      {"us",
       {with(sets, "ctrl+shift+2"), with(pulse, "ctrl+shift+3"), with(jump, "ctrl+shift+1"),
        with(settings, "ctrl+shift+comma"), with(sets, "ctrl+2")}},
      {"fr",
       {with(jump, "ctrl+ampersand"), with(sets, "ctrl+shift+eacute"), with(pulse, "ctrl+quotedbl"),
        with(jump, "ctrl+shift+ampersand"), with(settings, "ctrl+semicolon")}},
  };
  startApp();
  ASSERT_TRUE(openWithHotKey());
  ASSERT_TRUE(waitShown(0, 317));
  for (const auto& layout : layouts) {
    QProcess setxkbmap;
    setxkbmap.setProcessEnvironment(env);
    setxkbmap.start(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout.layout)});
    ASSERT_TRUE(setxkbmap.waitForFinished(waitMs) && setxkbmap.exitCode() == 0) << layout.layout;
    for (const Case& c : layout.presses) {
      ASSERT_TRUE(xdotool({"key", QString::fromLatin1(c.keys)}));
      std::optional<QRect> frame;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            frame = panel();
            return frame && (c.x < 0 || frame->x() == c.x) && frame->width() == c.width &&
                   (c.height < 0 || frame->height() == c.height);
          },
          waitMs))
          << layout.layout << " " << c.keys << ": the panel stands at " << (frame ? frame->x() : -1) << ", "
          << (frame ? frame->width() : -1) << " x " << (frame ? frame->height() : -1);
    }
  }
}

// The queries of calendars on a bus, as dbus-monitor sees them go out and their answers come.
class CalendarQueries {
public:
  struct Query {
    double sent;  // seconds since 1970
    QString caller, server, serial;
    bool answered = false;
  };

  ~CalendarQueries() {
    monitor.kill();
    monitor.waitForFinished(waitMs);
  }
  bool start(const QProcessEnvironment& env, const QByteArray& address) {
    monitor.setProcessEnvironment(env);
    monitor.start(QStringLiteral("dbus-monitor"), {QStringLiteral("--address"), QString::fromUtf8(address),
                                                   QStringLiteral("type='method_call',member='GetObjectList'"),
                                                   QStringLiteral("type='method_return'")});
    return monitor.waitForStarted(waitMs);
  }
  const std::vector<Query>& all() {
    static const QRegularExpression call(QStringLiteral(
        "^method call time=(\\S+) sender=(\\S+) -> destination=(\\S+) serial=(\\d+) .*member=GetObjectList"));
    static const QRegularExpression answer(
        QStringLiteral("^method return time=\\S+ sender=\\S+ -> destination=(\\S+) serial=\\d+ reply_serial=(\\d+)"));
    buffer += monitor.readAllStandardOutput();
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(buffer.left(end));
      buffer.remove(0, end + 1);
      if (const QRegularExpressionMatch m = call.match(line); m.hasMatch())
        queries.push_back(Query{m.captured(1).toDouble(), m.captured(2), m.captured(3), m.captured(4)});
      else if (const QRegularExpressionMatch m = answer.match(line); m.hasMatch())
        for (Query& q : queries)
          if (q.caller == m.captured(1) && q.serial == m.captured(2)) q.answered = true;
    }
    return queries;
  }
  // Whether a query sent after `since` has no answer yet.
  bool waiting(double since) {
    const std::vector<Query>& seen = all();
    return std::any_of(seen.begin(), seen.end(), [&](const Query& q) { return q.sent > since && !q.answered; });
  }

private:
  QProcess monitor;
  QByteArray buffer;
  std::vector<Query> queries;
};

// A calendar server that stops answering holds the app's read of today's events: Ctrl+Q ends the
// app all the same, where it waited minutes on the read, and the next start is not refused.
TEST_F(EndToEndKeys, CtrlQEndsTheAppWhileACalendarReadIsStuck) {
  for (const char* tool : {"dbus-daemon", "dbus-send", "dbus-monitor"})
    REQUIRE_TOOL(QStandardPaths::findExecutable(QString::fromLatin1(tool)), tool);
  const QString registry = QStringLiteral("/usr/libexec/evolution-source-registry");
  REQUIRE_TOOL(QString(QFile::exists(registry) ? registry : QString()), "evolution-data-server");
  // Evolution's folders in the test's home, on a bus of the test's own; its services take them
  // from the bus.
  ScopedEnv data("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
  ScopedEnv cache("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
  ScopedEnv settings("GSETTINGS_BACKEND", QByteArray("memory"));
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  SessionBus bus;
  ASSERT_TRUE(bus.start(server.name));
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "GSETTINGS_BACKEND", "DBUS_SESSION_BUS_ADDRESS"})
    env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));

  CalendarQueries queries;
  ASSERT_TRUE(queries.start(env, bus.address));
  startApp();
  ASSERT_TRUE(openWithHotKey());
  // The overview page reads today's events each time it is shown. Once the first read is done,
  // the calendar's server stops; the next read waits on it.
  ASSERT_TRUE(xdotool({"key", "ctrl+3"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !queries.all().empty() && !queries.waiting(0); }, 3 * waitMs))
      << "the app did not read the calendar";
  const std::optional<qint64> pid = bus.processOf(queries.all().back().server);
  ASSERT_TRUE(pid);
  const double stopped = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
  PausedProcess paused(*pid);
  ASSERT_TRUE(paused.paused());
  ASSERT_TRUE(xdotool({"key", "ctrl+3"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return queries.waiting(stopped); }, 3 * waitMs))
      << "no read went to the stopped server";

  ASSERT_TRUE(xdotool({"key", "ctrl+q"}));
  EXPECT_TRUE(app.waitForFinished(waitMs)) << "the app stays up behind the calendar read";
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  if (app.state() != QProcess::NotRunning) return;
  startApp();
  EXPECT_TRUE(openWithHotKey()) << "the next start does not run";
}

TEST(EndToEndWithoutX11, TheAppStartsAndSaysWhatIsMissingOnce) {
  const QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELTRAX_DEMO", "DBUS_SESSION_BUS_ADDRESS"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
  QProcess app;
  app.setProcessEnvironment(env);
  app.start(binary, {});
  ASSERT_TRUE(app.waitForStarted(waitMs));
  EXPECT_FALSE(app.waitForFinished(2500)) << "the app ended: " << app.readAllStandardError().toStdString();
  const QString said = QString::fromLocal8Bit(app.readAllStandardError());
  EXPECT_EQ(said.count(QStringLiteral("No X11 display")), 1) << said.toStdString();
  app.terminate();
  app.waitForFinished(5000);
}

}  // namespace
