// The built app's contract pill over Debian's Chromium showing an X timeline: it shows at the
// page's lower right where the placement rule puts it, a wheel click hides it, and a real click
// opens the DEX page while the browser keeps the activation. Every wait is bounded; the test stops
// what it starts.
#include "platform/AccessibilityTrust.h"
#include "platform/ScreenSpace.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Windows.h"
#include "support/ChromiumDesktop.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"
#include "support/XPages.h"
#include "support/XTestPointer.h"
#include "xpage/XContractPanel.h"
#include "xpage/XContracts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// The mapped override-redirect windows of process `pid` under the root: the app's floating ones.
std::vector<QRect> floating(Display* dpy, qint64 pid) {
  std::vector<QRect> out;
  Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return out;
  const Atom wmPid = XInternAtom(dpy, "_NET_WM_PID", False);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable || !a.override_redirect) continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(dpy, children[i], wmPid, 0, 1, False, AnyPropertyType, &type, &format, &items, &remaining,
                           &data) == Success &&
        data && format == 32 && items == 1)
      ours = qint64(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul) == pid;
    if (data) XFree(data);
    if (ours) out.push_back(QRect(a.x, a.y, a.width, a.height));
  }
  if (children) XFree(children);
  return out;
}

TEST(EndToEndContractPill, ShowsAtItsCornerHidesOnAWheelClickAndOpensTheDEXPage) {
  const QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  const QString missing = ChromiumDesktop::missingTool();
  REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  ChromiumDesktop desktop;
  desktop.pages = {{"/home", XPages::home()}};
  ASSERT_TRUE(desktop.start("/home")) << desktop.error.toStdString();
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x);
  Display* dpy = XOpenDisplay(desktop.server.name.constData());
  ASSERT_TRUE(dpy);
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const auto windowOf = [&](qint64 pid) -> quint32 {
    for (const X11Windows::Client& c : x->describe(x->clientList()))
      if (c.pid == pid && !c.hidden) return c.window;
    return 0;
  };
  quint32 browser = 0;
  ASSERT_TRUE(spinUntil([&] { return (browser = windowOf(desktop.pid())) != 0 && x->activeWindow() == browser; }, 20s));

  // The page as the reader sees it. The browser builds its accessibility tree on the first asks,
  // which on a loaded machine outlast the read's time-outs for many seconds: the test waits for
  // that here, so that the app's own reads find the tree made.
  X11Accessibility ax(desktop.server.name, [] { return AccessibilityTrust::trusted(); });
  const XContracts::Reading reading{&Clock::system(),
                                    std::make_shared<std::atomic<qint64>>(desktop.pid()),
                                    std::make_shared<std::atomic<bool>>(false),
                                    {}};
  const auto readPage = [&]() -> std::optional<XContracts::Page> {
    auto promise = std::make_shared<std::promise<std::optional<XContracts::Page>>>();
    auto answer = promise->get_future();
    ax.perform([&ax, pid = desktop.pid(), reading, promise] { promise->set_value(XContracts::read(ax, pid, reading)); },
               XContracts::limits(reading));
    if (answer.wait_for(10s) != std::future_status::ready) return std::nullopt;
    return answer.get();
  };
  // The page's frame as the reader sees it, kept for the placement check below: the page does not
  // move, and once the app reads the same tree this process's reader was seen to find no focused
  // window in the browser for the rest of the run.
  std::optional<XContracts::Page> page;
  ASSERT_TRUE(spinUntil(
      [&] {
        page = readPage();
        return page && page->items.size() == 2;
      },
      60s))
      << "the page's two contracts were never read";

  QTemporaryDir home;
  const std::optional<QProcessEnvironment> made =
      ChromiumDesktop::appEnvironment(home, R"({"xContracts": {"bool": true}})");
  ASSERT_TRUE(made);
  QProcessEnvironment env = *made;
  ChildProcess app;
  ASSERT_TRUE(app.start(binary, {"--background"}, env));
  const auto xdotool = [&](const QStringList& arguments) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start("xdotool", arguments);
    return run.waitForFinished(8000) && run.exitCode() == 0;
  };
  const auto pill = [&]() -> std::optional<QRect> {
    const std::vector<QRect> shown = floating(dpy, app.pid());
    if (shown.size() != 1) return std::nullopt;
    return shown.front();
  };

  std::optional<QRect> frame;
  ASSERT_TRUE(spinUntil([&] { return (frame = pill()).has_value(); }, 30s)) << "no pill over the page";

  // Where the placement rule puts it: the page's frame as the reader saw it, on the one screen.
  const QRectF screen(0, 0, 1024, 768);
  const std::optional<QRectF> expected =
      XContractPanel::anchor(ScreenSpace::flip(page->viewport, 768), screen, QSizeF(frame->size()), false);
  ASSERT_TRUE(expected);
  EXPECT_EQ(*frame, ScreenSpace::flip(*expected, 768).toRect());

  // A wheel click over the page hides it at once; it comes back once the page rests.
  ASSERT_TRUE(xdotool({"mousemove", "400", "300"}));
  ASSERT_TRUE(xdotool({"click", "5"}));
  EXPECT_TRUE(spinUntil([&] { return !pill(); }, 2s));
  // The wheel came as XInput2 raw input, whose library the scroll monitor opened; the mirror's
  // stay closed.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(app.pid()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  EXPECT_TRUE(mapped.contains("libXi.so"));
  EXPECT_FALSE(mapped.contains("libXcomposite.so"));
  // Each read has 0.7 s and a loaded machine's browser may answer none in time: the pill comes
  // back with the first read that ends, 1.6 s after each that does not.
  ASSERT_TRUE(spinUntil([&] { return (frame = pill()).has_value(); }, 45s)) << "the pill did not come back";

  // A real click on its main button: the DEX page opens and the browser stays active. A click
  // whose confirming read came back empty only hides the pill until the next read, so a click
  // is tried again on the pill that comes back.
  quint32 panel = 0;
  EXPECT_TRUE(spinUntil(
      [&] {
        if ((panel = windowOf(app.pid())) != 0) return true;
        if (!(frame = pill())) return false;
        if (!xdotool({"mousemove", QString::number(frame->x() + 20), QString::number(frame->center().y())}) ||
            !xdotool({"click", "1"}))
          return false;
        return spinUntil([&] { return (panel = windowOf(app.pid())) != 0; }, 5s);
      },
      30s))
      << "no DEX page";
  EXPECT_EQ(x->activeWindow(), browser);
  EXPECT_FALSE(spinUntil([&] { return x->activeWindow() != browser; }, 1s));
  XCloseDisplay(dpy);
  app.stop();
}

}  // namespace

