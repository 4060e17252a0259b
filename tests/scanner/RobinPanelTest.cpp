// The ZodivA panel's decisions, and its widgets offscreen.
#include "ScannerDoubles.h"
#include "model/Model.h"
#include "scanner/RobinPanel.h"
#include "scanner/RobinPanelView.h"
#include "scanner/ScannerView.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "ui/Controls.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using RobinPanel::Tint;
// One instant for call(), quote() and the hand-built records, so no fixture is older or newer than
// another.
const Date at = dateFromSeconds(1'800'000'000);

// The index is written in base 16 and padded with zeros to 40 digits, so token(10) ends in "0a".
// Equal indexes give equal keys, which the case of one token called twice relies on. The result of
// make() is dereferenced unchecked, so pass only an index that yields a valid key.
AssetKey token(int i) {
  return *AssetKey::make("robinhood", QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0')));
}
// The parameters stand in another order than the fields they fill: low and pulled come before hour
// here, while the record takes entry, hour, low, pulled. call("1", 1, 0.00001234, -20, 0, 12.5)
// therefore means a low of -20, a pulled share of 0 and an hour move of 12.5. These moves are
// percentages.
RobinRecord::Call call(const QString& id, int t, std::optional<double> entry = 1, std::optional<double> low = {},
                       std::optional<double> pulled = {}, std::optional<double> hour = {}) {
  return {id, token(t), QStringLiteral("$T%1").arg(t), at, entry, hour, low, pulled};
}
// Without further arguments the pool holds 10,000 and has no initial liquidity, so a test that
// passes a price alone gets no liquidity change to show. Passing std::nullopt as the second
// argument stands for a quote with a price but no known liquidity.
CallQuote quote(double now, std::optional<double> liquidity = 10'000, std::optional<double> initialLP = {}) {
  return {now, std::nullopt, std::nullopt, liquidity, at, "pool", std::nullopt, initialLP};
}
// The median is a fraction, unlike the percentages in call(): 0.1234 is shown as +12.3%. The last
// measurement stays raw text, so a test can hand in one that is no date.
RobinRecord::Measured measured(qint64 calls, qint64 early, std::optional<double> median = {},
                               std::optional<QString> last = {}) {
  return {calls, early, median, last};
}

// The input is already a percentage and is rounded to one decimal: 1234.56 becomes +1234.6%, with
// a point and no grouping. Zero carries a plus sign but the faded tint, so colour is kept for real
// moves, and a missing value is a dash rather than a zero.
TEST(RobinPanelDelta, SignsTintsAndTheCLocale) {
  struct Case {
    std::optional<double> value;
    QString text;
    Tint tint;
  };
  const Case cases[] = {{std::nullopt, "—", Tint::fade},
                        {0.0, "+0.0%", Tint::fade},
                        {2.5, "+2.5%", Tint::mint},
                        {-40, "-40.0%", Tint::pink},
                        {1234.56, "+1234.6%", Tint::mint}};
  for (const char* locale : {"C", "de_DE.UTF-8", "ru_RU.UTF-8"}) {
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next call, and the restore below would then use the wrong name.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, locale);  // where it is installed: the text must not follow it
    for (const Case& c : cases) EXPECT_EQ(RobinPanel::delta(c.value), (RobinPanel::Delta{c.text, c.tint})) << locale;
    // The numeric locale belongs to the whole process, so leaving it changed would reach the tests
    // that run after this one.
    std::setlocale(LC_NUMERIC, previous.c_str());
  }
}

// The header has two shapes. With at least one graded call it gives three figures, a bar and the
// early share; without a summary, or with zero calls, it gives the "No data" subtitle and moves
// the mentions onto their own line. The second shape also keeps 0 early of 0 calls from being
// divided.
TEST(RobinPanelHeader, FiguresSubtitleAndExplanation) {
  struct Case {
    const char* name;
    RobinRecord record;
    // A zero or missing median is white in these figures, whereas delta() fades both. A change to
    // the shared tints must keep the two apart.
    QList<RobinPanel::Figure> figures;
    // The early share as a fraction: 3 of 8 calls give 0.375, which the subtitle writes as 37.5%.
    // Zero early calls among two still give a bar, at 0.0, while no graded calls give none.
    std::optional<double> bar;
    QString subtitle;
    std::optional<QString> mentions;
    // Set only where the last measurement can be parsed. The text "not a date" leaves the date out
    // and the other figures untouched.
    bool date;
    // The counts add up as three lines for every record, one more when a summary exists, even one
    // of zero calls, and one more when mentions are known. "No summary" with 42 mentions has 3 + 1
    // = 4, and "no calls measured" with the same mentions has 5.
    qsizetype explanationLines;
  };
  const QString noData = QStringLiteral("Graded calls · No data");
  const Case cases[] = {
      {"no summary",
       {std::nullopt, 42, {}, at},
       {},
       std::nullopt,
       noData,
       QStringLiteral(" · Token mentions · 42"),
       false,
       4},
      {"no calls measured",
       {measured(0, 0), 42, {}, at},
       {},
       std::nullopt,
       noData,
       QStringLiteral(" · Token mentions · 42"),
       false,
       5},
      {"8 calls, 3 early",
       {measured(8, 3, 0.1234, QStringLiteral("2024-05-02T08:00:00Z")), std::nullopt, {}, at},
       {{"Graded calls", "8", Tint::white}, {"Early calls", "3", Tint::mint}, {"Median 1h", "+12.3%", Tint::mint}},
       0.375,
       QStringLiteral("Early calls  37.5%"),
       std::nullopt,
       true,
       4},
      {"falling median",
       {measured(2, 1, -0.05), 7, {}, at},
       {{"Graded calls", "2", Tint::white}, {"Early calls", "1", Tint::mint}, {"Median 1h", "-5.0%", Tint::pink}},
       0.5,
       QStringLiteral("Early calls  50.0%"),
       std::nullopt,
       false,
       5},
      {"flat median",
       {measured(2, 0, 0.0, QStringLiteral("not a date")), {}, {}, at},
       {{"Graded calls", "2", Tint::white}, {"Early calls", "0", Tint::mint}, {"Median 1h", "+0.0%", Tint::white}},
       0.0,
       QStringLiteral("Early calls  0.0%"),
       std::nullopt,
       false,
       4},
      {"no median",
       {measured(2, 2), {}, {}, at},
       {{"Graded calls", "2", Tint::white}, {"Early calls", "2", Tint::mint}, {"Median 1h", "—", Tint::white}},
       1.0,
       QStringLiteral("Early calls  100.0%"),
       std::nullopt,
       false,
       4},
  };
  // Each record is built twice, with the explanation open and closed. The closed form must return
  // no lines at all, so the view needs no test of its own.
  for (const Case& c : cases) {
    const RobinPanel::Header h = RobinPanel::header(c.record, true, "en_US");
    EXPECT_EQ(h.figures, c.figures) << c.name;
    EXPECT_EQ(h.bar, c.bar) << c.name;
    EXPECT_EQ(h.subtitle, c.subtitle) << c.name;
    EXPECT_EQ(h.mentions, c.mentions) << c.name;
    EXPECT_EQ(h.date.has_value(), c.date) << c.name;
    EXPECT_EQ(h.explanation.size(), c.explanationLines) << c.name;
    EXPECT_TRUE(RobinPanel::header(c.record, false, "en_US").explanation.isEmpty()) << c.name;
  }
  // These two lines pick their cases by position: index 2 is the one with a valid date, index 1
  // one with mentions. A case inserted before them shifts both.
  EXPECT_EQ(RobinPanel::header(cases[2].record, false, "en_US").date, QStringLiteral("May 2, 2024"));
  EXPECT_EQ(RobinPanel::header(cases[1].record, true, "en").explanation.last(), QStringLiteral("Token mentions · 42"));
}

TEST(RobinPanelRows, FollowTheModelsState) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  // The panel is computed afresh at every call, so each expectation sees the model as the lines
  // just above it left it.
  auto look = [&] { return RobinPanel::panel(s); };
  EXPECT_TRUE(look().footer && look().refreshEnabled && !look().progress && !look().record);
  EXPECT_FALSE(look().fxTwitter || look().readerActions || look().issue || look().notTracked);

  s.robinBusy = true;
  s.robinIssue = QStringLiteral("Unavailable · HTTP 500");
  s.robinNotTracked = true;
  // A record without calls is still a record: the summary stands, and a "No data" line takes the
  // place of the list. With no record at all, neither is shown.
  s.robinRecord = RobinRecord{};
  EXPECT_TRUE(look().progress && !look().refreshEnabled && !look().footer);
  EXPECT_EQ(look().issue, QStringLiteral("ZodivA · Unavailable · HTTP 500"));
  EXPECT_EQ(look().notTracked, QStringLiteral("ZodivA has no tracked calls for this profile on Robinhood Chain."));
  EXPECT_TRUE(look().record && !look().list);
  EXPECT_EQ(look().noCalls, QStringLiteral("Recent calls · No data"));

  s.robinBusy = false;
  s.robinRecord = RobinRecord{std::nullopt, std::nullopt, {call("11", 1)}, at};
  EXPECT_TRUE(look().list && !look().noCalls);
  s.freeX = true;
  EXPECT_EQ(look().fxTwitter, QStringLiteral("FxTwitter · Profile →"));
  // The link to the free reader gives way once reports are automatic, although freeX is still on.
  s.automaticReports = true;
  EXPECT_FALSE(look().fxTwitter);
  // Keys that do not count as usable: empty, blank, 513 characters long, or with a space or
  // control character inside.
  for (const QString& key :
       {QString(), QStringLiteral(" \n "), QString(513, u'k'), QStringLiteral("ab cd"), QStringLiteral("ab\u0001cd")}) {
    // Both secrets get the same bad key, because one usable key is enough to bring the actions
    // back.
    s.getSecret = key;
    s.twitterSecret = key;
    EXPECT_FALSE(look().readerActions) << key;
  }
  // White space around a key is tolerated, unlike white space inside it. The other secret still
  // holds the last refused value, so this key alone enables the actions.
  s.twitterSecret = QStringLiteral(" key-1 \n");
  EXPECT_TRUE(look().readerActions);
  s.robinBusy = true;  // while a record is fetched the foot is gone, actions and all
  EXPECT_FALSE(look().readerActions);
}

