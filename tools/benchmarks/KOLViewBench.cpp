// The KOL view of a heavy account, 500 graded calls over 2,000 posts, in a panel-sized scroll
// area, offscreen: a change of prices to the painted frame (the view updates in place; aim under
// 16 ms), and a scroll step to the list's end that makes the next batch of rows, to its painted
// frame (aim under 16 ms). Medians and the worst.
#include "BenchLook.h"
#include "Measure.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "scanner/KOLViewWidget.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

QList<Promotion> calls(double price) {
  QList<Promotion> out;
  for (int n = 0; n < 500; ++n) {
    Promotion p{
        *AssetKey::make(QStringLiteral("robinhood"), QStringLiteral("0x%1").arg(n + 1, 40, 16, QLatin1Char('0'))),
        QStringLiteral("T%1").arg(n),
        {},
        {},
        {},
        std::nullopt};
    for (int k = 0; k < 4; ++k) {
      const QString id = QString::number(n * 4 + k);
      p.sources.insert(id, XResult::Post{id, 1'700'000'000.0 - n * 60 - k,
                                         QStringLiteral("$T%1 to the moon, %2 #ad").arg(n).arg(k), false});
    }
    if (n % 3 == 0) p.deleted.insert(QString::number(n * 4));
    CallQuote q;
    q.now = price * (1 + n % 7);
    q.then = 1 + n % 5;
    q.liquidity = 300 + n * 17;
    q.initialLP = 5000;
    q.observed = dateFromSeconds(1'700'000'000);
    q.candleEnd = 1'699'000'000;
    p.quote = q;
    out << p;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions actions;
  auto scanner = std::make_shared<ScannerModel>(ScannerParts{store, true, clock});
  Model m(true, ModelParts{store, clock, actions, scanner, std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  const ScannerView::Look look = benchLook();
  ScannerView page(m, look);
  QList<Promotion> base = calls(0.5);
  QList<XResult::Post> posts;
  for (const Promotion& p : base) posts.append(p.sources.values());
  scanner->pages[1] = posts;
  scanner->calls = base;

  QScrollArea area;
  area.setWidgetResizable(true);
  area.resize(360, 800);
  const double built = timed([&] {
    area.setWidget(new KOLViewWidget(page, look));
    area.show();
    QApplication::processEvents();
    area.repaint();
  });
  auto* view = static_cast<KOLViewWidget*>(area.widget());

  std::vector<double> changes;
  for (int i = 0; i < 21; ++i) {
    scanner->calls = calls(0.5 + (i % 2) * 0.25);
    changes.push_back(timed([&] {
      QApplication::processEvents();  // the view's update on the next turn, and its layout
      QApplication::processEvents();
      area.repaint();
    }));
  }

  QScrollBar* bar = area.verticalScrollBar();
  std::vector<double> steps;
  while (view->rowsMade() < 400) {
    const qsizetype before = view->rowsMade();
    steps.push_back(timed([&] {
      bar->setValue(bar->maximum());
      area.repaint();  // the list's end in view: the next batch is made on the next turn
      while (view->rowsMade() == before) QApplication::processEvents();
      QApplication::processEvents();
      area.repaint();
    }));
  }
  std::printf("KOL view: 500 calls, 2,000 posts: first build to painted frame %.2f ms\n", built);
  std::printf(
      "KOL view: a change of prices to the painted frame, median of %zu: %.2f ms, worst %.2f ms (aim < 16 ms)\n",
      changes.size(), median(changes), *std::max_element(changes.begin(), changes.end()));
  std::printf("KOL view: a scroll step that makes the next rows, median of %zu: %.2f ms, worst %.2f ms (aim < 16 ms)\n",
              steps.size(), median(steps), *std::max_element(steps.begin(), steps.end()));
  return 0;
}
