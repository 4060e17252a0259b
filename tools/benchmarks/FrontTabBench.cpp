// The right edge's front-tab read on Debian's Chromium with 20 tabs open, on a desktop of its own
// (Xvfb, openbox, at-spi2-core, the X host served over TLS): the median and longest read, and the
// longest the main thread's event loop went without turning meanwhile, timed by a 1 ms timer.
#include "BenchModules.h"
#include "Measure.h"
#include "platform/FrontTab.h"
#include "platform/x11/X11Workspace.h"
#include "support/ChromiumDesktop.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  useBuiltModules();
  constexpr int tabs = 20, reads = 40;
  if (const QString missing = ChromiumDesktop::missingTool(); !missing.isEmpty()) {
    std::fprintf(stderr, "front tab: %s is not installed\n", qPrintable(missing));
    return 1;
  }
  ChromiumDesktop desktop;
  if (!desktop.start(QStringLiteral("/tab/1"))) {
    std::fprintf(stderr, "front tab: %s\n", qPrintable(desktop.error));
    return 1;
  }
  for (int i = 2; i <= tabs; ++i)
    if (!desktop.openTab(QStringLiteral("/tab/%1").arg(i))) {
      std::fprintf(stderr, "front tab: tab %d did not open\n", i);
      return 1;
    }
  X11Workspace workspace(DesktopEntries(), desktop.server.name);
  const std::unique_ptr<FrontTab> tab = FrontTab::createSystem(workspace, FrontTab::systemWindows());
  const FrontTabScript script{QStringLiteral("com.google.Chrome")};
  const ScriptValue last = ScriptValue::text(ChromiumDesktop::url(QStringLiteral("/tab/%1").arg(tabs)));
  // The last tab reaches the bus some time after it loads.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    auto read = tab->read(script);
    if (QCoro::waitFor(read).value == last) break;
    if (waited.elapsed() > 30000) {
      std::fprintf(stderr, "front tab: the last tab never read back\n");
      return 1;
    }
  }

  QElapsedTimer sinceTick;
  double stall = 0;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6 - 1);
    sinceTick.restart();
  });
  sinceTick.start();
  ticks.start();
  std::vector<double> times;
  int wrong = 0;
  for (int i = 0; i < reads; ++i)
    times.push_back(timed([&] {
      auto read = tab->read(script);
      if (QCoro::waitFor(read).value != last) ++wrong;
    }));
  ticks.stop();
  std::printf(
      "front tab read, Chromium with %d tabs: median %.1f ms, longest %.1f ms over %d reads (%d wrong); "
      "longest main-thread stall %.1f ms\n",
      tabs, median(times), *std::max_element(times.begin(), times.end()), reads, wrong, stall);
  return wrong ? 1 : 0;
}