TEST(RobinPanelList, TitleChipsNoteAndRows) {
  // +5 %, -3 %, 0 % and no price; a -95 % low among three lows.
  const RobinRecord record{std::nullopt,
                           std::nullopt,
                           {call("1", 1, 1, -95, 20), call("2", 2, 1, -10, 30), call("3", 3, 1, -5), call("4", 4)},
                           at};
  // Token 4 is left out on purpose, to be the one call without a price. The entries are all 1, so
  // a price of 1.05 reads directly as +5% and 0.97 as -3%.
  const QHash<AssetKey, CallQuote> quotes{{token(1), quote(1.05)}, {token(2), quote(0.97)}, {token(3), quote(1)}};
  const RobinPanel::List l = RobinPanel::list(record, quotes, RobinFilter::all, std::nullopt, false, "en_US");
  EXPECT_EQ(l.title, QStringLiteral("Recent calls · 4"));
  EXPECT_EQ(l.priced, QStringLiteral("DEX · 3/4"));
  // The chips stand in a fixed order: all, gains, losses, deep low. The checks below go by index.
  ASSERT_EQ(l.outcomes.size(), 4);
  EXPECT_EQ(l.outcomes[0].value, QStringLiteral("4"));
  EXPECT_TRUE(l.outcomes[0].selected && l.outcomes[0].enabled);
  EXPECT_EQ(l.outcomes[1].value, QStringLiteral("1"));
  EXPECT_EQ(l.outcomes[1].accessible, QStringLiteral("Gains 1"));
  EXPECT_EQ(l.outcomes[2].value, QStringLiteral("1"));
  // The unchanged call is counted apart from the chips, so gains 1, losses 1, flat 1 and one
  // without a price make up the 4.
  EXPECT_EQ(l.flat, QStringLiteral("= 1"));
  // One of the three calls with a known low is deep enough: -95 counts, -10 and -5 do not. Call 4
  // has no low and is missing from the denominator rather than counted as harmless.
  EXPECT_EQ(l.outcomes[3].value, QStringLiteral("1/3"));
  EXPECT_TRUE(l.outcomes[3].enabled);
  EXPECT_EQ(l.risks[0].value, QStringLiteral("0/2"));  // two tokens with a low and a pulled share
  EXPECT_FALSE(l.risks[0].enabled);
  // The denominator is the three tokens with a quote; token 4 cannot be judged.
  EXPECT_EQ(l.risks[1].value, QStringLiteral("0/3"));
  EXPECT_EQ(l.noPrice, QStringLiteral("DEX · No data · 1"));
  EXPECT_EQ(l.headings, (QStringList{"Robinhood", "1h", "Min 24h", "Now"}));
  ASSERT_EQ(l.rows.size(), 4);
  EXPECT_EQ(l.rows[0].now, (RobinPanel::Delta{"+5.0%", Tint::mint}));
  EXPECT_EQ(l.rows[0].low, (RobinPanel::Delta{"-95.0%", Tint::pink}));
  EXPECT_EQ(l.rows[3].now.text, QStringLiteral("—"));
  EXPECT_FALSE(l.rows[0].details);
  // With the fifth argument true the note on calls without a price is held back, although token 4
  // still has no quote.
  EXPECT_TRUE(RobinPanel::list(record, quotes, RobinFilter::all, std::nullopt, true, "en_US").noPrice == std::nullopt);

  // No call priced: the up and down chips show the dash and are disabled.
  const RobinPanel::List none = RobinPanel::list(record, {}, RobinFilter::gains, std::nullopt, false, "en_US");
  // Under the gains filter a call without a price cannot match, so the rows are empty while the
  // title figures and the note still cover all four calls.
  EXPECT_EQ(none.priced, QStringLiteral("DEX · 0/4"));
  EXPECT_EQ(none.outcomes[1].value, QStringLiteral("—"));
  EXPECT_FALSE(none.outcomes[1].enabled || none.outcomes[2].enabled);
  EXPECT_TRUE(none.outcomes[1].selected);  // still shown as selected
  EXPECT_TRUE(none.rows.isEmpty());
  EXPECT_EQ(none.noPrice, QStringLiteral("DEX · No data · 4"));

  // One token called twice, both at -92 % with 300 USD of liquidity: one token flagged, both rows.
  const RobinRecord twice{std::nullopt, std::nullopt, {call("5", 5), call("6", 5)}, at};
  // An entry of 1 and a price of 0.08 give (0.08 / 1 - 1) * 100 = -92%.
  const RobinPanel::List risky =
      RobinPanel::list(twice, {{token(5), quote(0.08, 300)}}, RobinFilter::risk, std::nullopt, false, "en_US");
  // Risk is counted by token, hence 1/1 for two calls, while the rows below are counted by call.
  EXPECT_EQ(risky.risks[1].value, QStringLiteral("1/1"));
  ASSERT_EQ(risky.rows.size(), 2);
  EXPECT_TRUE(risky.rows[0].flagged && risky.rows[1].flagged);
}

