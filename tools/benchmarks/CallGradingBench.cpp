// Grading a heavy account's whole call history on the main thread:
// - `Promotion.group` over 5,000 posts, 1,000 deleted posts (a third naming one 0x address on
//   Robinhood Chain) and 3,000 mentions of 600 tokens, then `CallSummary` and the nine filters;
// - `CallSummary` alone, as every redraw of the scanner page pays it;
// - regrading 100 ZodivA calls against their quotes and rebuilding their list, as plain values and
//   as the panel's widgets.
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/fake/FakeClock.h"
#include "scanner/CallSummary.h"
#include "scanner/Promotion.h"
#include "scanner/RobinPanel.h"
#include "scanner/RobinPanelView.h"
#include "scanner/ScannerModel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const Date now = dateFromSeconds(1'800'000'000);

QString address(int i) {
  return QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0'));
}

struct Measured {
  double median, worst;
};

Measured time(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer watch;
    watch.start();
    work();
    ms.push_back(watch.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = 21;

  QList<XResult::Post> posts, deleted;
  for (int i = 0; i < 5000; ++i) {
    QString text = QStringLiteral("gm frens, day %1 of building. $TOK%2 looks ready, #ad maybe").arg(i).arg(i % 600);
    if (i % 7 == 0) text += QStringLiteral(" CA: ") + address(1000 + i % 300) + QStringLiteral(" on Robinhood Chain");
    posts.append({QString::number(1'700'000'000'000'000'000LL + i), 1'700'000'000.0 + i * 60, text, i % 11 == 0});
  }
  for (int i = 0; i < 1000; ++i) {
    QString text = QStringLiteral("deleted take number %1 $GONE").arg(i);
    if (i % 3 == 0)
      text = address(2000 + i % 200) + QStringLiteral(" robinhood chain gem, https://fomo.family/tokens/robinhood/");
    deleted.append({QString::number(1'600'000'000'000'000'000LL + i), 1'650'000'000.0 + i * 60, text, false});
  }
  QList<XResult::Mention> mentions;
  for (int i = 0; i < 3000; ++i) {
    const int token = i % 600;
    const QString id = i % 5 == 4 ? QString::number(1'600'000'000'000'000'000LL + i % 1000)
                                  : QString::number(1'700'000'000'000'000'000LL + (i * 7) % 5000);
    mentions.append({QStringLiteral("tok%1").arg(token),
                     token % 2 ? QStringLiteral("robinhood") : QStringLiteral("ETH"), std::nullopt, address(token), id,
                     std::nullopt, std::nullopt});
  }

  QList<Promotion> calls;
  const Measured grouping = time(runs, [&] {
    calls = Promotion::group(mentions, posts, deleted, now);
    const CallSummary summary(calls);
    qint64 passing = summary.total;
    for (qint64 filter = 0; filter <= 8; ++filter)
      for (const Promotion& c : calls) passing += c.matches(filter);
    if (passing < 0) std::puts("");
  });
  // Prices for every call, so that the summary and the filters have work to do.
  for (int i = 0; i < calls.size(); ++i)
    calls[i].quote = CallQuote{1.0 + (i % 9) * 0.2,
                               1.0 + (i % 5) * 0.3,
                               std::nullopt,
                               200.0 + i * 37,
                               now,
                               "pool",
                               std::nullopt,
                               i % 4 ? std::optional(3000.0) : std::nullopt};
  const Measured graded = time(runs, [&] {
    const CallSummary summary(calls);
    qint64 passing = summary.total;
    for (qint64 filter = 0; filter <= 8; ++filter)
      for (const Promotion& c : calls) passing += c.matches(filter);
    if (passing < 0) std::puts("");
  });
  const Measured summary = time(runs, [&] {
    const CallSummary s(calls);
    if (s.total < 0) std::puts("");
  });
  std::printf(
      "call grouping (5000 posts, 1000 deleted, 3000 mentions of 600 tokens -> %lld calls) with summary and "
      "nine filters: median %.1f ms, worst %.1f ms; priced, summary and filters alone: median %.1f ms\n",
      qlonglong(calls.size()), grouping.median, grouping.worst, graded.median);
  std::printf("call summary of %lld priced calls: median %.2f ms, worst %.2f ms\n", qlonglong(calls.size()),
              summary.median, summary.worst);

  // 100 ZodivA calls on 60 tokens, every token priced.
  RobinRecord record;
  record.measured = RobinRecord::Measured{100, 30, 0.12, QStringLiteral("2024-05-02T08:00:00Z")};
  record.fetched = now;
  QHash<AssetKey, CallQuote> quotes;
  for (int i = 0; i < 100; ++i) {
    const AssetKey key = *AssetKey::make("robinhood", address(i % 60));
    record.calls.append({QString::number(1'785'000'000'000'000'000LL + i), key, QStringLiteral("$T%1").arg(i % 60),
                         now - std::chrono::hours(i), 0.001 * (1 + i % 13), double(i % 40) - 20, -(i % 100) * 1.0,
                         double(i % 100)});
    quotes.insert(key, CallQuote{0.001 * (1 + i % 17), std::nullopt, std::nullopt, 100.0 + i * 51, now, "pool",
                                 std::nullopt, 4000.0});
  }
  const QString expanded = record.calls[3].id;
  const Measured listing = time(runs, [&] {
    const RobinPanel::List l =
        RobinPanel::list(record, quotes, RobinFilter::all, expanded, false, QStringLiteral("en_US"));
    if (l.rows.size() != 100) std::puts("unexpected row count");
  });

  MemorySettingsStore store;
  FakeClock clock(now);
  auto scanner = std::make_shared<ScannerModel>(ScannerParts{store, true, clock});
  FakeAppActions actions;
  Model m(true, ModelParts{store, clock, actions, scanner, std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  scanner->robinActive = true;
  scanner->handle = QStringLiteral("alice");
  scanner->robinRecord = record;
  scanner->robinQuotes = quotes;
  scanner->robinExpanded = expanded;
  RobinPanelView view(m, *scanner);
  view.resize(360, 6000);
  view.show();
  QCoreApplication::processEvents();
  // One redraw as the event loop runs it: the rows rebuilt, the old ones deleted, the layout
  // settled and the whole 100-row window painted.
  const Measured redrawn = time(runs, [&] {
    view.refresh();
    QCoreApplication::processEvents();
  });
  std::printf(
      "ZodivA list of 100 calls regraded: values median %.2f ms, worst %.2f ms; panel rebuilt, laid out and "
      "painted median %.1f ms, worst %.1f ms\n",
      listing.median, listing.worst, redrawn.median, redrawn.worst);
  return 0;
}
