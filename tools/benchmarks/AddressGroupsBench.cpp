// The post-address report with 300 address groups, one of them open, on the X Scanner page,
// offscreen: a change (another group opens) to the laid-out, painted page, median of 30, aim
// under 50 ms; and a scroll step of one panel height that makes the next groups, to its painted
// frame, median of 20, aim under 16 ms.
#include "BenchLook.h"
#include "Measure.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions actions;
  auto scanner = std::make_shared<ScannerModel>(ScannerParts{store, true, clock});
  Model m(true, ModelParts{store, clock, actions, scanner, std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  ScannerModel& s = *scanner;
  s.key = QStringLiteral("k-123");
  s.handle = QStringLiteral("alice");
  s.input = QStringLiteral("@alice");
  s.selected = XReport::addresses;
  QList<PostAddress> groups;
  for (int i = 0; i < 300; ++i) {
    PostAddress g{QStringLiteral("0x%1").arg(i, 40, 16, QChar(u'a')), {}};
    for (int j = 0; j < 3; ++j)
      g.sources.append({QString::number(i * 10 + j), 1.7e9 - i * 3600.0 - j,
                        QStringLiteral("Call %1: buy %2 now, thread below").arg(j).arg(g.address)});
    groups.append(g);
  }
  s.hits = groups;
  XResult report{"alice"};
  report.nextPage = 2;
  s.reports.modify([&](auto& r) { r.insert(XReport::addresses, report); });
  s.expandedAddress = groups[0].id();
  ScannerView view(m, benchLook());
  view.resize(360, 800);
  view.show();
  for (int i = 0; i < 30; ++i) QApplication::processEvents();

  std::vector<double> changes;
  for (int i = 1; i <= 30; ++i) {
    changes.push_back(timed([&] {
      s.expandedAddress = groups[i % 6].id();
      for (int k = 0; k < 4; ++k) QApplication::processEvents();
      view.repaint();
    }));
  }
  ScannerWidgets::LazyColumn* column = nullptr;
  for (auto* c : view.findChildren<ScannerWidgets::LazyColumn*>())
    if (c->isVisible() && (!column || c->built() > column->built())) column = c;
  if (!column) {
    std::fprintf(stderr, "address groups: no list\n");
    return 1;
  }
  QScrollBar* bar = view.scrollArea()->verticalScrollBar();
  std::vector<double> steps;
  for (int i = 0; i < 20 && column->built() < 300; ++i) {
    const qsizetype before = column->built();
    steps.push_back(timed([&] {
      bar->setValue(bar->maximum());
      view.repaint();
      while (column->built() == before) QApplication::processEvents();
      for (int k = 0; k < 4; ++k) QApplication::processEvents();
      view.repaint();
    }));
  }
  std::printf(
      "address groups: 300 groups, one open, a change to the painted page, median of 30: %.2f ms, worst %.2f ms (aim < "
      "50 ms)\n",
      median(changes), *std::max_element(changes.begin(), changes.end()));
  std::printf(
      "address groups: a scroll step that makes the next groups, median of %zu: %.2f ms, worst %.2f ms (aim < 16 ms)\n",
      steps.size(), median(steps), *std::max_element(steps.begin(), steps.end()));
  return 0;
}
