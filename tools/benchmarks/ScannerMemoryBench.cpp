// The scanner page's memory with a heavy account's report, offscreen: the KOL view of 500 graded
// calls over 2,000 posts with every row made, then the page left and its report let go, and the
// report shown again as it was left (its rows made and its offset) and the time that takes.
// Resident and anonymous memory of this process at each step.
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

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>
#include <utility>

namespace {

QList<Promotion> calls() {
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
    CallQuote q;
    q.now = 0.5 * (1 + n % 7);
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

// VmRSS and RssAnon, in MB.
std::pair<double, double> memory() {
  QFile status(QStringLiteral("/proc/self/status"));
  double rss = 0, anon = 0;
  if (!status.open(QIODevice::ReadOnly)) return {rss, anon};
  for (const QByteArray& line : status.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2) continue;
    if (fields[0] == "VmRSS:") rss = fields[1].toDouble() / 1024;
    if (fields[0] == "RssAnon:") anon = fields[1].toDouble() / 1024;
  }
  return {rss, anon};
}

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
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
  page.resize(360, 800);
  page.show();
  settle();
  const auto empty = memory();

  scanner->handle = QStringLiteral("heavy");
  scanner->input = QStringLiteral("@heavy");
  scanner->selected = XReport::tokens;
  const QList<Promotion> base = calls();
  QList<XResult::Post> posts;
  for (const Promotion& p : base) posts.append(p.sources.values());
  scanner->pages[1] = posts;
  scanner->calls = base;
  settle();
  QScrollBar* bar = page.scrollArea()->verticalScrollBar();
  // Scrolled to the list's end until every row is made.
  for (int i = 0; i < 200; ++i) {
    const int before = bar->maximum();
    bar->setValue(bar->maximum());
    page.repaint();
    settle();
    if (bar->maximum() == before) break;
  }
  bar->setValue(bar->maximum() / 2);
  const int offset = bar->value();
  const auto shown = memory();

  page.hide();
  page.releaseReport();
  const auto left = memory();
  const double again = timed([&] {
    page.show();
    page.repaint();
  });
  settle();
  const auto back = memory();

  std::printf(
      "scanner page, RSS (anonymous): empty %.1f MB (%.1f); a report of 500 calls with every row made %.1f MB "
      "(%.1f); left and let go %.1f MB (%.1f); shown again %.1f MB (%.1f)\n",
      empty.first, empty.second, shown.first, shown.second, left.first, left.second, back.first, back.second);
  std::printf("scanner page: the report let go shown again, to the painted frame: %.1f ms; offset %s\n", again,
              bar->value() == offset ? "kept" : "lost");
  return 0;
}
