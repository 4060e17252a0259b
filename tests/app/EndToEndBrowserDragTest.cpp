// A link dragged out of Debian's Chromium towards the panel of a normal run. The press that
// starts the drag gives the browser the focus, as a window manager's click does: the panel waits
// for the drag, takes the drop in the scanner's drop box, and closes when the drag ends elsewhere.
// Every wait is bounded.
#include "platform/x11/X11Windows.h"
#include "support/ChromiumDesktop.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

TEST(EndToEndBrowserDrag, ThePanelWaitsForALinkDraggedOutOfTheBrowser) {
  const QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  const QString missing = ChromiumDesktop::missingTool();
  REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  ChromiumDesktop desktop;
  // The whole page is the link, so a press anywhere in it starts the link's drag.
  desktop.pages["/links"] =
      "<!doctype html><title>links</title><body style=\"margin:0\"><a href=\"https://x.com/alice\" "
      "style=\"display:block;height:100vh;font-size:40px\">alice</a>";
  ASSERT_TRUE(desktop.start("/links")) << desktop.error.toStdString();
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x);
  Display* dpy = XOpenDisplay(desktop.server.name.constData());
  ASSERT_TRUE(dpy);
  const auto windowOf = [&](qint64 pid) -> quint32 {
    for (const X11Windows::Client& c : x->describe(x->clientList()))
      if (c.pid == pid && !c.hidden) return c.window;
    return 0;
  };
  const auto frameOf = [&](quint32 window) -> std::optional<QRect> {
    XWindowAttributes a{};
    int left = 0, top = 0;
    Window child = 0;
    if (!window || !XGetWindowAttributes(dpy, window, &a) || a.map_state != IsViewable ||
        !XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &left, &top, &child))
      return std::nullopt;
    return QRect(left, top, a.width, a.height);
  };
  quint32 browser = 0;
  ASSERT_TRUE(spinUntil([&] { return (browser = windowOf(desktop.pid())) != 0; }, 20s));

  QTemporaryDir home;
  const std::optional<QProcessEnvironment> made = ChromiumDesktop::appEnvironment(home, "{}");
  ASSERT_TRUE(made);
  QProcessEnvironment env = *made;
  ChildProcess app;
  ASSERT_TRUE(app.start(binary, {"--background"}, env));
  // Listening for later processes is the last thing a launch sets up before its first page.
  ASSERT_TRUE(
      spinUntil([&] { return !QDir(home.filePath("run")).entryList({"veltrax.*"}, QDir::System).isEmpty(); }, 20s));
  const auto xdotool = [&](const QStringList& arguments) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start("xdotool", arguments);
    return run.waitForFinished(8000) && run.exitCode() == 0;
  };
  const auto moveTo = [&](QPoint p) { return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}); };
  // A URL naming the scanner shows its page and activates the app, as the user's own request.
  quint32 panel = 0;
  const auto openScanner = [&] {
    ChildProcess second;
    return second.start(binary, {"veltrax://scanner"}, env) &&
           spinUntil([&] { return (panel = windowOf(app.pid())) != 0 && x->activeWindow() == panel; }, 20s);
  };
  // The press in the page, and the focus going to the browser with it.
  const QPoint inPage(200, 400);
  const auto pressInBrowser = [&] {
    return moveTo(inPage) && xdotool({"mousedown", "1"}) && x->requestActivation(browser) &&
           spinUntil([&] { return x->activeWindow() == browser; }, 5s);
  };
  // Small steps, so that the browser's drag starts and follows each of them; then more on the
  // spot for a second and a half, which give the target time to answer before the button comes
  // up (a source drops only on a target that said it takes the drag).
  const auto dragTo = [&](QPoint to) {
    const QPoint from = inPage;
    for (int step = 1; step <= 12; ++step) {
      if (!moveTo(from + (to - from) * step / 12)) return false;
      QThread::msleep(60);
    }
    for (int nudge = 0; nudge < 15; ++nudge) {
      if (!moveTo(to + QPoint(nudge % 2, 0))) return false;
      QThread::msleep(100);
    }
    return true;
  };

  ASSERT_TRUE(openScanner()) << "the scanner page did not open with the focus";
  // Once its slide has brought it against the right edge of the 1024-pixel screen.
  std::optional<QRect> shown;
  ASSERT_TRUE(spinUntil([&] { return (shown = frameOf(panel)) && shown->x() + shown->width() == 1024; }, 8s));
  const QRect start = *shown;

  // A drag that ends in the scanner's drop box, below the header and the search field of its
  // start page: the profile is taken, and the page grows to its report with the panel still up.
  // On a loaded machine the browser may still drop nothing, the target's answer come too late:
  // the panel stays at its start page then, and the user drags again.
  std::optional<QRect> now;
  bool taken = false;
  for (int attempt = 0; attempt < 2 && !taken; ++attempt) {
    ASSERT_TRUE(pressInBrowser()) << "the browser did not take the focus";
    ASSERT_TRUE(dragTo(QPoint(start.x() + 210, start.y() + 262)));
    EXPECT_TRUE(frameOf(panel)) << "the panel closed while the drag went on";
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    taken = spinUntil([&] { return (now = frameOf(panel)) && now->height() > start.height(); }, 8s);
    ASSERT_TRUE(taken || frameOf(panel)) << "the panel closed after a drop that it did not take";
  }
  EXPECT_TRUE(taken) << "the drop box did not take the link";
  EXPECT_FALSE(spinUntil([&] { return !frameOf(panel); }, 1s)) << "the panel closed after the drop";

  // A drag that ends on the bare desktop, below the browser: the panel closes once it is over.
  ASSERT_TRUE(openScanner()) << "the scanner page did not open again";
  ASSERT_TRUE(pressInBrowser());
  ASSERT_TRUE(dragTo(QPoint(300, 700)));
  EXPECT_TRUE(frameOf(panel)) << "the panel closed while the drag went on";
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  EXPECT_TRUE(spinUntil([&] { return !frameOf(panel); }, 8s)) << "the panel stayed after the drag ended elsewhere";
  XCloseDisplay(dpy);
}

}  // namespace
