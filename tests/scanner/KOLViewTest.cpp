// The KOL view: its summary, tiles, filters and call rows as plain decisions over a real scanner,
// and the offscreen view's rows, made lazily and kept through a change of prices.
#include "ScannerDoubles.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Translation.h"
#include "scanner/KOLView.h"
#include "scanner/KOLViewWidget.h"
#include "scanner/ScannerView.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace KOLView;

const QString en = QStringLiteral("en_US");
// A fixed now, later than the quotes' observed time, keeps the expected row texts independent of
// the day the tests run.
const Date now = dateFromSeconds(2'000'000'000);

// The number is the address itself, in lower-case hex padded to 40 digits: 10 ends in 0a.
// Different numbers therefore give different keys.
QString hexAddress(int n) {
  return QStringLiteral("0x%1").arg(n, 40, 16, QLatin1Char('0'));
}

// The defaults make an original post. A repost flag of nullopt means it is not known whether the
// post is an original, and a time of nullopt leaves the post undated.
XResult::Post post(const QString& id, std::optional<double> at, std::optional<bool> repost = false,
                   QString body = QStringLiteral("gm")) {
  return {id, at, body, repost};
}

// A call on `chain` with one original post at 1000 s and, when `then` is given, a quote from it
// to `price`.
Promotion call(int n, std::optional<double> then = std::nullopt, double price = 1, QString chain = "robinhood") {
  Promotion p{*AssetKey::make(chain, hexAddress(n)), QStringLiteral("T%1").arg(n), {}, {}, {}, std::nullopt};
  p.sources.insert(QStringLiteral("p%1").arg(n), post(QStringLiteral("p%1").arg(n), 1000));
  if (then) {
    CallQuote q;
    q.now = price;
    q.then = *then;
    q.liquidity = 1000;
    q.observed = dateFromSeconds(1'700'000'000);
    p.quote = q;
  }
  return p;
}

// The reference is bound from the rig, so the rig has to be declared first: members are
// initialised in declaration order.
struct Rig {
  ScannerRig r;
  ScannerModel& s = *r.s;
};

TEST(KOLView, TilesAndTheFilterSwitch) {
  Rig g;
  ScannerModel& s = g.s;
  // A new scanner has filter 0, so a tile with tag 4 starts inactive.
  EXPECT_EQ(stat(s, "Gains", 12345, Tint::mint, 4), (Stat{"Gains", "12345", Tint::mint, 4, false}));
  EXPECT_EQ(stat(s, "Gains", 0, Tint::mint, 4).count, QStringLiteral("0"));

  const AssetKey key = call(1).key;
  s.expandedToken = key;
  filter(s, 4);  // on
  EXPECT_EQ(s.filter.get(), 4);
  EXPECT_FALSE(s.expandedToken.get());
  EXPECT_TRUE(stat(s, "Gains", 1, Tint::mint, 4).active);
  filter(s, 5);  // moves
  EXPECT_EQ(s.filter.get(), 5);
  EXPECT_FALSE(stat(s, "Gains", 1, Tint::mint, 4).active);
  s.expandedToken = key;
  filter(s, 5);  // off again, and the open call still closes
  EXPECT_EQ(s.filter.get(), 0);
  EXPECT_FALSE(s.expandedToken.get());
  // Filter 0 is already set here. Pressing it again must leave 0, whether it counts as setting or
  // as clearing.
  filter(s, 0);
  EXPECT_EQ(s.filter.get(), 0);

  // The filter row sets outright and leaves the open call.
  s.expandedToken = key;
  // Pressing the same tag twice tells this apart from filter(), where the second press would go
  // back to 0.
  filterButton(s, 3);
  filterButton(s, 3);
  EXPECT_EQ(s.filter.get(), 3);
  filterButton(s, 0);
  filterButton(s, 0);
  EXPECT_EQ(s.filter.get(), 0);
  EXPECT_EQ(s.expandedToken.get(), key);
}

TEST(KOLView, ChangesAreSignedAndColouredByValueInEveryLocale) {
  struct Case {
    std::optional<double> percent;
    int decimals;
    Change expected;
  };
  // An unknown change and a zero change share a tint but not a text: only the unknown one is a
  // dash, and zero takes a plus sign. The -91.5 case asks for one decimal, the others for two.
  const Case cases[] = {
      {std::nullopt, 2, {"—", Tint::fade}}, {0.0, 2, {"+0.00%", Tint::fade}},   {12.3, 2, {"+12.30%", Tint::mint}},
      {-95.1, 2, {"-95.10%", Tint::pink}},  {-91.5, 1, {"-91.5%", Tint::pink}},
  };
  // German writes a decimal comma, so formatting that followed the process locale would give
  // +12,30% and fail. The locale stays set until the end of the test.
  const ScopedLocale german("de_DE.UTF-8");
  for (const Case& c : cases) EXPECT_EQ(change(c.percent, c.decimals), c.expected) << c.expected.text.toStdString();
}

TEST(KOLView, CallRowCollapsedAndOpen) {
  Rig g;
  ScannerModel& s = g.s;

  // Collapsed: the header and the summary line.
  Promotion gain = call(1, 2.0, 4.0);
  // The quote's symbol wins over the call's own T1 and keeps its lower case, while the chain's
  // name is put in capitals.
  gain.quote->symbol = QStringLiteral("pepe");
  CallRow r = callRow(s, gain, now, en);
  EXPECT_FALSE(r.expanded);
  EXPECT_EQ(r.ticker, QStringLiteral("$pepe"));
  EXPECT_EQ(r.chain, QStringLiteral("ROBINHOOD"));
  EXPECT_EQ(r.price, QStringLiteral("$4.00"));
  // The date is that of the post, 1000 s after the epoch, and not the time the quote was observed.
  EXPECT_EQ(r.date, QStringLiteral("Jan 1, 1970"));
  EXPECT_EQ(r.change, (Change{"+100.00%", Tint::mint}));
  EXPECT_EQ(r.summary, QStringLiteral("$2.00 → $4.00"));
  EXPECT_EQ(r.lp, QStringLiteral("LP $1K"));
  EXPECT_FALSE(r.details);

  // Without a quote: the call's symbol, "—" and no summary line.
  const Promotion bare = call(2);
  r = callRow(s, bare, now, en);
  EXPECT_EQ(r.ticker, QStringLiteral("$T2"));
  EXPECT_EQ(r.price, QStringLiteral("—"));
  EXPECT_EQ(r.change, (Change{"—", Tint::fade}));
  EXPECT_FALSE(r.summary);
  // Opening a call without a quote still gives details, but the parts that come from a quote stay
  // empty. The address and the DEX link need only the key.
  s.expandedToken = bare.key;
  r = callRow(s, bare, now, en);
  ASSERT_TRUE(r.details);
  EXPECT_FALSE(r.details->prices);
  EXPECT_FALSE(r.details->times);
  EXPECT_FALSE(r.details->liquidity);
  EXPECT_EQ(r.details->address, hexAddress(2));
  EXPECT_TRUE(r.details->dex);

  // Open: prices, times, liquidity, the session's change and the risk reason.
  struct Case {
    const char* name;
    std::optional<double> liquidity, initialLP, candleEnd;
    std::optional<Change> session;
    std::optional<QString> risk;
  };
  // The first pool is flagged because 320 is under 500. The other two are above 500, so only their
  // loss counts: (800 - 8000) / 8000 is exactly -90% and is flagged, while (808 - 8000) / 8000 is
  // -89.9% and is not. Without an initial figure there is no session change to show.
  const Case cases[] = {
      {"thin pool", 320, std::nullopt, 1000, std::nullopt, QString::fromUtf8("Risk flag · LP < $500")},
      {"pool lost 90%", 800, 8000, std::nullopt, Change{"This session -90.0%", Tint::orange},
       QString::fromUtf8("Risk flag · LP ↓ ≥90%")},
      {"pool lost 89.9%", 808, 8000, 1000, Change{"This session -89.9%", Tint::fade}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The price falls by 95% in every case, so the last case also shows that a crash alone raises
    // no warning: the state of the pool decides.
    Promotion crash = call(3, 10.0, 0.5);
    crash.quote->liquidity = c.liquidity;
    crash.quote->initialLP = c.initialLP;
    crash.quote->candleEnd = c.candleEnd;
    s.expandedToken = crash.key;
    r = callRow(s, crash, now, en);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.warning, c.risk.has_value());
    ASSERT_TRUE(r.details);
    EXPECT_EQ(r.details->prices, QStringLiteral("$10.00 → $0.5"));
    EXPECT_EQ(r.details->session, c.session);
    EXPECT_EQ(r.details->risk, c.risk);
    const QString observed = dateText(crash.quote->observed, DateStyle::abbreviatedTime, en);
    // A missing candle end becomes a dash, and the line of times is still shown with the observed
    // time after it.
    const QString end = c.candleEnd ? dateText(*c.candleEnd, DateStyle::abbreviatedTime, en) : QStringLiteral("—");
    EXPECT_EQ(r.details->times, end + QStringLiteral(" → ") + observed);
    EXPECT_EQ(r.details->liquidity, QStringLiteral("Liquidity · ") + KOLPrices::liquidity(c.liquidity, en));
  }

  // Sources newest first, undated last; deleted marks; unmatched; no DEX link off Robinhood Chain.
  Promotion base = call(4, std::nullopt, 1, QStringLiteral("base"));
  base.sources.clear();
  // In key order these would be a, b, c, but by time they are c (500), a (300) and the undated b,
  // so a list that merely followed the keys would fail.
  base.sources.insert("a", post("a", 300));
  base.sources.insert("b", post("b", std::nullopt));
  base.sources.insert("c", post("c", 500));
  // Both the count on the row and the marks on single sources come from this set: two ids give
  // "2", and b, which is not in it, stays unmarked.
  base.deleted = {"a", "c"};
  base.unmatched = {"x", "y", "z"};
  s.expandedToken = base.key;
  r = callRow(s, base, now, en);
  EXPECT_EQ(r.chain, QStringLiteral("BASE"));
  EXPECT_EQ(r.deleted, QStringLiteral("2"));
  ASSERT_TRUE(r.details);
  EXPECT_FALSE(r.details->dex);
  ASSERT_EQ(r.details->sources.size(), 3);
  EXPECT_EQ(r.details->sources[0].id, QStringLiteral("c"));
  EXPECT_EQ(r.details->sources[1].id, QStringLiteral("a"));
  EXPECT_EQ(r.details->sources[2].id, QStringLiteral("b"));
  EXPECT_TRUE(r.details->sources[0].deleted);
  EXPECT_FALSE(r.details->sources[2].deleted);
  EXPECT_EQ(r.details->unmatched, QStringLiteral("No archive data · 3"));

  // Without an original post: "↻ RT" with a repost among the sources, else "No data".
  Promotion reposted = call(5);
  reposted.sources.clear();
  reposted.sources.insert("r", post("r", 100, true));
  EXPECT_EQ(callRow(s, reposted, now, en).noOriginal, QStringLiteral("↻ RT"));
  // The same key replaces the repost, so the call again has a single source. Its repost flag is
  // now unknown, which counts neither as an original nor as a repost.
  reposted.sources.insert("r", post("r", 100, std::nullopt, {}));
  EXPECT_EQ(callRow(s, reposted, now, en).noOriginal, QStringLiteral("No data"));
}

TEST(KOLView, ExpansionIsExactKeyEqualityAndTheTapToggles) {
  Rig g;
  ScannerModel& s = g.s;
  const QString mint = QStringLiteral("So11111111111111111111111111111111111111112");
  Promotion sol{*AssetKey::make(QStringLiteral("solana"), mint), "SOL", {}, {}, {}, std::nullopt};
  // Solana addresses are case-sensitive. The lower-case form still makes a key, which the
  // assertion confirms, but a different one, so it must not open this call.
  s.expandedToken = AssetKey::make(QStringLiteral("solana"), mint.toLower());
  ASSERT_TRUE(s.expandedToken.get());
  EXPECT_FALSE(callRow(s, sol, now, en).expanded);
  s.expandedToken = sol.key;
  EXPECT_TRUE(callRow(s, sol, now, en).expanded);

  const Promotion other = call(1);
  // The last argument tells whether the tapped row is open now: false opens it, true closes it.
  // One optional key holds the open call, so opening another replaces the first.
  tapCall(s, other.key, false);
  EXPECT_EQ(s.expandedToken.get(), other.key);  // the first closes
  tapCall(s, other.key, true);
  EXPECT_FALSE(s.expandedToken.get());
}

TEST(KOLView, SummaryLinesAndList) {
  Rig g;
  ScannerModel& s = g.s;

  // Nothing at all.
  View v = kolView(s, en);
  EXPECT_EQ(v.summary.title, QStringLiteral("KOL · 0"));
  EXPECT_FALSE(v.summary.winRate);
  EXPECT_EQ(v.summary.crashes, QString::fromUtf8("≤ −90%  —"));
  EXPECT_FALSE(v.summary.crashesEnabled);
  EXPECT_EQ(v.summary.riskCount, QStringLiteral("—"));
  EXPECT_EQ(v.summary.riskCountTint, Tint::paper);
  // The dash means the figure is not known. A zero appears only once the deleted report has
  // loaded, as the end of this test checks.
  EXPECT_EQ(v.summary.deleted, QStringLiteral("Deleted posts · —"));
  EXPECT_EQ(v.noAddresses, QStringLiteral("Post addresses · No archive data"));
  EXPECT_TRUE(v.noCalls);
  EXPECT_TRUE(v.filters.isEmpty());
  EXPECT_FALSE(v.excluded);
  EXPECT_EQ(v.sources, QStringLiteral("DEX Screener · GeckoTerminal · 1m"));

  // Unpriced calls only (priced 0): counts stand, no win rate, "—" after the crash prefix.
  s.calls = QList<Promotion>{call(1), call(2)};
  v = kolView(s, en);
  EXPECT_EQ(v.summary.title, QStringLiteral("KOL · 2"));
  EXPECT_FALSE(v.summary.winRate);
  EXPECT_FALSE(v.summary.crashesEnabled);
  EXPECT_EQ(v.summary.stats[3], (Stat{"No data", "2", Tint::fade, 7, false}));
  EXPECT_EQ(v.summary.stats[2].title, QStringLiteral("0%"));
  ASSERT_EQ(v.filters.size(), 4);
  EXPECT_EQ(v.filters[2].title, QString::fromUtf8("−90%"));
  EXPECT_TRUE(v.filters[0].active);
  EXPECT_EQ(v.listed.size(), 2);

  // Priced, with a crash on a thin pool and three calls without an original post.
  Promotion crash = call(3, 10.0, 0.5);
  // 100 is under the 500 limit for a thin pool, which makes this crash the one risk among the two
  // priced calls.
  crash.quote->liquidity = 100;
  QList<Promotion> calls{call(4, 1.0, 2.0), crash};
  // These three have a repost as their only source, so they are counted as excluded and stay out
  // of the win rate. That leaves two priced calls, one up and one down: 1/2, or 50%.
  for (int n = 10; n < 13; ++n) {
    Promotion rt = call(n);
    rt.sources.clear();
    rt.sources.insert("r", post("r", 5, true));
    calls << rt;
  }
  s.calls = calls;
  v = kolView(s, en);
  EXPECT_EQ(v.summary.winRate, QStringLiteral("Gains  50% · 1/2"));
  EXPECT_EQ(v.summary.crashes, QString::fromUtf8("≤ −90%  1"));
  EXPECT_TRUE(v.summary.crashesEnabled);
  EXPECT_EQ(v.summary.riskCount, QStringLiteral("1 / 2"));
  EXPECT_EQ(v.summary.riskCountTint, Tint::orange);
  EXPECT_EQ(v.excluded, QStringLiteral("Excluded · 3 · RT / No data"));
  EXPECT_EQ((std::tuple{v.summary.up, v.summary.down, v.summary.total}), (std::tuple{1, 1, 2}));
  filter(s, 8);
  v = kolView(s, en);
  EXPECT_EQ(v.summary.riskTitleTint, Tint::ember);
  EXPECT_EQ(v.listed, QList<AssetKey>{crash.key});
  // The filter is still 8, so this moves it to 6. None of the five calls matches, and the view
  // says so instead of claiming that there are no calls.
  filter(s, 6);
  v = kolView(s, en);
  EXPECT_TRUE(v.noMatches);
  EXPECT_EQ(v.filters.size(), 4);  // the row stays

  // The deleted report loaded without a deleted post in any call: 0.
  s.reports = QHash<XReport, XResult>{{XReport::deleted, XResult{}}};
  EXPECT_EQ(kolView(s, en).summary.deleted, QStringLiteral("Deleted posts · 0"));
  EXPECT_FALSE(kolView(s, en).noAddresses);
}

TEST(KOLView, MentionsWithoutDataTickersAndTheNextPage) {
  Rig g;
  ScannerModel& s = g.s;
  auto mention = [](QString chain, QString symbol) {
    return XResult::Mention{symbol, chain, hexAddress(9), std::nullopt, QStringLiteral("1")};
  };
  // Both tron mentions are counted, but their symbols are put in capitals before duplicates are
  // dropped, so 2 mentions give one $PEPE. The robinhood mention does not count as lacking data.
  s.tokenPages[1] = {mention("tron", "pepe"), mention("tron", "PEPE"), mention("robinhood", "ok")};
  View v = kolView(s, en);
  EXPECT_EQ(v.noDataCount, QStringLiteral("No data · 2"));
  EXPECT_EQ(v.noDataSymbols, QStringLiteral("$PEPE"));

  struct Page {
    std::optional<qint64> next;
    std::optional<QString> button;
  };
  // Only pages 2 to 1000 get a button. The cases sit on both sides of each bound: 1 and 1001 give
  // none, 2 and 1000 do. Zero and a missing page also give none.
  const Page pages[] = {{std::nullopt, {}},        {0, {}}, {1, {}}, {1001, {}}, {2, "ZirArad · 2 →"},
                        {1000, "ZirArad · 1000 →"}};
  for (const Page& p : pages) {
    XResult tokens;
    tokens.nextPage = p.next;
    s.reports = QHash<XReport, XResult>{{XReport::tokens, tokens}};
    v = kolView(s, en);
    EXPECT_EQ(v.nextPage, p.button);
    EXPECT_FALSE(v.nextEnabled);  // not ready
  }

  // 30 unpriced cashtags, no calls: the first 24 by character code, and only without a filter.
  XResult posts;
  QStringList words;
  // The zero padding makes character order the same as number order. Without it $T10 would sort
  // before $T2, and the first 24 would not end at $T23.
  for (int i = 0; i < 30; ++i) words << QStringLiteral("$T%1").arg(i, 2, 10, QLatin1Char('0'));
  posts.posts = QList<XResult::Post>{post("1", 10, false, words.join(u' '))};
  s.pages[1] = *posts.posts;
  s.reports = QHash<XReport, XResult>{{XReport::addresses, posts}};
  v = kolView(s, en);
  ASSERT_EQ(v.unpriced.size(), 24);
  EXPECT_EQ(v.unpriced.first(), QStringLiteral("$T00"));
  EXPECT_EQ(v.unpriced.last(), QStringLiteral("$T23"));
  EXPECT_FALSE(v.noCalls);
  s.filter = 4;
  EXPECT_TRUE(kolView(s, en).unpriced.isEmpty());
}

// A page over a model, and the view in a scroll area of its own, as the page holds it.
struct Shown {
  ScannerRig r;
  ScannerModel& s = *r.s;
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  ScannerView::Look look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}};
  std::unique_ptr<ScannerView> page = std::make_unique<ScannerView>(*m, look);
  QScrollArea area;
  KOLViewWidget* view = nullptr;

  // Each call goes from 1 to 2, a gain of 100%, and has a quote. The call at index n has address n
  // + 1.
  explicit Shown(int count) {
    QList<Promotion> calls;
    for (int n = 0; n < count; ++n) calls << call(n + 1, 1.0, 2.0);
    s.calls = calls;
    view = new KOLViewWidget(*page, look);
    area.setWidget(view);
    area.setWidgetResizable(true);
    // The small window leaves most of a long list out of sight, which the tests of lazily made
    // rows depend on.
    area.resize(360, 600);
    area.show();
    settle();
  }
  // Handling one event may post others, such as a layout after an update, so several rounds are
  // run before anything is checked.
  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

TEST(KOLViewWidget, CallRowMakesTheRowsDownToIt) {
  Shown w(60);
  const qsizetype first = w.view->rowsMade();
  // Index 40 is the 41st row. If that many existed already, the lookup below would not show that
  // it makes rows.
  EXPECT_LT(first, 41);
  const AssetKey key = w.s.calls.get()[40].key;
  QWidget* row = w.view->callRow(key);
  ASSERT_NE(row, nullptr);
  EXPECT_GE(w.view->rowsMade(), 41);
  EXPECT_EQ(row->objectName(), QStringLiteral("call:robinhood:") + key.address());
  EXPECT_EQ(w.view->callRow(key), row);
  // The same address as the first call but on another chain is another key, so no row is found.
  EXPECT_EQ(w.view->callRow(*AssetKey::make(QStringLiteral("base"), hexAddress(1))), nullptr);
  // Filtered out: not listed.
  w.s.filter = 5;
  w.settle();
  EXPECT_EQ(w.view->callRow(key), nullptr);
}

TEST(KOLViewWidget, PricesLandingMidScrollKeepTheRowsAndTheOffset) {
  Shown w(80);
  while (w.view->rowsMade() < 50) w.view->moreRows();
  w.settle();
  QWidget* row = w.view->callRow(w.s.calls.get()[30].key);
  ASSERT_NE(row, nullptr);
  QScrollBar* bar = w.area.verticalScrollBar();
  bar->setValue(row->mapTo(w.view, QPoint(0, 0)).y());
  const int offset = bar->value();
  // The offset has to be well past the 600-pixel window, otherwise a list that jumped back to the
  // top might go unnoticed.
  ASSERT_GT(offset, 1000);
  const qsizetype made = w.view->rowsMade();

  QList<Promotion> repriced = w.s.calls.get();
  // Every call made by Shown has a quote, so it can be dereferenced. From 1 to 0.05 is -95%, so
  // each row's texts and tint change, yet its widget must survive.
  for (Promotion& p : repriced) p.quote->now = 0.05;
  w.s.calls = repriced;
  w.settle();
  EXPECT_EQ(bar->value(), offset);
  EXPECT_EQ(w.view->callRow(w.s.calls.get()[30].key), row);  // the same row, updated in place
  EXPECT_GE(w.view->rowsMade(), made);

  // A new page of calls re-lists them: the rows made and the place stay.
  repriced.prepend(call(500, 1.0, 3.0));
  w.s.calls = repriced;
  w.settle();
  EXPECT_GE(w.view->rowsMade(), made);
  EXPECT_EQ(bar->value(), offset);
  EXPECT_EQ(w.view->callRow(w.s.calls.get()[31].key), row);
}

}  // namespace