TEST(RobinPanelList, DetailsOfAnOpenRow) {
  const RobinRecord record{
      std::nullopt,
      std::nullopt,
      {call("1", 1, 0.00001234, -20, 0, 12.5), call("2", 2, 1, -20, 97), call("3", 3, std::nullopt)},
      at};
  // Each quote lacks something different: token 1 has both liquidity figures, token 2 only the
  // initial one, and token 3 no quote at all.
  const QHash<AssetKey, CallQuote> quotes{{token(1), quote(2.5, 1234, 2000)}, {token(2), quote(1, std::nullopt, 50)}};
  for (const char* locale : {"en_US", "de_DE", "ru_RU"}) {
    SCOPED_TRACE(locale);
    const QString id[] = {"1", "2", "3"};
    const RobinPanel::List first = RobinPanel::list(record, quotes, RobinFilter::all, id[0], false, locale);
    // This must stop the test on failure, because the details are dereferenced two lines further
    // on.
    ASSERT_TRUE(first.rows[0].expanded && first.rows[0].details);
    EXPECT_FALSE(first.rows[1].details);
    const RobinPanel::Details& d = *first.rows[0].details;
    // The price text is the same in all three locales. Very small prices switch to exponent form,
    // larger ones keep two decimals.
    EXPECT_EQ(d.price, QStringLiteral("$1.234e-05 → $2.50"));
    // The pulled share is stored as a positive percentage and shown as a loss: 97 becomes -97.0%
    // in pink. Zero must not turn into "-0.0%" and is faded.
    EXPECT_EQ(d.pulled, (RobinPanel::Delta{"+0.0%", Tint::fade}));
    ASSERT_TRUE(d.lpChange);
    // From 2000 down to 1234 is -766 / 2000 = -38.3%. Token 2 below has an initial figure of 50
    // but no current one, so it gets no change rather than -100%.
    EXPECT_EQ(d.lpChange->text, QStringLiteral("-38.3%"));
    EXPECT_EQ(d.address, token(1).address());
    EXPECT_EQ(d.post, QStringLiteral("X · #1"));
    // Liquidity does follow the locale, so the expected text is built with the same formatter. The
    // check after the loop pins that formatter for en_US, since otherwise both sides could be
    // wrong together.
    EXPECT_EQ(d.liquidity, QStringLiteral("LP ") + KOLPrices::liquidity(1234, locale));
    // The details are copied out, because the list is a temporary that dies at the end of this
    // statement and a reference into it would dangle. The block above can use a reference since
    // its list has a name.
    const RobinPanel::Details second =
        *RobinPanel::list(record, quotes, RobinFilter::all, id[1], false, locale).rows[1].details;
    EXPECT_EQ(second.pulled, (RobinPanel::Delta{"-97.0%", Tint::pink}));
    EXPECT_EQ(second.liquidity, QStringLiteral("LP —"));
    EXPECT_FALSE(second.lpChange);
    const RobinPanel::Details third =
        *RobinPanel::list(record, quotes, RobinFilter::all, id[2], false, locale).rows[2].details;
    EXPECT_EQ(third.price, QStringLiteral("— → —"));
    EXPECT_EQ(third.pulled.text, QStringLiteral("—"));
  }
  EXPECT_EQ(KOLPrices::liquidity(1234, "en_US"), QStringLiteral("$1.23K"));
}

