// Screen reading on a real desktop: Xvfb, openbox and a session bus with the accessibility bus,
// zenity and Chromium showing tokens, read as the hover lens reads them. Every wait is bounded.
#include "hover/AccessHelp.h"
#include "hover/HoverText.h"
#include "platform/AccessibilityTrust.h"
#include "platform/x11/X11Accessibility.h"
#include "support/ChildProcess.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/SessionBus.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

#include <unistd.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Milliseconds; long enough for a browser to start and publish its accessibility tree.
constexpr int waitMs = 20000;
// Lower case and 42 characters long, the length that the text ranges below rely on.
const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// A macro because FAIL and GTEST_SKIP return from the function they stand in; from a helper
// function they would leave SetUp running. A missing tool fails on CI, where a silent skip would
// hide lost coverage, and skips elsewhere. Use it only in functions that return void.
#define REQUIRE(tool)                                                             \
  do {                                                                            \
    if (ChildProcess::find(tool).isEmpty()) {                                     \
      if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed"; \
      GTEST_SKIP() << tool << " is not installed (tools/setup installs it)";      \
    }                                                                             \
  } while (false)

class EndToEndReading : public ::testing::Test {
protected:
  // Order matters: the window manager and the bus need the display's name, and DISPLAY must be set
  // before the reader is made. The child environment is copied from this process and then
  // adjusted, so each program the tests start gets the same display and bus.
  void SetUp() override {
    REQUIRE("Xvfb");
    REQUIRE("openbox");
    REQUIRE("dbus-daemon");
    REQUIRE("zenity");
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(wm.start(server.name));
    ASSERT_TRUE(bus.start(server.name));
    qputenv("DISPLAY", server.name);
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(bus.address));
    env.insert(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita"));
    // Overrides an inherited value of 1, with which GTK programs would not publish themselves on
    // the accessibility bus.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
    env.remove(QStringLiteral("GTK_MODULES"));
    reader = std::make_unique<X11Accessibility>(server.name);
    AccessibilityTrust::enable();
    ASSERT_TRUE(QTest::qWaitFor([] { return AccessibilityTrust::trusted(); }, waitMs)) << "no accessibility bus";
  }

  // Runs `job` where the reader reads, and waits for it.
  template <class T>
  T onReader(std::function<T()> job) {
    // The job refers to this function's locals, so the function must not return before the job has
    // run; get() holds it here even if the wait above it has already reported a timeout. T cannot
    // be void, since the result is passed to set_value.
    std::promise<T> promise;
    auto future = promise.get_future();
    reader->perform([&] { promise.set_value(job()); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
  }

  // The frame of the first mapped window of process `pid`, by the window manager's list.
  std::optional<QRect> windowOf(qint64 pid) {
    // Uses a connection of its own, so these queries stay apart from the reader's.
    Display* dpy = XOpenDisplay(server.name.constData());
    if (!dpy) return std::nullopt;
    // A window may go between the list and the read of its properties.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::optional<QRect> found;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_CLIENT_LIST", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
      // Xlib returns items of format 32 as unsigned long, which is 8 bytes on 64-bit Linux, so the
      // array must be read with that type and not as 32-bit integers.
      const auto* windows = reinterpret_cast<unsigned long*>(data);
      for (unsigned long i = 0; i < items && !found; ++i) {
        unsigned char* p = nullptr;
        unsigned long n = 0, left = 0;
        Atom t = 0;
        int f = 0;
        // The process id comes back in a long as well; the mask keeps its low 32 bits before the
        // comparison.
        if (XGetWindowProperty(dpy, windows[i], XInternAtom(dpy, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &t,
                               &f, &n, &left, &p) == Success &&
            p && n == 1 && qint64(*reinterpret_cast<unsigned long*>(p) & 0xFFFFFFFFul) == pid) {
          XWindowAttributes a{};
          int x = 0, y = 0;
          Window child = 0;
          // The origin is translated to the root window because a window manager puts windows
          // inside its own frames, and the x and y among the attributes are relative to that
          // parent. The rectangle therefore covers the client area without the title bar.
          if (XGetWindowAttributes(dpy, windows[i], &a) && a.map_state == IsViewable &&
              XTranslateCoordinates(dpy, windows[i], DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
            found = QRect(x, y, a.width, a.height);
        }
        if (p) XFree(p);
      }
    }
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return found;
  }

  // The first element of process `pid` that `wanted` accepts, found by asking points of its
  // window, top-left first, until `waitMs`; with the point it was found at. Each point is a job of
  // its own, as the lens asks one point a rest: a job's node budget pays for the desktop's list
  // of applications at every point, and a desktop with more of them (a portal, a keyring) would
  // spend it before the lower rows of one long job.
  std::optional<std::pair<AXElement, QPointF>> find(qint64 pid, const std::function<bool(const AXElement&)>& wanted) {
    // The limit is checked between sweeps, so one that began in time is finished. The window is
    // looked up again for each sweep, as it may appear, move or grow meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
      if (const std::optional<QRect> frame = windowOf(pid))
        for (int y = frame->top() + 4; y < frame->bottom(); y += 6)
          for (int x = frame->left() + 4; x < frame->right(); x += 12) {
            const auto found = onReader<std::optional<AXElement>>([&]() -> std::optional<AXElement> {
              const auto e = reader->elementAtPosition(pid, QPointF(x, y));
              return e && wanted(*e) ? e : std::nullopt;
            });
            if (found) return std::pair{*found, QPointF(x, y)};
          }
      QTest::qWait(200);
    }
    return std::nullopt;
  }
  // Asks the reader directly, without `onReader`, because it is used in predicates that `find`
  // already runs inside a job. A missing attribute and one that is not a string both give
  // std::nullopt.
  std::optional<QString> text(const AXElement& e, const char* name) {
    const auto v = reader->attribute(e, QString::fromLatin1(name));
    const auto* s = v ? std::get_if<QString>(&*v) : nullptr;
    return s ? std::optional(*s) : std::nullopt;
  }
  // An element without a value counts as empty text and never matches, so the sweep goes on past
  // it.
  std::optional<std::pair<AXElement, QPointF>> findText(qint64 pid, const QString& needle) {
    return find(pid, [&](const AXElement& e) { return text(e, "AXValue").value_or(QString()).contains(needle); });
  }

  // The middle of a UTF-16 range of an element's text, in the top-left space.
  std::optional<QPointF> middle(const AXElement& e, AXRange range) {
    return onReader<std::optional<QPointF>>([&]() -> std::optional<QPointF> {
      const auto r = reader->parameterizedAttribute(e, "AXBoundsForRange", range);
      const auto* rect = r ? std::get_if<QRectF>(&*r) : nullptr;
      // An empty rectangle has no useful middle; reporting nothing makes the caller's assertion
      // fail there instead of reading at a wrong point.
      if (!rect || rect->isEmpty()) return std::nullopt;
      return rect->center();
    });
  }

  // Points in these tests count y from the top, while HoverText::read takes y from the bottom, so
  // y is flipped with the screen height of 480: 100 from the top becomes 380. `dex` lets tokens be
  // found and `video` clips.
  HoverRead read(qint64 pid, QPointF topLeft, bool dex = true, bool video = false) {
    return onReader<HoverRead>([&] {
      return HoverText::read(*reader, {topLeft.x(), 480 - topLeft.y()}, 480, pid, dex, video);
    });
  }

  bool startZenity(const QStringList& arguments) { return zenity.start(ChildProcess::find("zenity"), arguments, env); }

  // Declared in order of dependence. Destruction runs in reverse, so zenity and the reader go
  // before the bus, the window manager and the display they talk to.
  XvfbServer server;
  Openbox wm;
  SessionBus bus;
  QProcessEnvironment env;
  std::unique_ptr<X11Accessibility> reader;  // made once DISPLAY names the test's server
  ChildProcess zenity;
};

TEST_F(EndToEndReading, ZenityLabelsGiveTheirTokensWithTheirExtents) {
  // The rocket takes two UTF-16 units and the space one, so `$WETH` starts at 3 and the address at
  // 11. Ranges count these units and not visible characters, which is what the emoji is here to
  // prove.
  const QString text = QString::fromUtf8("🚀 $WETH · ") + address + " / USDG";
  ASSERT_TRUE(startZenity({"--info", "--no-markup", "--text", text}));
  const auto label = findText(zenity.pid(), "$WETH");
  ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";

  const qsizetype at = text.indexOf(address);
  for (const auto& [range, value] :
       {std::pair{AXRange{3, 5}, QStringLiteral("$WETH")}, std::pair{AXRange{at, 42}, address}}) {
    // Aims at the middle character of the token: 3 + 5 / 2 = 5 is the E of `$WETH`, and 11 + 42 /
    // 2 = 32 lies inside the address.
    const auto point = middle(label->first, AXRange{range.location + range.length / 2, 1});
    ASSERT_TRUE(point) << value;
    const HoverRead hit = read(zenity.pid(), *point);
    ASSERT_EQ(hit.kind, HoverRead::Kind::hit) << value;
    EXPECT_EQ(hit.asset->value, value);
    const auto box = middle(label->first, range);
    ASSERT_TRUE(box);
    // The hit must cover the token and not the whole label, so its centre is compared with that of
    // the token's own range. One pixel is allowed for rounding.
    EXPECT_NEAR(hit.asset->rect.center().x(), box->x(), 1);
    EXPECT_NEAR(hit.asset->rect.center().y(), 480 - box->y(), 1);  // y up
  }
  EXPECT_EQ(read(zenity.pid() + 1, label->second).kind, HoverRead::Kind::blocked);  // another process
}

// Finding the entry by its text proves that the reader can see the value, so the blocked result
// comes from the rules in HoverText::read and not from missing data.
TEST_F(EndToEndReading, EntriesAndPasswordsStayUnread) {
  ASSERT_TRUE(startZenity({"--entry", "--entry-text", "$WETH " + address}));
  const auto entry = findText(zenity.pid(), "$WETH");
  ASSERT_TRUE(entry) << "no entry on the accessibility bus";
  EXPECT_EQ(read(zenity.pid(), entry->second).kind, HoverRead::Kind::blocked);
  // The same ChildProcess is used again, so the first dialog must be gone before the second
  // starts.
  zenity.stop();

  ASSERT_TRUE(startZenity({"--password"}));
  const auto secret =
      find(zenity.pid(), [&](const AXElement& e) { return text(e, "AXSubrole") == "AXSecureTextField"; });
  ASSERT_TRUE(secret) << "no password field on the accessibility bus";
  EXPECT_EQ(read(zenity.pid(), secret->second).kind, HoverRead::Kind::blocked);
}

TEST_F(EndToEndReading, AMarkupLinkToAClipGivesTheCanonicalClip) {
  ASSERT_TRUE(
      startZenity({"--info", "--text", "<a href=\"https://youtu.be/M7lc1UVf-VE?t=90&amp;si=x\">Watch the clip</a>"}));
  const auto label = findText(zenity.pid(), "Watch");
  ASSERT_TRUE(label);
  // Offset 2 is the t of `Watch`, well inside the link. The visible words name no clip, so the hit
  // has to come from the link's target.
  const auto point = middle(label->first, AXRange{2, 1});
  ASSERT_TRUE(point);
  const HoverRead hit = read(zenity.pid(), *point, false, true);
  ASSERT_EQ(hit.kind, HoverRead::Kind::hit);
  // The start time is kept in canonical form, `t=90` becoming `t=90s`, and the unrelated `si`
  // parameter is dropped.
  EXPECT_EQ(hit.asset->value, "https://www.youtube.com/watch?v=M7lc1UVf-VE&t=90s");
}

TEST_F(EndToEndReading, TheAccessibilityCardShowsTheGrantWithinTwoSeconds) {
  AccessHelp card;
  card.setVisible(true);
  auto* label = card.findChild<QLabel*>();
  ASSERT_TRUE(label);
  // Reaching the granted state first makes the later change to "needs access" a real transition
  // and not just the card's initial text.
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("Accessibility granted"); }, 5000));
  // Off, then on again as a screen reader turns it on: the card follows within 2 seconds.
  QDBusMessage off =
      QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
  // The Set call takes an interface, a property and a variant; without the QDBusVariant wrapper a
  // plain boolean would be sent and the signature would not match.
  off << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(false));
  QDBusConnection::sessionBus().call(off, QDBus::Block, 2000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("needs access"); }, 5000));
  AccessibilityTrust::enable();
  QElapsedTimer waited;
  waited.start();
  // Waits longer than the promised 2 seconds, so a late card still reaches the comparison below
  // and reports its actual delay. The 300 ms there allow for polling and scheduling.
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->text().contains("granted"); }, 5000));
  EXPECT_LE(waited.elapsed(), 2000 + 300);
}

