// What the scanner page shows of DorEREd and the right edge's browser access, as plain decisions
// and as an offscreen page whose taps reach the scanner.
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"

#include "model/ProfileEdge.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/TabStops.h"
#include "ScannerDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using View = ScannerView;

// A model and scanner on doubles, DorEREd on https://dor.test, with a page over them.
struct Page {
  ScannerRig r{[](MemorySettingsStore& s) { s.set("dorEREdHost", QStringLiteral("https://dor.test")); }};
  ScannerModel& s = *r.s;
  std::unique_ptr<Model> m = std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  std::unique_ptr<ScannerView> view;
  QList<QUrl> opened;

  ScannerView& make() {
    view = std::make_unique<ScannerView>(*m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}});
    view->openURL = [this](const QUrl& u) { opened << u; };
    view->resize(360, 700);
    view->show();
    return *view;
  }
  template <class W>
  QList<W*> all() const {
    return view->findChildren<W*>();
  }
  QStringList texts() const {
    QStringList out;
    for (QLabel* l : all<QLabel>()) out << l->text();
    for (QPushButton* b : all<QPushButton>()) out << b->text();
    // The figures draw themselves and carry their text as their accessible name.
    for (QWidget* w : all<QWidget>())
      if (!qobject_cast<QAbstractButton*>(w) && !w->accessibleName().isEmpty()) out << w->accessibleName();
    return out;
  }
  QPushButton* button(const QString& text) const {
    for (QPushButton* b : all<QPushButton>())
      if (b->text() == text || b->accessibleName() == text) return b;
    return nullptr;
  }
};

TopStats stats(const char* json) { return TopStats::Packet::decode(QByteArray(json)).kol; }

TEST(ScannerView, TheSwitchTitleAndWhereTheCardStands) {
  Page p;
  EXPECT_EQ(View::topControlTitle(p.s), QStringLiteral("DorEREd · @name"));
  p.s.handle = QStringLiteral("Alice");
  EXPECT_EQ(View::topControlTitle(p.s), QStringLiteral("DorEREd · @Alice"));
  EXPECT_FALSE(View::placesTopCard(p.s));  // the switch is off
  p.s.topEnabled = true;
  EXPECT_TRUE(View::placesTopCard(p.s));
  p.s.selected = XReport::names;
  EXPECT_FALSE(View::placesTopCard(p.s));
  p.s.selected = XReport::tokens;
  p.s.showingSample = true;
  EXPECT_FALSE(View::placesTopCard(p.s));

  // Where nothing would ever load, no card claims to be checking.
  Page q;
  q.s.topEnabled = true;
  EXPECT_FALSE(View::placesTopCard(q.s));  // no account on show
  q.s.handle = QStringLiteral("Alice");
  q.s.robinActive = true;
  EXPECT_FALSE(View::placesTopCard(q.s));  // the ZodivA view asks DorEREd only when switched on there
  q.s.topIssue = QStringLiteral("Unavailable");
  EXPECT_TRUE(View::placesTopCard(q.s));
}

