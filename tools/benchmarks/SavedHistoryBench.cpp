// A heavy saved history on the main thread: 20 pages with 20,000 posts (every fifth naming a 0x
// address, most with tickers) and 5,000 token mentions.
// - decoding one page and appending it to the record of the pages before;
// - `finish` over the whole record, with its address hits and tickers;
// - the saved-history panel with the 5,000 mentions expanded: built and drawn once, which must fit
//   in one 60 Hz frame.
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/Translation.h"
#include "platform/fake/FakeClock.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/SavedXHistory.h"
#include "scanner/ScannerModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Both totals divide evenly by kPages, giving 1,000 posts and 250 mentions a page. With a
// remainder, the integer division in `chain` would drop entries while `counts` still announced the
// full total. The sizes in the printed lines are written out by hand and have to follow any change
// here.
constexpr int kPages = 20, kPosts = 20000, kMentions = 5000;

// Pads the number in hex to 40 digits, so 255 becomes 0x, 38 zeros and ff.
QString address(int i) {
  return QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0'));
}

// Encodes the pages ahead of all timing. Each page repeats the totals of the whole chain, not its
// own share.
std::vector<QByteArray> chain() {
  QJsonObject counts{{"posts", kPosts}, {"mentioned-tokens", kMentions}, {"deleted-posts", 0}, {"username-history", 0}};
  QJsonObject checked{{"posts", 1'790'000'000.0}, {"mentioned-tokens", 1'790'000'100.0}};
  std::vector<QByteArray> pages;
  for (int p = 0; p < kPages; ++p) {
    QJsonArray posts, mentions;
    for (int i = p * (kPosts / kPages); i < (p + 1) * (kPosts / kPages); ++i) {
      QString text = QStringLiteral("day %1 of building, $TOK%2 and $ALT%3 look ready").arg(i).arg(i % 700).arg(i % 90);
      // Multiples of five taken modulo 1500 leave 300 distinct addresses over 4,000 posts, so
      // addresses repeat.
      if (i % 5 == 0) text += QStringLiteral(" CA ") + address(i % 1500);
      // The ids are strings because they exceed 2^53: read as doubles, neighbouring ids would
      // round to the same number.
      posts.append(QJsonObject{
          {"id", QString::number(1'700'000'000'000'000'000LL + i)}, {"postedAt", 1'700'000'000.0 + i}, {"text", text}});
    }
    // Mention i names post 4i, which lies on the same page: mention 250 opens the second page and
    // names post 1000, the first one there. Symbol and address both come from i % 700, so a symbol
    // keeps one address.
    for (int i = p * (kMentions / kPages); i < (p + 1) * (kMentions / kPages); ++i)
      mentions.append(QJsonObject{{"symbol", QStringLiteral("tok%1").arg(i % 700)},
                                  {"chain", "robinhood"},
                                  {"tokenAddressLowercased", address(i % 700)},
                                  {"postId", QString::number(1'700'000'000'000'000'000LL + i * 4)},
                                  {"postedAt", 1'700'000'000.0 + i}});
    QJsonObject page{
        {"username", "Heavy"},
        {"page", p + 1},
        {"reports", QJsonObject{{"posts", QJsonObject{{"username", "heavy"}, {"posts", posts}}},
                                {"mentioned-tokens", QJsonObject{{"username", "heavy"}, {"mentions", mentions}}}}},
        {"absent", QJsonArray{}},
        {"counts", counts},
        {"checked", checked}};
    // `page` counts from 1 and p from 0, so the page after this one is p + 2. The last page has no
    // such key.
    if (p + 1 < kPages) page.insert("nextPage", p + 2);
    pages.push_back(QJsonDocument(page).toJson(QJsonDocument::Compact));
  }
  return pages;
}

struct Measured {
  double median, worst;
};

// Needs at least one sample. An even count takes the upper of the two middle values: of the 60
// append times, the 31st smallest.
Measured summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

double since(const QElapsedTimer& watch) {
  return watch.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::vector<QByteArray> pages = chain();

  // Every page of the chain, decoded and appended in order, three times over.
  std::vector<double> appendMs;
  SavedXHistory full;
  for (int round = 0; round < 3; ++round) {
    // Starting each round from an empty record makes page p land on the same p pages in all three
    // rounds.
    SavedXHistory h;
    for (int p = 0; p < kPages; ++p) {
      QElapsedTimer watch;
      watch.start();
      h.append(SavedXHistory::Packet::decode(pages[p]), "heavy", p + 1);
      appendMs.push_back(since(watch));
    }
    full = h;
  }
  std::vector<double> finishMs;
  SavedXHistory done;
  for (int run = 0; run < 11; ++run) {
    // The copy is made before the watch starts, so each run finishes a record that has not been
    // finished yet and the copying itself is not timed.
    SavedXHistory h = full;
    QElapsedTimer watch;
    watch.start();
    h.finish("heavy");
    finishMs.push_back(since(watch));
    done = h;
  }

  MemorySettingsStore store;
  FakeClock clock;
  auto scanner = std::make_shared<ScannerModel>(ScannerParts{store, true, clock});
  FakeAppActions actions;
  Model model(true,
              ModelParts{store, clock, actions, scanner, std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  scanner->robinActive = true;
  scanner->handle = QStringLiteral("Heavy");
  // The panel gets the finished record, and this state is set before the loop because each run
  // builds its view from it.
  scanner->edgeHistory = done;
  scanner->edgeExpanded = QStringLiteral("tokens");
  std::vector<double> listMs;
  for (int run = 0; run < 11; ++run) {
    QElapsedTimer watch;
    watch.start();
    SavedHistoryView view(SavedHistoryView::Piece::panel, model, *scanner);
    // The size comes before the grab, which lays out and paints the widget without showing a
    // window.
    view.resize(360, 800);
    const QPixmap frame = view.grab();
    // Read while the view still exists, so tearing it down is not counted.
    listMs.push_back(since(watch));
    if (frame.isNull()) std::puts("no frame");
  }

  const Measured a = summary(appendMs), f = summary(finishMs), l = summary(listMs);
  std::printf(
      "saved history: decode and append one page of 1,000 posts and 250 mentions: median %.2f ms, worst %.2f ms\n",
      a.median, a.worst);
  std::printf("saved history: finish over 20,000 posts (%lld hits, %lld tickers): median %.2f ms, worst %.2f ms\n",
              qlonglong(done.hits.size()), qlonglong(done.symbols.size()), f.median, f.worst);
  std::printf("saved history: panel with 5,000 mentions expanded, built and drawn: median %.2f ms, worst %.2f ms\n",
              l.median, l.worst);
  return 0;
}
