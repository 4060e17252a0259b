// The X11 workspace and input monitor against a private Xvfb. No window manager is needed: the
// test itself writes the properties a window manager would.
#include "platform/x11/X11InputMonitor.h"
#include "platform/x11/X11RawScroll.h"
#include "platform/x11/X11Workspace.h"
#include "support/XTestPointer.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The upper limit of a wait in milliseconds; a wait ends as soon as its condition holds.
constexpr int waitMs = 5000;

// Each test has its own server and a client connection through which it writes what a window
// manager would. The workspace and the monitor connect by the server's name, so the helpers end
// with XSync to make their changes visible to those connections.
class X11Test : public ::testing::Test {
protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    client = XOpenDisplay(server.name.constData());
    ASSERT_NE(client, nullptr);
    root = DefaultRootWindow(client);
  }

  void TearDown() override {
    // A test may have closed the connection and stopped the server already; closeClient then finds
    // a null pointer and does nothing.
    closeClient();
    server.stop();
  }

  // Before the server goes away: Xlib would end the process over a dead connection.
  void closeClient() {
    if (client) XCloseDisplay(client);
    client = nullptr;
  }

  Atom atom(const char* name) { return XInternAtom(client, name, False); }

  // The window is never mapped. An empty machine leaves WM_CLIENT_MACHINE out, which the first
  // test uses to tell local windows from a remote one.
  Window makeWindow(long pid, const QByteArray& instance, const QByteArray& className, const QByteArray& machine = {}) {
    const Window window = XCreateSimpleWindow(client, root, 0, 0, 10, 10, 0, 0, 0);
    // Xlib reads format 32 data as an array of long, so the pid's address can be passed as it is.
    XChangeProperty(client, window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Instance and class are each ended by a null byte: "beta-bin" and "BetaTool" make 8+1+8+1 =
    // 18 bytes.
    const QByteArray wmClass = instance + '\0' + className + '\0';
    XChangeProperty(client, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(wmClass.constData()), int(wmClass.size()));
    if (!machine.isEmpty())
      XChangeProperty(client, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(machine.constData()), int(machine.size()));
    XSync(client, False);
    return window;
  }

  // Passing 0 writes a property whose value is no window; the property itself is not deleted.
  void setActive(Window window) {
    long value = long(window);
    XChangeProperty(client, root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(client, False);
  }

  XvfbServer server;
  Display* client = nullptr;
  Window root = 0;
};

// Walks the active window through a series of steps and checks two things at each: what the
// workspace reports now, and how many changes of application it has sent in total.
TEST_F(X11Test, ReportsTheActiveApplicationAndEachChangeOfApplication) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  QDir().mkpath(data.filePath("applications"));
  const QString alphaPath = data.filePath("applications/alpha.desktop");
  const QString selfPath = data.filePath("applications/self-tool.desktop");
  auto write = [](const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  };
  write(alphaPath, "[Desktop Entry]\nType=Application\nName=Alpha App\nStartupWMClass=Alpha\n");
  // Matched through /proc/<pid>/exe: the test process stands in for a running program.
  write(selfPath, "[Desktop Entry]\nType=Application\nName=Self Tool\nExec=\"" +
                      QCoreApplication::applicationFilePath() + "\" %U\n");

  // The real pid of this process, so that /proc/<pid>/exe exists and leads to the path written in
  // the entry's Exec line.
  const long self = long(QCoreApplication::applicationPid());
  const Window alphaMain = makeWindow(4001, "alpha", "Alpha");
  const Window alphaSecond = makeWindow(4001, "alpha", "Alpha");
  const Window beta = makeWindow(4002, "beta-bin", "BetaTool");
  const Window selfWindow = makeWindow(self, "xyz", "Xyz");
  // Has the pid of the alpha windows but names another machine, where that number belongs to some
  // other process.
  const Window remote = makeWindow(4001, "remote", "Remote", "elsewhere.invalid");
  const Window gone = makeWindow(4003, "gone", "Gone");
  // The id stays in the variable as the name of a window that no longer exists, for a later step
  // to make active.
  XDestroyWindow(client, gone);
  // Set before the workspace is made, so that it has a start state to read.
  setActive(alphaMain);

  X11Workspace workspace(DesktopEntries({data.path()}, {}), server.name);
  ASSERT_TRUE(workspace.available());
  // Declared before the subscription whose callback fills it, and so destroyed after it.
  std::vector<RunningApplication> sent;
  Subscription subscription =
      workspace.didActivateApplication.sink([&sent](const RunningApplication& app) { sent.push_back(app); });

  // The start state is read at once and not sent.
  auto start = workspace.frontmostApplication();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->pid, 4001);
  EXPECT_EQ(start->name, "Alpha App");
  EXPECT_EQ(start->bundleIdentifier, "alpha.desktop");
  EXPECT_EQ(start->bundlePath, alphaPath);
  EXPECT_EQ(start->bundleURL().toLocalFile(), alphaPath);
  EXPECT_EQ(start->windowID, alphaMain);

  struct Step {
    const char* label;
    Window active;  // 0: no active window
    qint64 pid;
    QString name, bundleIdentifier;
    // The total sent since the start, not the number sent by this step.
    size_t sent;
  };
  // The total grows only when the application differs from the last one known. Beta, none, beta
  // stays at 1, because having no active window does not make beta new again. The same holds for
  // the destroyed window, which leaves the total at 3 until alpha returns and makes it 4.
  const Step steps[] = {
      {"second window of the same process", alphaSecond, 4001, "Alpha App", "alpha.desktop", 0},
      {"another process, no entry: the class names it", beta, 4002, "BetaTool", "", 1},
      {"no active window", 0, 0, "", "", 1},
      {"back to the last application after none", beta, 4002, "BetaTool", "", 1},
      {"entry found by executable", selfWindow, self, "Self Tool", "self-tool.desktop", 2},
      {"a pid from another machine is dropped", remote, 0, "Remote", "", 3},
      {"a window that no longer exists", gone, 0, "", "", 3},
      {"back to the first", alphaMain, 4001, "Alpha App", "alpha.desktop", 4},
  };
  for (const Step& step : steps) {
    // Kept to tell below whether this step sent anything.
    const size_t before = sent.size();
    setActive(step.active);
    // The destroyed window counts as no application, just like 0.
    const bool expectNone = step.active == 0 || step.active == gone;
    // The change reaches the workspace over another connection, so the test polls while Qt's event
    // loop runs.
    const bool seen = QTest::qWaitFor(
        [&] {
          // The window id is compared rather than the pid, so that a move between two windows of
          // one process is noticed as well.
          auto app = workspace.frontmostApplication();
          return expectNone ? !app : app && app->windowID == step.active;
        },
        waitMs);
    ASSERT_TRUE(seen) << step.label;
    auto app = workspace.frontmostApplication();
    EXPECT_EQ(sent.size(), step.sent) << step.label;
    // There is no application to dereference in these steps.
    if (expectNone) continue;
    EXPECT_EQ(app->pid, step.pid) << step.label;
    EXPECT_EQ(app->name, step.name) << step.label;
    EXPECT_EQ(app->bundleIdentifier, step.bundleIdentifier) << step.label;
    // When a change was sent, it has to equal what the workspace reports now, window included. In
    // a step without one the last entry may hold an earlier window of the same process.
    if (sent.size() > before) {
      EXPECT_EQ(sent.back(), *app) << step.label;
    }
  }
}