// Clicks go straight to the panel's functions and are judged by the model alone, so no widget is
// needed.
TEST(RobinPanelActions, ChipsAndRows) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.robinExpanded = QStringLiteral("1");
  // The chip says it is enabled and not selected, and it is passed unchanged to both clicks. The
  // second click still returns to "all", so the toggle must be decided by the model's filter and
  // not by the chip's own, possibly stale, flag.
  const RobinPanel::Chip gains{RobinFilter::gains, "↑", "1", Tint::mint, true, false, "Gains 1"};
  RobinPanel::chipClicked(s, gains);
  EXPECT_EQ(s.robinFilter.get(), RobinFilter::gains);
  // Changing the filter closes the open row, which the new filter might not contain.
  EXPECT_FALSE(s.robinExpanded.get());
  s.robinExpanded = QStringLiteral("1");
  RobinPanel::chipClicked(s, gains);  // the selected chip again: back to all
  EXPECT_EQ(s.robinFilter.get(), RobinFilter::all);
  EXPECT_FALSE(s.robinExpanded.get());
  RobinPanel::Chip off = gains;
  off.enabled = false;
  s.robinExpanded = QStringLiteral("1");
  RobinPanel::chipClicked(s, off);
  // A disabled chip leaves both values alone, not just the filter; closing the row would already
  // be a visible effect.
  EXPECT_EQ(s.robinFilter.get(), RobinFilter::all);
  EXPECT_EQ(s.robinExpanded.get(), QStringLiteral("1"));

  // Row "1" is still open from the disabled click, so this first click closes it.
  RobinPanel::rowClicked(s, "1");
  EXPECT_FALSE(s.robinExpanded.get());
  RobinPanel::rowClicked(s, "1");
  // Opening another row replaces the open one: there is a single expanded ID, so two rows cannot
  // be open together.
  RobinPanel::rowClicked(s, "2");
  EXPECT_EQ(s.robinExpanded.get(), QStringLiteral("2"));
  RobinPanel::toggleExplanation(s);
  EXPECT_TRUE(s.robinExplanation.get());
}