TEST_F(EndToEndReading, ChromiumPagesGiveTextLinksAndButtonsButNotPasswords) {
  const QString chromium = ChildProcess::find("chromium");
  if (chromium.isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) FAIL() << "chromium is not installed";
    GTEST_SKIP() << "chromium is not installed";
  }
  TestHttpServer page;
  page.serve("GET", "/",
             {200,
              {{"Content-Type", "text/html; charset=utf-8"}},
              "<!doctype html><html><body style='font: 20px sans-serif; margin: 20px'>"
              "<p>Price of $WETH today</p>"
              "<p><a href='https://youtu.be/M7lc1UVf-VE'>A clip to watch</a></p>"
              "<p><a href='https://www.geckoterminal.com/robinhood/tokens/" +
                  address.toUtf8() +
                  "'><button style='font-size: 20px'>Open pool</button></a></p>"
                  "<p><input type='password' value='$WETH secret' style='font-size: 20px'></p>"
                  "</body></html>"});
  // A fresh profile keeps Chromium from handing the page to an instance that is already running,
  // which would leave the started process without a window. It is declared before the browser, so
  // the folder outlives the process that uses it.
  QTemporaryDir profile;
  QProcessEnvironment browserEnv = env;
  browserEnv.insert("ACCESSIBILITY_ENABLED", "1");
  // The first switch makes Chromium publish page content without a screen reader present;
  // `--password-store=basic` keeps it from asking a desktop keyring.
  QStringList args{"--force-renderer-accessibility",
                   "--test-type",
                   "--user-data-dir=" + profile.path(),
                   "--no-first-run",
                   "--password-store=basic",
                   "--no-default-browser-check",
                   "--disable-gpu",
                   "--window-position=0,0",
                   "--window-size=640,480",
                   "--app=" + page.url("/").toString()};
  // Chromium refuses to start as root with its sandbox on, and containers often run tests as root.
  if (::getuid() == 0) args.prepend("--no-sandbox");
  ChildProcess browser;
  ASSERT_TRUE(browser.start(chromium, args, browserEnv));
  // The request shows that the browser is up and loading, which separates a failed start from a
  // page that never reaches the accessibility bus.
  ASSERT_TRUE(page.waitUntil([&] { return !page.requests().empty(); }, std::chrono::seconds(20)));
  const qint64 pid = browser.pid();

  const auto paragraph = findText(pid, "$WETH today");
  ASSERT_TRUE(paragraph) << "the page never showed on the accessibility bus";
  // Offset 11 is the E of `$WETH`, which starts at 9 in this paragraph.
  const auto weth = middle(paragraph->first, AXRange{11, 1});
  ASSERT_TRUE(weth);
  HoverRead hit = read(pid, *weth);
  ASSERT_EQ(hit.kind, HoverRead::Kind::hit);
  EXPECT_EQ(hit.asset->value, "$WETH");

  const auto link = findText(pid, "A clip to watch");
  ASSERT_TRUE(link);
  hit = read(pid, link->second, false, true);
  ASSERT_EQ(hit.kind, HoverRead::Kind::hit);
  EXPECT_EQ(hit.asset->value, "https://www.youtube.com/watch?v=M7lc1UVf-VE");

  // The title says nothing of a token, so the address can only come from the link around the
  // button.
  const auto button = find(
      pid, [&](const AXElement& e) { return text(e, "AXRole") == "AXButton" && text(e, "AXTitle") == "Open pool"; });
  ASSERT_TRUE(button);
  hit = read(pid, button->second);
  ASSERT_EQ(hit.kind, HoverRead::Kind::hit);
  EXPECT_EQ(hit.asset->value, address);

  const auto secret = find(pid, [&](const AXElement& e) { return text(e, "AXSubrole") == "AXSecureTextField"; });
  ASSERT_TRUE(secret);
  // The field's value contains `$WETH`, so a reader that ignored the secure subrole would have a
  // token to report here.
  EXPECT_EQ(read(pid, secret->second).kind, HoverRead::Kind::blocked);
}

}  // namespace