TEST(ScannerView, TheCardsWaitingRowAndFigures) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> state;
    std::variant<View::WaitingRow, View::StatsCard> content;
  };
  const QString dash = QStringLiteral("—");
  const QUrl home("https://dor.test/");
  const Case cases[] = {
      {"checking", [](ScannerModel&) {}, View::WaitingRow{QString::fromUtf8("DorEREd · Checking…"), false}},
      {"an issue", [](ScannerModel& s) { s.topIssue = QString::fromUtf8("Unavailable · HTTP 429"); },
       View::WaitingRow{QString::fromUtf8("DorEREd · Unavailable · HTTP 429"), true}},
      {"only the handle", [](ScannerModel& s) { s.topStats = stats(R"({"kol":{"handle":"SomeName"}})"); },
       View::StatsCard{"@SomeName", QUrl("https://dor.test/kol/somename"), std::nullopt,
                       {{"Followers", dash}, {"Average views", dash}, {QString::fromUtf8("ER · X"), dash}}, std::nullopt,
                       false, home}},
      {"every figure",
       [](ScannerModel& s) {
         s.topStats = stats(R"({"kol":{"handle":"alice","followers":{"count":1234},"averages":{"views":{"average":45678}},)"
                            R"("engagement":{"rate":0.0123,"basis":"views"},"growth":{"d7":{"pct":-0.021}},"measuredAt":"2024-05-01T12:00:00Z"}})");
       },
       View::StatsCard{"@alice", QUrl("https://dor.test/kol/alice"), QString("2024-05-01"),
                       {{"Followers", "1.23K"}, {"Average views", "45.7K"}, {QString::fromUtf8("ER · views"), "1.23%"}},
                       QString("7d -2.10%"), true, home}},
      {"no change", [](ScannerModel& s) { s.topStats = stats(R"({"kol":{"handle":"a","growth":{"d7":{"pct":-0.0}},"measuredAt":"May"}})"); },
       View::StatsCard{"@a", QUrl("https://dor.test/kol/a"), QString("May"),
                       {{"Followers", dash}, {"Average views", dash}, {QString::fromUtf8("ER · X"), dash}}, QString("7d +0.00%"),
                       false, home}},
  };
  for (const Case& c : cases) {
    Page p;
    c.state(p.s);
    EXPECT_EQ(View::topCardContent(p.s, "en"), c.content) << c.name;
  }
}

TEST(ScannerView, TheMentionsPanelShowsFiveEntriesAtMostWithoutMovingUp) {
  Page p;
  EXPECT_FALSE(View::mentionsContent(p.s, "en"));
  p.s.topEnabled = true;
  p.s.mentionSymbol = QStringLiteral("WETH");
  EXPECT_EQ(View::mentionsContent(p.s, "en")->message, QString::fromUtf8("Checking…"));
  p.s.mentionsIssue = QStringLiteral("No data");
  EXPECT_EQ(View::mentionsContent(p.s, "en")->message, QStringLiteral("No data"));
  p.s.mentionsIssue = std::nullopt;
  p.s.mentionsResult = TopMentions{"weth", 12345,
                                   {{"a1", "2024-05-01T12:00:00Z"}, {"@b2"}, {"c3"}, {"d4"}, {"e5"}, {"f6"}, {"g7"}}};
  const View::MentionsPanel panel = *View::mentionsContent(p.s, "en");
  EXPECT_EQ(panel.header, QString::fromUtf8("$WETH · KOL"));
  EXPECT_EQ(panel.total, QStringLiteral("12,345"));
  EXPECT_FALSE(panel.empty || panel.message);
  QStringList titles;
  for (const View::MentionRow& r : panel.rows) titles << r.title;
  EXPECT_EQ(titles, (QStringList{"@a1", "@c3", "@d4", "@e5"}));
  EXPECT_EQ(panel.rows[0].date, QStringLiteral("2024-05-01"));
  EXPECT_FALSE(panel.rows[1].date);
  EXPECT_EQ(panel.rows[0].page, QUrl("https://dor.test/kol/a1"));
  for (const char* bad : {"has-hyphen", "sixteen_chars_xx", "home"}) {
    p.s.mentionsResult = TopMentions{"WETH", 1, {{bad}}};
    EXPECT_TRUE(View::mentionsContent(p.s, "en")->rows.isEmpty()) << bad;
  }
  p.s.mentionsResult = TopMentions{"WETH", 0, {}};
  EXPECT_EQ(View::mentionsContent(p.s, "en")->empty, QStringLiteral("No matches"));
}