TEST(ScannerViewPlacement, AnOpenProfileShowsThePanelOnTheTokensTab) {
  struct Case {
    const char* name;
    bool setup, active, enabled;
    XReport tab;
    bool panel, saved, preview;
  };
  // Each case departs from the open profile in one respect. The settings hide both panel and saved
  // history, whereas another tab hides the panel and keeps the history.
  const Case cases[] = {
      {"open profile", false, true, true, XReport::tokens, true, true, false},
      {"settings", true, true, true, XReport::tokens, false, false, false},
      {"another tab", false, true, true, XReport::names, false, true, false},
      {"grading off closes the view", false, true, false, XReport::tokens, false, false, false},
      {"no profile open", false, false, true, XReport::tokens, false, false, false},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = *r.s;
    s.setup = c.setup;
    // The profile is opened before grading is set, so that switching grading off meets an open
    // profile and has something to close.
    s.robinActive = c.active;
    s.robinEnabled = c.enabled;
    s.selected = c.tab;
    EXPECT_EQ(ScannerPanels::placesRobinPanel(s), c.panel) << c.name;
    EXPECT_EQ(ScannerPanels::placesSavedHistory(s), c.saved) << c.name;
    EXPECT_EQ(ScannerPanels::placesSavedPreview(s), c.preview) << c.name;
  }
  // The preview stands in for a ZodivA list with nothing to show.
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.robinActive = true;
  s.robinEnabled = true;
  s.selected = XReport::tokens;
  s.robinNotTracked = true;
  EXPECT_TRUE(ScannerPanels::placesSavedPreview(s));
  // The reader actions stand at the panel's foot, never on the page beside it.
  EXPECT_FALSE(ScannerPanels::placesReaderActions(s));
  // The page and the panel take turns with the reader actions: closing the profile hands them back
  // to the page.
  s.robinActive = false;
  EXPECT_TRUE(ScannerPanels::placesReaderActions(s));
}