namespace {
TEST(KOLViewWidget, TapsReachTheScanner) {
  Shown w(3);
  ScannerModel& s = w.s;
  Promotion crash = call(9, 10.0, 0.5);
  crash.quote->liquidity = 320;
  crash.deleted = {"p9"};
  // The markup in the body shows whether a label would render it, and the #ad gives the capsule
  // pressed below something to match.
  crash.sources.insert("q",
                       post("q", 5, false, QStringLiteral("<b>x</b> #ad 0x2e8c31162b855a2ffa90f6f8634643ad6f111e18")));
  QList<Promotion> calls = s.calls.get();
  calls << crash;
  s.calls = calls;
  s.expandedToken = crash.key;
  w.settle();
  // A picture of the view is written only when the variable names a file, so a normal run leaves
  // nothing behind.
  if (qEnvironmentVariableIsSet("KOL_SHOT")) w.view->grab().save(qEnvironmentVariable("KOL_SHOT"));

  // Outside text stays plain; the open row shows its posts and address.
  QStringList texts;
  for (QLabel* l : w.view->findChildren<QLabel*>()) {
    // The format is checked on hidden labels too, while the texts are gathered only from those
    // that would show.
    EXPECT_NE(l->textFormat(), Qt::RichText);
    if (l->isVisibleTo(w.view)) texts << l->text();
  }
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Risk flag · LP < $500")));
  EXPECT_TRUE(texts.contains(crash.key.address()));

  // Buttons are found by their exact accessible name, so these checks also fix what a screen
  // reader announces. The result is null when no visible button has that name.
  auto named = [&](const QString& name) -> QAbstractButton* {
    for (QAbstractButton* b : w.view->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(w.view) && b->accessibleName() == name) return b;
    return nullptr;
  };
  // A tile switches its filter and closes the open call; a capsule sets its tag.
  QAbstractButton* gains = named(QStringLiteral("Gains 3"));
  ASSERT_NE(gains, nullptr);
  gains->click();
  EXPECT_EQ(s.filter.get(), 4);
  EXPECT_FALSE(s.expandedToken.get());
  gains->click();
  EXPECT_EQ(s.filter.get(), 0);
  named(QStringLiteral("#ad"))->click();
  EXPECT_EQ(s.filter.get(), 1);
  // Two presses again: a capsule sets its tag, so the second must not switch it off.
  named(QStringLiteral("KOL"))->click();
  named(QStringLiteral("KOL"))->click();
  EXPECT_EQ(s.filter.get(), 0);
  // The filter changes re-list the calls, and those updates must be through before the header is
  // looked up.
  w.settle();
  // The header opens its call, and again closes it.
  QAbstractButton* header = named(QStringLiteral("$T9 -95.00%"));
  ASSERT_NE(header, nullptr);
  header->click();
  EXPECT_EQ(s.expandedToken.get(), crash.key);
  // The view has to take in the open call before the second press, which is meant to close it.
  w.settle();
  header->click();
  EXPECT_FALSE(s.expandedToken.get());
}
}  // namespace