// The interface stays English, but the user's figures and dates are written their way.
TEST(ScannerView, FiguresAndDatesAreWrittenAsTheUserWritesThem) {
  ScopedLocale german("de_DE.UTF-8");
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  Page p;
  p.r.transport->hold = true;
  p.s.freeX = true;
  p.s.handle = QStringLiteral("alice");
  p.s.input = QStringLiteral("@alice");
  p.s.topEnabled = true;
  p.s.topStats = stats(R"({"kol":{"handle":"alice","followers":{"count":1234567}}})");
  p.s.mentionSymbol = QStringLiteral("WETH");
  p.s.mentionsResult = TopMentions{"weth", 23456, {}};
  p.s.publicProfile = PublicX::Profile{"12", "alice", {}, 12345, {}, {}};
  p.s.publicAbout = PublicX::About{PublicX::Changes{4, "2025-03-02T08:00:00.000Z"}};
  p.make();
  QStringList shown = p.texts();
  for (const char* german : {"1,23\u00a0Mio.", "23.456", "12.345", "02.03.2025"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(german))) << german << "\n" << shown.join(" | ");

  // The past-handles tab: the paid reader's renames and the handles seen here.
  const Date jan5 = dateFromSeconds(1767607200);  // 2026-01-05 10:00 UTC
  p.s.paidAbout = XReader::About{"success", {"12", "alice", {1, "2025-04-03T08:00:00.000Z"}}};
  p.s.observations = {{"12", XObservation{{{"alice", jan5}, {"al", jan5}}, {}, {}}}};
  p.s.selected = XReport::names;
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.texts().contains(QStringLiteral("05.01.2026")); }, 2000))
      << p.texts().join(" | ").toStdString();
  EXPECT_TRUE(p.texts().contains(QStringLiteral("03.04.2025"))) << p.texts().join(" | ").toStdString();
  for (const auto& call : p.r.transport->open()) call.held->answer(reply(404, "{}"));
}

TEST(ScannerView, BrowserAccessNamesTheBlockedBrowser) {
  Page p;
  p.m->edges = true;
  p.m->followX = true;
  ProfileEdge::blockedBrowser = QStringLiteral("com.brave.Browser");
  EXPECT_FALSE(View::browserAccessContent(*p.m));
  p.s.automationDenied = true;
  const auto access = View::browserAccessContent(*p.m);
  ASSERT_TRUE(access);
  EXPECT_TRUE(access->connect);
  EXPECT_TRUE(access->text.contains("Brave"));
  p.s.needsBrowserSettings = true;
  EXPECT_FALSE(View::browserAccessContent(*p.m)->connect);
  p.m->followX = false;
  EXPECT_FALSE(View::browserAccessContent(*p.m));
  ProfileEdge::blockedBrowser.reset();
  p.m->followX = true;
  EXPECT_FALSE(View::browserAccessContent(*p.m));
}

TEST(ScannerView, WrappedNoticesAreNeverCutWhenThePageScrolls) {
  for (bool setup : {false, true}) {
    Page p;
    p.s.setup = setup;
    ScannerView& view = p.make();
    view.resize(360, 260);
    QTest::qWait(20);
    for (QLabel* l : p.all<QLabel>()) {
      if (!l->isVisibleTo(&view) || !l->wordWrap() || l->text().isEmpty()) continue;
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << setup << " " << l->text().toStdString();
    }
  }
}

TEST(ScannerView, EveryTabStopHasAName) {
  Page p;
  EXPECT_EQ(namelessControls(p.make()), "");
}

TEST(ScannerView, ASwitchTurnedByKeyKeepsTheFocusThroughTheRebuild) {
  Page p;
  p.r.transport->hold = true;
  p.s.handle = QStringLiteral("Demo");
  ScannerView& view = p.make();
  view.activateWindow();
  for (const QString& name : {QStringLiteral("ZodivA · KOL · Robinhood Chain"), QStringLiteral("DorEREd · @Demo")}) {
    QCheckBox* toggle = nullptr;
    for (QCheckBox* box : p.all<QCheckBox>())
      if (box->accessibleName() == name) toggle = box;
    ASSERT_TRUE(toggle) << name.toStdString();
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QTest::qWait(1);
    auto* now = qobject_cast<QCheckBox*>(QApplication::focusWidget());
    ASSERT_TRUE(now) << name.toStdString();
    EXPECT_EQ(now->accessibleName(), name);
    EXPECT_TRUE(now->isChecked()) << name.toStdString();
  }
}