// A model and a scanner with a record on screen, for the widgets.
struct PanelRig : ScannerRig {
  // The base is built first, and its callback puts the setting into the store. The switch test
  // counts on this: it finds the switch on without having touched robinEnabled.
  PanelRig() : ScannerRig([](MemorySettingsStore& st) { st.set("zodivAEdge", true); }) {
    m = std::make_unique<Model>(true, ModelParts{store, clock, app, s, idleMarket(), idleLookup()});
    s->robinActive = true;
    s->handle = QStringLiteral("alice");
    // The three calls cover the row variants: token 1 is up 60% from 0.0025 to 0.004, token 2 is
    // down 96% from 0.01 to 0.0004 with little liquidity, and token 3 has no quote.
    s->robinRecord = RobinRecord{measured(8, 3, 0.1234, QStringLiteral("2024-05-02T08:00:00Z")),
                                 42,
                                 {call("1785000000000000001", 1, 0.0025, -35.5, 12, 40),
                                  call("1785000000000000002", 2, 0.01, -95, 97, -20), call("1785000000000000003", 3)},
                                 at};
    s->robinQuotes = {{token(1), quote(0.004, 15234, 12000)}, {token(2), quote(0.0004, 210)}};
  }
  // Being a member of the derived struct, the model is destroyed before the base's store, clock,
  // app and scanner that it was built from.
  std::unique_ptr<Model> m;
};

// Searches the whole tree, hidden widgets included. The pointers belong to the tree, so a list
// taken before a rebuild must not be used after it.
template <class W>
QList<W*> all(QWidget& root) {
  return root.findChildren<W*>();
}

TEST(RobinPanelView, ADisabledChipIgnoresAClick) {
  PanelRig r;
  r.s->robinQuotes = {{token(1), quote(0.004, 15234, 12000)}};  // nothing below its entry: "↓" is off
  RobinPanelView view(*r.m, *r.s);
  view.resize(360, 900);
  view.show();
  // Looks the chip up anew at each call, because a rebuild replaces the chips and older pointers
  // go stale.
  auto find = [&](RobinFilter f) -> RobinChip* {
    for (RobinChip* c : all<RobinChip>(view))
      if (c->chip().filter == f) return c;
    return nullptr;
  };
  RobinChip* gains = find(RobinFilter::gains);
  ASSERT_TRUE(gains && gains->isEnabled());
  QTest::mouseClick(gains, Qt::LeftButton);
  EXPECT_EQ(r.s->robinFilter.get(), RobinFilter::gains);
  // Set after the click on the gains chip, since that click closes any open row.
  r.s->robinExpanded = QStringLiteral("1785000000000000001");
  // The old rows stop painting at once, before their deletion runs.
  const QList<QWidget*> before = view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  view.refresh();
  // The old widgets are hidden but still alive here. Once the wait below lets events run they are
  // deleted, so these pointers may not be read any later.
  for (QWidget* old : before) EXPECT_TRUE(old->isHidden());
  QTest::qWait(1);  // the panel rebuilds after the change
  RobinChip* losses = find(RobinFilter::losses);
  ASSERT_TRUE(losses);
  EXPECT_FALSE(losses->isEnabled());
  QTest::mouseClick(losses, Qt::LeftButton);
  // The filter is still gains and the row is still open: the click on the disabled chip reached
  // neither.
  EXPECT_EQ(r.s->robinFilter.get(), RobinFilter::gains);
  EXPECT_EQ(r.s->robinExpanded.get(), QStringLiteral("1785000000000000001"));
  EXPECT_TRUE(find(RobinFilter::gains)->isChecked());
  EXPECT_FALSE(losses->isChecked());
}