namespace {
// A drawn call row reads and works as its labels and header button did.
TEST(KOLViewWidget, ADrawnRowReadsAndWorksAsItsLabelsDid) {
  Shown w(3);
  ScannerModel& s = w.s;
  const Promotion c = s.calls.get()[1];
  QWidget* row = w.view->callRow(c.key);
  ASSERT_TRUE(row);
  const QList<QAbstractButton*> buttons = row->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 1) << "a collapsed row is its card and its header";
  // The texts are drawn rather than held by labels, so the header is the row's only child widget.
  // This keeps a long list cheap.
  EXPECT_EQ(row->findChildren<QWidget*>().size(), 1);
  QAbstractButton* header = buttons[0];
  // The expected texts come from the plain row of the same call in the user's locale, so they do
  // not assume an English one.
  const CallRow r = callRow(s, c, Clock::system().now(), userLocale());
  ASSERT_TRUE(r.summary && r.lp);

  // The header is a button named by its ticker and change, its texts elements of their own where
  // they are drawn; the summary line's texts are the row's.
  auto names = [](QAccessibleInterface* a, QAccessible::Role role) {
    QStringList out;
    for (int i = 0; i < a->childCount(); ++i)
      if (a->child(i)->role() == role) out << a->child(i)->text(QAccessible::Name);
    return out;
  };
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(header);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->role(), QAccessible::Button);
  EXPECT_EQ(a->text(QAccessible::Name), r.ticker + u' ' + r.change.text);
  EXPECT_EQ(names(a, QAccessible::StaticText), (QStringList{r.ticker, r.chain, r.price, r.date, r.change.text}));
  // Accessible rectangles are in screen coordinates, so the header's own has to be mapped to the
  // screen before the two are compared.
  const QRect place(header->mapToGlobal(QPoint(0, 0)), header->size());
  for (int i = 0; i < a->childCount(); ++i) EXPECT_TRUE(place.contains(a->child(i)->rect())) << i;
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(row);
  EXPECT_EQ(names(card, QAccessible::StaticText), (QStringList{*r.summary, *r.lp}));
  EXPECT_GT(card->child(0)->rect().top(), place.bottom());

  // Space on the focused header opens the call, showing the whole row; the same header closes it
  // on a click.
  EXPECT_TRUE(header->focusPolicy() & Qt::TabFocus);
  QTest::keyClick(header, Qt::Key_Space);
  EXPECT_EQ(s.expandedToken.get(), c.key);
  w.settle();
  ASSERT_EQ(w.view->callRow(c.key), row);
  QStringList texts;
  for (QLabel* l : row->findChildren<QLabel*>())
    if (l->isVisibleTo(row)) texts << l->text();
  EXPECT_TRUE(texts.contains(c.key.address())) << texts.join(" | ");
  EXPECT_TRUE(names(QAccessible::queryAccessibleInterface(row), QAccessible::StaticText).isEmpty())
      << "no summary line while open";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name), r.ticker + u' ' + r.change.text);
  // The row must really grow: more than 40 pixels have to lie below the header for the details.
  EXPECT_GT(row->height(), header->geometry().bottom() + 40);
  QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
  EXPECT_FALSE(s.expandedToken.get());
  w.settle();
  const QList<QWidget*> children = row->findChildren<QWidget*>();
  // Widgets made for the details may stay after closing, so the visible ones are counted, unlike
  // the plain count at the start. Only the header may be left.
  EXPECT_EQ(std::count_if(children.begin(), children.end(), [row](QWidget* c) { return c->isVisibleTo(row); }), 1);
}
}  // namespace