TEST_F(X11Test, ScrollMonitorsInstallAndUninstallAndThePointerIsRead) {
  X11InputMonitor monitor(server.name);
  ASSERT_TRUE(monitor.available());

  // With no source window and the root as the target, the two last numbers are an absolute
  // position on the screen.
  XWarpPointer(client, 0, root, 0, 0, 0, 0, 123, 45);
  XSync(client, False);
  EXPECT_EQ(monitor.pointerLocation(), QPoint(123, 45));
  EXPECT_EQ(monitor.pressedMouseButtons(), Qt::NoButton);

  // Raw events cannot be produced without XTest, so only the selection's life cycle is checked.
  int scrolls = 0;
  // Two monitors at once, both released and then a third added: this covers selecting the raw
  // events, dropping them and selecting them again.
  auto first = monitor.addGlobalScrollMonitor([&scrolls] { ++scrolls; });
  auto second = monitor.addGlobalScrollMonitor([&scrolls] { ++scrolls; });
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  first.reset();
  second.reset();
  auto again = monitor.addGlobalScrollMonitor([&scrolls] { ++scrolls; });
  EXPECT_TRUE(again);
  XWarpPointer(client, 0, root, 0, 0, 0, 0, 7, 8);
  XSync(client, False);
  EXPECT_EQ(monitor.pointerLocation(), QPoint(7, 8));
  // Moving the pointer by a warp must not be taken for a scroll.
  EXPECT_EQ(scrolls, 0);

  // A token may outlive its monitor.
  auto outliving = std::make_unique<X11InputMonitor>(server.name);
  auto token = outliving->addGlobalScrollMonitor([] {});
  ASSERT_TRUE(token);
  // The monitor goes first, so releasing the token afterwards must not reach back into it.
  outliving.reset();
  token.reset();
}