// The switch row of ZodivA on show, by its accessible name.
QCheckBox* zodivASwitch(QWidget& page) {
  // isVisibleTo asks whether the box would show along with the page, so a box on a hidden settings
  // section is passed over although findChildren returns it.
  for (QCheckBox* box : page.findChildren<QCheckBox*>())
    if (box->isVisibleTo(&page) && box->accessibleName() == QStringLiteral("ZodivA · KOL · Robinhood Chain"))
      return box;
  return nullptr;
}

TEST(RobinPanelView, TheScannerPageKeepsThePanelAcrossItsRebuilds) {
  PanelRig r;
  ScannerView page(*r.m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  page.resize(360, 700);
  page.show();
  // Changes to the model reach the page through the event loop, so each step waits once before
  // looking.
  QTest::qWait(1);
  RobinPanelView* panel = page.findChild<RobinPanelView*>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(zodivASwitch(page));         // the switch stands in the settings
  r.s->status = QStringLiteral("changed");  // the page is brought up to date; the panel stays
  QTest::qWait(1);
  // The pointer is compared, not just its presence: a new panel of the same type would fail here.
  ASSERT_EQ(page.findChild<RobinPanelView*>(), panel);
  EXPECT_TRUE(panel->isVisible());
  r.s->setup = true;
  QTest::qWait(1);
  ASSERT_EQ(page.findChild<RobinPanelView*>(), panel);
  // In the settings the panel is hidden, not deleted, so the same widget can come back afterwards.
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(zodivASwitch(page));
  r.s->setup = false;
  QTest::qWait(1);
  EXPECT_TRUE(panel->isVisible());
}

// The reader buttons of the page, by the name a screen reader gives them.
QList<QPushButton*> readerButtons(QWidget& root) {
  QList<QPushButton*> out;
  for (QPushButton* b : root.findChildren<QPushButton*>()) {
    // A button on a hidden part of the page does not count as offered.
    if (!b->isVisibleTo(&root)) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    if (a && a->text(QAccessible::Name).startsWith(QStringLiteral("GetXAPI"))) out << b;
  }
  return out;
}

TEST(RobinPanelView, TheFootOffersTheReadersOnlyWhileNoRecordIsFetched) {
  PanelRig r;
  r.s->getSecret = QStringLiteral("key-1");
  r.s->selected = XReport::tokens;
  ScannerView page(*r.m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  page.resize(360, 1400);
  page.show();
  QTest::qWait(1);
  RobinPanelView* panel = page.findChild<RobinPanelView*>();
  ASSERT_TRUE(panel && panel->isVisible());
  // The search of the page includes the panel, so one button in each count means that the single
  // button lies inside the panel.
  ASSERT_EQ(readerButtons(*panel).size(), 1);
  EXPECT_EQ(readerButtons(page).size(), 1);  // no copy of the page's own
  QPushButton* get = readerButtons(*panel)[0];
  EXPECT_EQ(QAccessible::queryAccessibleInterface(get)->text(QAccessible::Name),
            QString::fromUtf8("GetXAPI, ≈20 · $0.001"));
  EXPECT_TRUE(get->isVisibleTo(panel));
  // At the foot: below the summary card and the call list.
  for (RobinChip* chip : all<RobinChip>(*panel))
    EXPECT_GT(get->mapTo(panel, QPoint()).y(), chip->mapTo(panel, QPoint()).y());

  r.s->robinBusy = true;
  QTest::qWait(1);
  EXPECT_TRUE(readerButtons(page).isEmpty());
  // The fetch ends and the key goes in the same step, so the buttons stay away for want of a key
  // and no longer because of the fetch.
  r.s->robinBusy = false;
  r.s->getSecret = QString();
  QTest::qWait(1);
  EXPECT_TRUE(readerButtons(page).isEmpty());
  for (QPushButton* b : page.findChildren<QPushButton*>())  // and no key prompt in this view
    if (b->isVisibleTo(&page)) {
      EXPECT_NE(b->accessibleName(), QStringLiteral("Post IDs · X"));
    }
}

TEST(RobinPanelView, TheSwitchWritesOnlyOnAClick) {
  PanelRig r;
  r.s->setup = true;
  ScannerView page(*r.m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  page.show();
  QTest::qWait(1);
  ASSERT_TRUE(zodivASwitch(page));
  EXPECT_TRUE(zodivASwitch(page)->isChecked());
  // Counted from here, so that writes made while the page was set up do not matter.
  const int writes = r.store.writes;
  r.s->robinEnabled = false;  // the model's write reaches the switch without a write back
  r.s->setup = true;          // turning grading off in review ends the review and its settings
  QTest::qWait(1);
  ASSERT_TRUE(zodivASwitch(page));
  EXPECT_FALSE(zodivASwitch(page)->isChecked());
  // Exactly one write, the model's own. A switch that answered the programmatic change as if it
  // were a click would add a second.
  EXPECT_EQ(r.store.writes, writes + 1);
  // The switch is looked up again, as the page may have been rebuilt since. This click is the
  // user's and adds the second write.
  zodivASwitch(page)->click();
  EXPECT_TRUE(r.s->robinEnabled.get());
  EXPECT_EQ(r.store.writes, writes + 2);
}

// The measurement's date and a pool's liquidity are the user's own formats.
TEST(RobinPanelView, DatesAndLiquidityAreWrittenAsTheUserWritesThem) {
  ScopedLocale german("de_DE.UTF-8");
  // Without the locale installed the texts could not be German, so the test is skipped rather than
  // failed.
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  PanelRig r;
  // The liquidity stands in the details, which exist only for an open row.
  r.s->robinExpanded = QStringLiteral("1785000000000000001");
  RobinPanelView view(*r.m, *r.s);
  view.resize(360, 1000);
  view.show();
  QStringList shown;
  for (QLabel* label : all<QLabel>(view)) shown << label->text();
  // Both texts and accessible names are gathered. The list is searched for whole entries, so a
  // date inside a longer sentence would not match.
  for (QWidget* w : all<QWidget>(view)) shown << w->accessibleName();
  for (const char* german : {"2. Mai 2024", "LP $15.234"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(german))) << german << "\n" << shown.join(" | ");
}

TEST(RobinPanelView, DEXOpensTheTokenOnTheDEXPage) {
  PanelRig r;
  // Opens the row of token 2; the lookup expected below is that token's address and no other.
  r.s->robinExpanded = QStringLiteral("1785000000000000002");
  RobinPanelView view(*r.m, *r.s);
  view.resize(360, 1000);
  view.show();
  PlainButton* dex = nullptr;
  for (PlainButton* b : all<PlainButton>(view))
    if (b->text() == QStringLiteral("DEX →")) dex = b;
  ASSERT_TRUE(dex);
  QTest::mouseClick(dex, Qt::LeftButton);
  EXPECT_EQ(r.app.lookups, QStringList{token(2).address()});
  EXPECT_EQ(r.app.pages, QList<Page>{Page::dex});

  // Outside texts stay plain.
  for (QLabel* label : all<QLabel>(view)) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text();

  // The rendering, kept for a look.
  const QString out = QDir::temp().filePath(QStringLiteral("veltrax-zodiva-panel.png"));
  QWidget frame;
  QPalette dark = frame.palette();
  dark.setColor(QPalette::Window, QColor(0x11, 0x11, 0x13));
  frame.setPalette(dark);
  frame.setAutoFillBackground(true);
  // The frame owns this panel through the parent argument and deletes it when it goes out of
  // scope.
  auto* shown = new RobinPanelView(*r.m, *r.s, &frame);
  shown->move(12, 12);
  shown->resize(360, shown->sizeHint().height());
  // Leaves the same 12 pixels on all sides: 360 + 2 * 12 = 384 across, and 24 added to the panel's
  // own height. The size hint is used so that the whole panel is in the picture.
  frame.resize(384, shown->sizeHint().height() + 24);
  frame.show();
  QTest::qWait(1);
  EXPECT_TRUE(frame.grab().save(out));
}

}  // namespace