TEST(ScannerView, ThePageForwardsEveryTap) {
  Page p;
  p.r.transport->hold = true;
  p.s.handle = QStringLiteral("SomeName");
  ScannerView& view = p.make();
  // The switch turns DorEREd on; the page then asks for the account's figures.
  QCheckBox* toggle = nullptr;
  for (QCheckBox* box : p.all<QCheckBox>())
    if (box->accessibleName().startsWith(QStringLiteral("DorEREd"))) toggle = box;
  ASSERT_TRUE(toggle);
  EXPECT_EQ(toggle->accessibleName(), QStringLiteral("DorEREd · @SomeName"));
  // A screen reader's toggle action sends no click and counts all the same.
  QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(p.s.topEnabled.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.texts().contains(QString::fromUtf8("DorEREd · Checking…")); }, 2000));
  ASSERT_EQ(p.r.transport->open().size(), 1u);
  p.r.transport->open()[0].held->answer(reply(500));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("Retry") != nullptr; }, 2000));
  p.button("Retry")->click();
  ASSERT_EQ(p.r.transport->open().size(), 1u);
  p.r.transport->open()[0].held->answer(
      reply(200, R"({"kol":{"handle":"SomeName","followers":{"count":950},"measuredAt":"2024-05-01T12:00:00Z"}})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@SomeName") != nullptr; }, 2000));
  EXPECT_TRUE(p.texts().contains("950"));
  EXPECT_TRUE(p.texts().contains("2024-05-01"));
  p.button("@SomeName")->click();
  p.button("Data: DorEREd")->click();
  EXPECT_EQ(p.opened, (QList<QUrl>{QUrl("https://dor.test/kol/somename"), QUrl("https://dor.test/")}));

  // A ticker's first mentioners: a row scans its account; the clear button closes the panel.
  p.s.lookupMentions("$weth");
  p.r.transport->open()[0].held->answer(reply(200, R"({"symbol":"WETH","total":2,"items":[{"handle":"bob"}]})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@bob") != nullptr; }, 2000));
  EXPECT_TRUE(p.texts().contains(QString::fromUtf8("$WETH · KOL")));
  p.button("DorEREd")->click();
  EXPECT_EQ(p.opened.last(), QUrl("https://dor.test/kol/bob"));
  p.button("Clear")->click();
  EXPECT_FALSE(p.s.mentionSymbol.get());
  p.s.lookupMentions("$weth");
  p.r.transport->open().back().held->answer(reply(200, R"({"symbol":"WETH","total":2,"items":[{"handle":"bob"}]})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@bob") != nullptr; }, 2000));
  p.button("@bob")->click();
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("bob"));
  // Outside text never reads as rich text.
  for (QLabel* l : p.all<QLabel>()) EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text();
  (void)view;
}

// The scanner's text buttons (Refresh, Retry, the profile links) are style-sheeted, and a style
// sheet draws no focus of its own.
TEST(ScannerWidgets, ATextButtonShowsTheKeyboardFocusButTakesNoneOnAClick) {
  QWidget window;
  window.resize(200, 60);
  QPushButton* button = ScannerWidgets::flat(QStringLiteral("Refresh"), ScannerWidgets::caption(), Qt::white, &window);
  button->move(10, 10);
  auto* field = new QLineEdit(&window);
  field->move(10, 30);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(field->hasFocus());
  const QImage before = button->grab().toImage();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button->hasFocus());
  EXPECT_NE(button->grab().toImage(), before);
}

}  // namespace