TEST_F(X11Test, ThePointerReadFollowsAWarpAtOnce) {
  // A warp, as xdotool and remote desktops move the pointer, sends no raw input.
  X11InputMonitor monitor(server.name);
  // The read is repeated from one monitor, so a position kept from the previous round would show.
  for (const QPoint at : {QPoint(123, 45), QPoint(0, 240), QPoint(600, 240)}) {
    XWarpPointer(client, 0, root, 0, 0, 0, 0, at.x(), at.y());
    XSync(client, False);
    EXPECT_EQ(monitor.pointer().location, at);
  }
}

// A key's place is read from the keyboard's key names: the same on a French keyboard, where the
// digits need Shift and the keys of the top rows print other letters.
TEST_F(X11Test, KeysAreKnownByTheirPlaceWhateverTheLayout) {
  // The left name is the keysym a key types in that layout, the right one the key at the same
  // place on a US keyboard. On the French layout "a" sits where US has Q, hence Key_Q. Escape and
  // the keypad's 1 are expected to be unknown.
  const struct {
    const char* layout;
    std::vector<std::pair<const char*, Qt::Key>> keys;  // a key by what it types, the US key there
  } layouts[] = {
      {"us",
       {{"1", Qt::Key_1},
        {"0", Qt::Key_0},
        {"equal", Qt::Key_Equal},
        {"comma", Qt::Key_Comma},
        {"a", Qt::Key_A},
        {"slash", Qt::Key_Slash},
        {"grave", Qt::Key_QuoteLeft},
        {"backslash", Qt::Key_Backslash},
        {"Escape", Qt::Key_unknown},
        {"KP_1", Qt::Key_unknown}}},
      {"fr", {{"ampersand", Qt::Key_1}, {"eacute", Qt::Key_2}, {"semicolon", Qt::Key_Comma}, {"a", Qt::Key_Q}}},
  };
  // One monitor serves both layouts, so its answers must stay right when the layout changes during
  // its life.
  X11InputMonitor monitor(server.name);
  for (const auto& layout : layouts) {
    QProcess setxkbmap;
    setxkbmap.start(QStringLiteral("setxkbmap"),
                    {QStringLiteral("-display"), QString::fromLatin1(server.name), QString::fromLatin1(layout.layout)});
    // The new layout must be in place before the next connection reads the keymap.
    ASSERT_TRUE(setxkbmap.waitForFinished(waitMs) && setxkbmap.exitCode() == 0) << layout.layout;
    // A connection of its own reads the new layout's keys: Xlib keeps the keymap it read first.
    Display* typing = XOpenDisplay(server.name.constData());
    ASSERT_NE(typing, nullptr);
    for (const auto& [typed, place] : layout.keys) {
      const KeyCode code = XKeysymToKeycode(typing, XStringToKeysym(typed));
      // XKeysymToKeycode returns 0 for a keysym no key produces; that would make the comparison
      // below meaningless.
      EXPECT_NE(code, 0) << layout.layout << " " << typed;
      EXPECT_EQ(monitor.usKeyAt(code), place) << layout.layout << " " << typed;
    }
    XCloseDisplay(typing);
  }
  // Far above 255, the highest X keycode, so the lookup has to check its range.
  EXPECT_EQ(monitor.usKeyAt(4096), Qt::Key_unknown);
}

TEST_F(X11Test, ADragSourceIsSeenByItsSelection) {
  X11InputMonitor monitor(server.name);
  EXPECT_FALSE(monitor.dragSourceActive());
  // Any window can own a selection; this one stands in for the program a drag starts from, which
  // owns XdndSelection during the drag.
  const Window source = XCreateSimpleWindow(client, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(client, atom("XdndSelection"), source, CurrentTime);
  XSync(client, False);
  EXPECT_TRUE(monitor.dragSourceActive());
  // The server clears a selection's owner when the owning window is destroyed, so the drag is over
  // without a release by the source.
  XDestroyWindow(client, source);
  XSync(client, False);
  EXPECT_FALSE(monitor.dragSourceActive());
}

TEST_F(X11Test, AWaitForInputEndsAtAPointerMovedThroughXTest) {
  X11InputMonitor monitor(server.name);
  XWarpPointer(client, 0, root, 0, 0, 0, 0, 300, 240);
  XSync(client, False);
  // This read also sets the position that the following wait starts from.
  ASSERT_EQ(monitor.pointer().location, QPoint(300, 240));
  int woken = 0;
  ASSERT_TRUE(monitor.waitForInput([&] { ++woken; }));
  // Gives a wake-up that came too early the chance to run before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(woken, 0);
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(0, 240)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return woken == 1; }, waitMs)) << "no raw input ended the wait";
  // Reads the new position, so that the next wait compares against (0, 240).
  EXPECT_EQ(monitor.pointer().location, QPoint(0, 240));

  // A move between the last read and the wait, whose raw input nobody watched: the wait ends at
  // once, after it has returned.
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(600, 240)));
  ASSERT_TRUE(monitor.waitForInput([&] { ++woken; }));
  // The count is still 1: even when the move has already happened, the callback does not run
  // inside waitForInput but later, from the event loop.
  EXPECT_EQ(woken, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return woken == 2; }, waitMs)) << "the missed move went unnoticed";
}

