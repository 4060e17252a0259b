// Building and drawing the Switch page with 300 entries, one frame of the panel's slide, the demo
// Pulse page built, laid out and drawn, its redraw once the model's clock advanced, and the
// overview's refresh on the main thread over the system's battery, disk, calendars and players
// (their answers come later, on the loop, and are not counted): medians of 20 runs each, drawn
// offscreen into an image as the raster engine draws the window.
#include "BenchModules.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/DayKey.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "platform/Clock.h"
#include "platform/EventStore.h"
#include "platform/HttpClient.h"
#include "platform/MediaPlayers.h"
#include "platform/PowerSources.h"
#include "platform/SettingsStore.h"
#include "platform/Workspace.h"
#include "scanner/ScannerModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double timed(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  useBuiltModules();
  MemorySettingsStore store;
  FakeAppActions actions;
  Model m(false, ModelParts{store, Clock::system(), actions, std::make_shared<ScannerModel>(store, true),
                            std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  QList<Item> apps;
  for (int i = 0; i < 300; ++i) {
    Item item = Item::application(QStringLiteral("/opt/bench/App %1.desktop").arg(i), i % 3 == 0);
    apps << item;
  }
  m.apps = apps;
  m.pins = QStringList{apps[0].path, apps[1].path};
  m.usingKeys = true;
  m.cursor = 2;
  const int runs = 20;
  QImage frame(317, 614, QImage::Format_ARGB32_Premultiplied);

  std::vector<double> page;
  for (int i = 0; i < runs + 1; ++i) {
    const double ms = timed([&] {
      Deck deck(m);
      deck.resize(317, 614);
      deck.refresh();
      frame.fill(Qt::transparent);
      deck.render(&frame, {}, {}, QWidget::DrawChildren);
    });
    // The first run also loads fonts and symbols once for the process.
    if (i > 0) page.push_back(ms);
  }

  Deck deck(m);
  deck.resize(317, 614);
  deck.refresh();
  deck.render(&frame, {}, {}, QWidget::DrawChildren);
  std::vector<double> slide;
  for (int i = 0; i < runs; ++i) {
    // Frames of a slide in from the left edge.
    const double shift = -317.0 * (1.0 - double(i + 1) / runs);
    slide.push_back(timed([&] {
      m.shift = shift;
      deck.refresh();
      frame.fill(Qt::transparent);
      deck.render(&frame, {}, {}, QWidget::DrawChildren);
    }));
  }
  MemorySettingsStore demoStore;
  Model demo(true, ModelParts{demoStore, Clock::system(), actions, std::make_shared<ScannerModel>(demoStore, true),
                              std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  demo.page = Page::pulse;
  demo.tracking = true;
  QHash<QString, qint64> days;
  for (int d = 0; d < 154; ++d) days.insert(dayKey(Clock::system().now() - std::chrono::hours(24 * d)), d * 120);
  demo.today = days;
  std::vector<double> pulse;
  for (int i = 0; i < runs + 1; ++i) {
    const double ms = timed([&] {
      Deck deck(demo);
      deck.resize(317, 614);
      deck.refresh();
      frame.fill(Qt::transparent);
      deck.render(&frame, {}, {}, QWidget::DrawChildren);
    });
    if (i > 0) pulse.push_back(ms);
  }
  Deck pulseDeck(demo);
  pulseDeck.resize(317, 614);
  pulseDeck.refresh();
  pulseDeck.render(&frame, {}, {}, QWidget::DrawChildren);
  std::vector<double> tick;
  for (int i = 0; i < runs; ++i) {
    tick.push_back(timed([&] {
      demo.now = demo.now.get() + std::chrono::seconds(1);
      pulseDeck.refresh();
      frame.fill(Qt::transparent);
      pulseDeck.render(&frame, {}, {}, QWidget::DrawChildren);
    }));
  }

  MemorySettingsStore liveStore;
  std::unique_ptr<Workspace> workspace = Workspace::createSystem(DesktopEntries());
  std::unique_ptr<PowerSources> power = PowerSources::createSystem();
  std::unique_ptr<MediaPlayers> players = MediaPlayers::createSystem(*workspace, HttpClient::shared());
  DesktopServices desktop;
  desktop.power = power.get();
  desktop.music = players.get();
  Model live(false, ModelParts{liveStore, Clock::system(), actions, std::make_shared<ScannerModel>(liveStore, false),
                               std::make_shared<Market>(), std::make_shared<DEXLookup>(), EventStore::createSystem(),
                               desktop});
  live.music = true;
  std::vector<double> refresh;
  for (int i = 0; i < runs + 1; ++i) {
    const double ms = timed([&] { refreshOverview(live); });
    if (i > 0) refresh.push_back(ms);
    // The answers of this refresh land before the next one, as they would between two shows.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::printf("switch page, 300 entries, build and draw: median %.2f ms of %d\n", median(page), runs);
  std::printf("slide frame: median %.2f ms of %d\n", median(slide), runs);
  std::printf("demo Pulse page, build, lay out and draw: median %.2f ms of %d\n", median(pulse), runs);
  std::printf("demo Pulse page, redraw after the clock advanced: median %.2f ms of %d\n", median(tick), runs);
  std::printf("overview refresh on the main thread: median %.3f ms of %d\n", median(refresh), runs);
  return 0;
}
