// The built app at the right screen edge over Debian's Chromium showing an X profile: the panel
// opens without taking the activation from the browser. Every wait is bounded.
#include "platform/x11/X11Windows.h"
#include "support/ChromiumDesktop.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"
#include "support/XTestPointer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(EndToEndRightEdge, ThePanelOpensOverTheBrowserWithoutTakingItsActivation) {
  const QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  const QString missing = ChromiumDesktop::missingTool();
  REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  ChromiumDesktop desktop;
  ASSERT_TRUE(desktop.start("/alice")) << desktop.error.toStdString();
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x);
  const auto windowOf = [&](qint64 pid) -> quint32 {
    for (const X11Windows::Client& c : x->describe(x->clientList()))
      if (c.pid == pid && !c.hidden) return c.window;
    return 0;
  };
  quint32 browser = 0;
  ASSERT_TRUE(spinUntil([&] { return (browser = windowOf(desktop.pid())) != 0 && x->activeWindow() == browser; }, 20s));

  QTemporaryDir home;
  const std::optional<QProcessEnvironment> made =
      ChromiumDesktop::appEnvironment(home, R"({"followX": {"bool": true}})");
  ASSERT_TRUE(made);
  QProcessEnvironment env = *made;
  ChildProcess app;
  ASSERT_TRUE(app.start(binary, {"--background"}, env));
  // Rest at the right edge, mid-height, until the panel shows; the app may still be starting.
  quint32 panel = 0;
  ASSERT_TRUE(spinUntil(
      [&] {
        moveWithXTest(desktop.server.name, QPoint(1000, 384));
        moveWithXTest(desktop.server.name, QPoint(1023, 384));
        return spinUntil([&] { return (panel = windowOf(app.pid())) != 0; }, 2s);
      },
      30s))
      << "no panel at the right edge";
  EXPECT_EQ(x->activeWindow(), browser);
  // Still so once the panel has settled.
  EXPECT_FALSE(spinUntil([&] { return x->activeWindow() != browser; }, 1s));
}

}  // namespace