namespace {

// Every name, description and text of the app's windows, read over the accessibility bus.
QStringList textsOf(Accessibility& ax, qint64 pid) {
  auto promise = std::make_shared<std::promise<QStringList>>();
  auto answer = promise->get_future();
  ax.perform([&ax, pid, promise] {
    QStringList out;
    std::function<void(const AXElement&, int)> walk = [&](const AXElement& e, int depth) {
      if (depth > 40 || out.size() > 4000) return;
      for (const char* name : {"AXTitle", "AXDescription", "AXValue"})
        if (const auto v = ax.attribute(e, QString::fromLatin1(name)))
          if (const auto* s = std::get_if<QString>(&*v)) out << *s;
      const auto kids = ax.attribute(e, QStringLiteral("AXChildren"));
      if (const auto* list = kids ? std::get_if<QList<AXElement>>(&*kids) : nullptr)
        for (const AXElement& child : *list) walk(child, depth + 1);
    };
    walk(Accessibility::application(pid), 0);
    promise->set_value(out);
  });
  if (answer.wait_for(10s) != std::future_status::ready) return {};
  return answer.get();
}

TEST(EndToEndContractPill, AProfilesVisiblePostsReachTheScanner) {
  const QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  const QString missing = ChromiumDesktop::missingTool();
  REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  ChromiumDesktop desktop;
  desktop.pages = {{"/alice", XPages::profile("alice", 3)}};
  ASSERT_TRUE(desktop.start("/alice")) << desktop.error.toStdString();
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x);
  ASSERT_TRUE(spinUntil(
      [&] {
        for (const X11Windows::Client& c : x->describe(x->clientList()))
          if (c.pid == desktop.pid() && c.window == x->activeWindow()) return true;
        return false;
      },
      20s));

  QTemporaryDir home;
  const std::optional<QProcessEnvironment> made =
      ChromiumDesktop::appEnvironment(home, R"({"followX": {"bool": true}, "scanVisibleX": {"bool": true}})");
  ASSERT_TRUE(made);
  QProcessEnvironment env = *made;
  env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  ChildProcess app;
  ASSERT_TRUE(app.start(binary, {"--background"}, env));
  X11Accessibility ax(desktop.server.name, [] { return AccessibilityTrust::trusted(); });
  // The right edge opens the profile in the scanner; its visible posts stand in for the report,
  // whose first post the scanner offers to check.
  const QString first = QStringLiteral("#") + XPages::postID(1);
  QStringList texts;
  // Each try leaves the panel first, so that the edge opens it, and reads the page, afresh.
  EXPECT_TRUE(spinUntil(
      [&] {
        moveWithXTest(desktop.server.name, QPoint(300, 384));
        (void)spinUntil([] { return false; }, 1500ms);
        moveWithXTest(desktop.server.name, QPoint(1000, 384));
        moveWithXTest(desktop.server.name, QPoint(1023, 384));
        return spinUntil(
            [&] {
              texts = textsOf(ax, app.pid());
              return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(first); });
            },
            4s);
      },
      60s))
      << texts.join(u'|').left(2000).toStdString();
  app.stop();
}

}  // namespace
