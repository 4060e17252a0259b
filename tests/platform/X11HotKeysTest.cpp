// Global hot keys: the repeat rule on plain values, and the grabs against a private Xvfb with
// presses sent by xdotool.
#include "platform/x11/X11HotKeyPresses.h"
#include "platform/x11/X11HotKeys.h"
#include "support/XvfbServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Feeds presses and releases of one keycode with their server times and checks which presses count
// as new.
TEST(X11HotKeyPresses, AHeldKeyCountsOnce) {
  struct Event {
    bool press;
    unsigned long time;
    // The expected answer of press(); rows for a release do not use it.
    bool counts;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  // In the plain repeat the release and the press both carry time 40, so that press is the key
  // still held. After the release at 90 the press at 200 has a later time and counts again.
  for (const Case& t :
       {Case{"two presses", {{true, 10, true}, {false, 20, false}, {true, 30, true}}},
        Case{"detectable repeat", {{true, 10, true}, {true, 40, false}, {true, 70, false}, {false, 90, false}}},
        // Without detectable auto-repeat each repeat is a release and a press at one time.
        Case{"plain repeat",
             {{true, 10, true}, {false, 40, false}, {true, 40, false}, {false, 90, false}, {true, 200, true}}}}) {
    // A tracker for each case, so that no key held at the end of one is still down in the next.
    X11HotKeyPresses presses;
    for (const Event& e : t.events) {
      if (e.press)
        EXPECT_EQ(presses.press(65, e.time), e.counts) << t.name << " at " << e.time;
      else
        presses.release(65, e.time);
    }
  }
  // X keycodes fit in one byte, which puts 300 out of range; it is refused on its very first
  // press.
  X11HotKeyPresses presses;
  EXPECT_FALSE(presses.press(300, 1));  // not a keycode
}

// Gives each test a private server and the path of xdotool, and skips when either program is
// absent.
class X11HotKeysTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the second connection closes while the server
    // object still exists.
    if (other) XCloseDisplay(other);
    other = nullptr;
  }
  // Sends one key combination and waits for xdotool to end. DISPLAY is set for the child process
  // alone, so the keys go to the private server and this process keeps its own environment.
  bool key(const QString& keys) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
    run.setProcessEnvironment(env);
    run.start(xdotool, {QStringLiteral("key"), keys});
    return run.waitForFinished(5000) && run.exitCode() == 0;
  }

  XvfbServer server;
  QString xdotool;
  Display* other = nullptr;
};

TEST_F(X11HotKeysTest, GrabsReachTheAppFromAnyWindow) {
  X11HotKeys keys(server.name);
  ASSERT_TRUE(keys.available());
  const HotKeyID space{1, 1};
  const HotKeyID d{1, 2};
  EXPECT_EQ(keys.registerHotKey(Qt::Key_Space, Qt::AltModifier, space), HotKeyStatus::registered);
  EXPECT_EQ(keys.registerHotKey(Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, d), HotKeyStatus::registered);
  std::vector<quint32> pressed;
  // Declared after the vector it fills, the subscription is destroyed first and cannot write to a
  // dead vector.
  Subscription s = keys.pressed.sink([&](const HotKeyID& id) { pressed.push_back(id.id); });

  ASSERT_TRUE(key(QStringLiteral("alt+space")));
  // The press arrives through Qt's event loop, so it has to be waited for although xdotool has
  // already ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 5000));
  ASSERT_TRUE(key(QStringLiteral("alt+shift+d")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 2; }, 5000));
  ASSERT_TRUE(key(QStringLiteral("space")));  // without Alt the key is not ours
  ASSERT_TRUE(key(QStringLiteral("alt+space")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 3; }, 5000));
  EXPECT_EQ(pressed, (std::vector<quint32>{1, 2, 1}));
}

TEST_F(X11HotKeysTest, AKeyAnotherClientHoldsIsInUse) {
  other = XOpenDisplay(server.name.constData());
  ASSERT_NE(other, nullptr);
  // Mod1 is Alt here. The server lets one client at a time grab a key with given modifiers on a
  // window, so a later grab of the same pair is refused.
  XGrabKey(other, XKeysymToKeycode(other, XK_space), Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync,
           GrabModeAsync);
  // The grab must stand at the server before the app's own connection tries for it.
  XSync(other, False);
  X11HotKeys keys(server.name);
  EXPECT_EQ(keys.registerHotKey(Qt::Key_Space, Qt::AltModifier, HotKeyID{1, 1}), HotKeyStatus::inUse);
  // The refusal of one key leaves the others to register.
  EXPECT_EQ(keys.registerHotKey(Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, HotKeyID{1, 2}),
            HotKeyStatus::registered);
}

// Without a connection the object can still be made and called: registering reports unavailable,
// which is distinct from a key in use.
TEST(X11HotKeys, NoDisplayNoHotKeys) {
  X11HotKeys keys(":9999");
  EXPECT_FALSE(keys.available());
  EXPECT_EQ(keys.registerHotKey(Qt::Key_Space, Qt::AltModifier, HotKeyID{1, 1}), HotKeyStatus::unavailable);
}

}  // namespace