// Workspace and monitor must notice the lost connection, turn unavailable and go on answering,
// without the process ending.
TEST_F(X11Test, StopsQuietlyWhenTheServerGoesAway) {
  const Window window = makeWindow(4001, "alpha", "Alpha");
  setActive(window);
  X11Workspace workspace(DesktopEntries({}, {}), server.name);
  X11InputMonitor monitor(server.name);
  // Held until the end of the test, so it is released when the connection is already gone.
  auto token = monitor.addGlobalScrollMonitor([] {});
  ASSERT_TRUE(workspace.frontmostApplication());

  closeClient();
  server.stop();
  // The loss is noticed only while events are processed, hence the wait for both objects.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace.available() && !monitor.available(); }, waitMs));
  EXPECT_FALSE(workspace.frontmostApplication());
  // The value is of no interest; the call just has to return on a dead connection.
  monitor.pointerLocation();
  EXPECT_FALSE(monitor.addGlobalScrollMonitor([] {}));
}

TEST(X11Unavailable, WithoutADisplayNothingIsReported) {
  // Picks a display number from 990 to 998 by process id, so that parallel runs seldom look at the
  // same one: pid 1234 leaves 1 and gives ":991".
  const QByteArray name = ":" + QByteArray::number(990 + QCoreApplication::applicationPid() % 9);
  // A local server keeps a socket named X and its number in this folder; mid(1) drops the colon,
  // so ":991" is looked for as X991.
  if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + name.mid(1))) GTEST_SKIP() << "display is in use";
  X11Workspace workspace(DesktopEntries({}, {}), name);
  EXPECT_FALSE(workspace.available());
  EXPECT_FALSE(workspace.frontmostApplication());
  // Answered at once, before any portal could reply.
  EXPECT_FALSE(workspace.reduceMotion());
  X11InputMonitor monitor(name);
  EXPECT_FALSE(monitor.available());
  EXPECT_FALSE(monitor.addGlobalScrollMonitor([] {}));
  monitor.pointerLocation();
  // As with the position above, only the return of the call is tested.
  monitor.pressedMouseButtons();
}

// Feeds plain field values to isRawScroll, so no server or device is needed.
TEST(X11RawScroll, TellsScrollsFromOtherRawEvents) {
  // Valuator bits 0 and 3 set: values are packed, so 3's value is the second one.
  const unsigned char axesZeroAndThree[] = {0b00001001};
  const unsigned char axesZeroAndOne[] = {0b00000011};
  // Bit 1 of the second byte is valuator 8+1 = 9.
  const unsigned char axisNine[] = {0, 0b00000010};
  // The values of the set bits only, in rising order: with bits 0 and 3 set, valuator 0 moved by
  // 1.5 and valuator 3 by -15. Under the mask for valuator 9 alone, the first value, 1.5, is the
  // one that belongs to it.
  const double moved[] = {1.5, -15};
  const double stopped[] = {0, 0};
  // Valuator 2 is not in either mask used with this list, so only 3 can make an event a scroll.
  const int verticalScroll[] = {2, 3};
  const int ninth[] = {9};
  struct Case {
    const char* label;
    RawScrollFields fields;
    // A view, not a copy: the arrays above must outlive the table.
    std::span<const int> scrollValuators;
    bool scroll;
  };
  // Wheel buttons such as 4 and 7 scroll, while 3 and 8 on either side do not. An emulated button
  // is refused because the same movement also arrives as motion along a scroll axis and would
  // count twice.
  const Case cases[] = {
      {"wheel button 4", {true, 4, false, {}, nullptr}, {}, true},
      {"horizontal wheel button 7", {true, 7, false, {}, nullptr}, {}, true},
      {"right button", {true, 3, false, {}, nullptr}, {}, false},
      {"back button", {true, 8, false, {}, nullptr}, {}, false},
      {"button emulated from smooth scrolling", {true, 5, true, {}, nullptr}, {}, false},
      {"motion along a scroll axis", {false, 0, false, axesZeroAndThree, moved}, verticalScroll, true},
      {"pointer motion only", {false, 0, false, axesZeroAndOne, moved}, verticalScroll, false},
      {"scroll axis without movement", {false, 0, false, axesZeroAndThree, stopped}, verticalScroll, false},
      {"scroll axis in the second mask byte", {false, 0, false, axisNine, moved}, ninth, true},
      {"device without scroll axes", {false, 0, false, axesZeroAndThree, moved}, {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRawScroll(c.fields, c.scrollValuators), c.scroll) << c.label;
}

}  // namespace
