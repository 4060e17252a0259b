// What the scanner page shows of DorEREd and the right edge's browser access, as plain decisions
// and as an offscreen page whose taps reach the scanner.
#include "ScannerDoubles.h"
#include "model/ProfileEdge.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"
#include "scanner/SelectedPanelView.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/ScrollBars.h"
#include "support/TabStops.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using View = ScannerView;

// A model and scanner on doubles, DorEREd on https://dor.test, with a page over them.
struct Page {
  ScannerRig r{[](MemorySettingsStore& s) { s.set("dorEREdHost", QStringLiteral("https://dor.test")); }};
  ScannerModel& s = *r.s;
  // The model gets the same scanner object that s refers to, so a test that writes a field through
  // p.s changes what the page draws.
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  // Stays empty until make() runs. Tests of the plain decisions never call it and use only s and
  // m. Declared after the model, so the page is destroyed before the model it was built on.
  std::unique_ptr<ScannerView> view;
  QList<QUrl> opened;

  // Builds the page over whatever state the test has already set; changes made later reach it
  // through the event loop, which is why tests wait before looking again. Links land in opened
  // instead of a browser. The lambda holds this, so a Page must not be copied or moved once made.
  ScannerView& make() {
    view = std::make_unique<ScannerView>(*m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
    view->openURL = [this](const QUrl& u) { opened << u; };
    view->resize(360, 700);
    view->show();
    return *view;
  }
  // Searches the whole tree below the page, hidden widgets included, so callers filter with
  // shown(). Needs make() first, as do the helpers built on it, because it goes through view.
  template <class W>
  QList<W*> all() const {
    return view->findChildren<W*>();
  }
  // What is on show: the page keeps the widgets of members it does not place, hidden.
  bool shown(QWidget* w) const { return w->isVisibleTo(view.get()); }
  // Gathers in three passes: labels, push buttons, then other widgets with an accessible name. The
  // list is therefore not in screen order, and tests look for an entry or sort before comparing.
  // Check boxes are left out, being abstract buttons but not push buttons, and a label with an
  // accessible name can appear twice.
  QStringList texts() const {
    QStringList out;
    for (QLabel* l : all<QLabel>())
      if (shown(l)) out << l->text();
    for (QPushButton* b : all<QPushButton>())
      if (shown(b)) out << b->text();
    // The figures draw themselves and carry their text as their accessible name.
    for (QWidget* w : all<QWidget>())
      if (shown(w) && !qobject_cast<QAbstractButton*>(w) && !w->accessibleName().isEmpty()) out << w->accessibleName();
    return out;
  }
  // Matches the whole text or the whole accessible name, so "DorEREd" does not find "Data:
  // DorEREd". Returns null when no shown button fits, which lets tests use it as the condition of
  // a wait.
  QPushButton* button(const QString& text) const {
    for (QPushButton* b : all<QPushButton>())
      if (shown(b) && (b->text() == text || b->accessibleName() == text)) return b;
    return nullptr;
  }
  QCheckBox* toggle(const QString& name) const {
    for (QCheckBox* box : all<QCheckBox>())
      if (shown(box) && box->accessibleName() == name) return box;
    return nullptr;
  }
};

// Runs the JSON through the packet decoder instead of filling the struct by hand, so a key left
// out of a test's JSON is as absent as it would be in a reply.
TopStats stats(const char* json) {
  return TopStats::Packet::decode(QByteArray(json)).kol;
}

TEST(ScannerView, TheSwitchTitleAndWhereTheCardStands) {
  Page p;
  // With no handle set, the title falls back to "@name".
  EXPECT_EQ(ScannerPanels::topControlTitle(p.s), QStringLiteral("DorEREd · @name"));
  p.s.handle = QStringLiteral("Alice");
  EXPECT_EQ(ScannerPanels::topControlTitle(p.s), QStringLiteral("DorEREd · @Alice"));
  EXPECT_FALSE(ScannerPanels::placesTopCard(p.s));  // the switch is off
  p.s.topEnabled = true;
  EXPECT_TRUE(ScannerPanels::placesTopCard(p.s));
  p.s.selected = XReport::names;
  EXPECT_FALSE(ScannerPanels::placesTopCard(p.s));
  // Back on the tokens tab, where the card was placed before, so the sample alone is what takes it
  // away.
  p.s.selected = XReport::tokens;
  p.s.showingSample = true;
  EXPECT_FALSE(ScannerPanels::placesTopCard(p.s));

  // Where nothing would ever load, no card claims to be checking.
  Page q;
  q.s.topEnabled = true;
  EXPECT_FALSE(ScannerPanels::placesTopCard(q.s));  // no account on show
  q.s.handle = QStringLiteral("Alice");
  q.s.robinActive = true;
  EXPECT_FALSE(ScannerPanels::placesTopCard(q.s));  // the ZodivA view asks DorEREd only when switched on there
  // The ZodivA view is still on here: an issue is something to show even where no request would be
  // made.
  q.s.topIssue = QStringLiteral("Unavailable");
  EXPECT_TRUE(ScannerPanels::placesTopCard(q.s));
}

TEST(ScannerView, TheCardsWaitingRowAndFigures) {
  // One state of the scanner and the exact content expected for it, either the one-line waiting
  // row or the full card. Comparing whole structs means that a change to any field of the card
  // shows up here.
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> state;
    std::variant<ScannerPanels::WaitingRow, ScannerPanels::StatsCard> content;
  };
  // Stands in a figure's place when the packet has no value for it, so the three figures keep
  // their places on the card.
  const QString dash = QStringLiteral("—");
  const QUrl home("https://dor.test/");
  // None of these states turns the switch on or sets an account. topCardContent says only what the
  // card would hold; whether it is placed at all is for placesTopCard. The handle keeps its case
  // in the title but is lower-cased in the link: SomeName leads to /kol/somename.
  const Case cases[] = {
      {"checking", [](ScannerModel&) {}, ScannerPanels::WaitingRow{QString::fromUtf8("DorEREd · Checking…"), false}},
      {"an issue", [](ScannerModel& s) { s.topIssue = QString::fromUtf8("Unavailable · HTTP 429"); },
       ScannerPanels::WaitingRow{QString::fromUtf8("DorEREd · Unavailable · HTTP 429"), true}},
      {"only the handle", [](ScannerModel& s) { s.topStats = stats(R"({"kol":{"handle":"SomeName"}})"); },
       ScannerPanels::StatsCard{"@SomeName",
                                QUrl("https://dor.test/kol/somename"),
                                std::nullopt,
                                {{"Followers", dash}, {"Average views", dash}, {QString::fromUtf8("ER · X"), dash}},
                                std::nullopt,
                                false,
                                home}},
      {"every figure",
       [](ScannerModel& s) {
         // Counts are cut to three significant digits, 1234 to 1.23K and 45678 to 45.7K. Rates
         // arrive as fractions, so 0.0123 reads 1.23% and -0.021 reads -2.10%. The basis replaces
         // the X in the ER label, and the flag after the change is true because the change is
         // below zero.
         s.topStats = stats(
             R"({"kol":{"handle":"alice","followers":{"count":1234},"averages":{"views":{"average":45678}},)"
             R"("engagement":{"rate":0.0123,"basis":"views"},"growth":{"d7":{"pct":-0.021}},"measuredAt":"2024-05-01T12:00:00Z"}})");
       },
       ScannerPanels::StatsCard{
           "@alice",
           QUrl("https://dor.test/kol/alice"),
           QString("2024-05-01"),
           {{"Followers", "1.23K"}, {"Average views", "45.7K"}, {QString::fromUtf8("ER · views"), "1.23%"}},
           QString("7d -2.10%"),
           true,
           home}},
      {"no change",
       [](ScannerModel& s) {
         // A change of negative zero must read +0.00% and not count as a fall. A measuring date
         // that is no timestamp, such as "May", is shown as it came.
         s.topStats = stats(R"({"kol":{"handle":"a","growth":{"d7":{"pct":-0.0}},"measuredAt":"May"}})");
       },
       ScannerPanels::StatsCard{"@a",
                                QUrl("https://dor.test/kol/a"),
                                QString("May"),
                                {{"Followers", dash}, {"Average views", dash}, {QString::fromUtf8("ER · X"), dash}},
                                QString("7d +0.00%"),
                                false,
                                home}},
  };
  for (const Case& c : cases) {
    // A new page for each case, so no issue or figures carry over from the one before. The
    // language is passed in as "en", which keeps the expected texts independent of the machine's
    // locale.
    Page p;
    c.state(p.s);
    EXPECT_EQ(ScannerPanels::topCardContent(p.s, "en"), c.content) << c.name;
  }
}

TEST(ScannerView, TheMentionsPanelShowsFiveEntriesAtMostWithoutMovingUp) {
  Page p;
  // With the switch off and no ticker asked for there is no panel at all, which is different from
  // a panel that holds only a message.
  EXPECT_FALSE(ScannerPanels::mentionsContent(p.s, "en"));
  p.s.topEnabled = true;
  p.s.mentionSymbol = QStringLiteral("WETH");
  EXPECT_EQ(ScannerPanels::mentionsContent(p.s, "en")->message, QString::fromUtf8("Checking…"));
  p.s.mentionsIssue = QStringLiteral("No data");
  EXPECT_EQ(ScannerPanels::mentionsContent(p.s, "en")->message, QStringLiteral("No data"));
  // Cleared so that the panel below is made from the result and not from the earlier issue.
  p.s.mentionsIssue = std::nullopt;
  // Seven entries, of which the first five are considered. "@b2" is dropped because its handle
  // carries an @ sign, and f6 does not move up to fill the gap, so four rows remain: a1, c3, d4
  // and e5. The symbol comes in lower case and is shown as $WETH.
  p.s.mentionsResult =
      TopMentions{"weth", 12345, {{"a1", "2024-05-01T12:00:00Z"}, {"@b2"}, {"c3"}, {"d4"}, {"e5"}, {"f6"}, {"g7"}}};
  const ScannerPanels::MentionsPanel panel = *ScannerPanels::mentionsContent(p.s, "en");
  EXPECT_EQ(panel.header, QString::fromUtf8("$WETH · KOL"));
  EXPECT_EQ(panel.total, QStringLiteral("12,345"));
  EXPECT_FALSE(panel.empty || panel.message);
  QStringList titles;
  for (const ScannerPanels::MentionRow& r : panel.rows) titles << r.title;
  EXPECT_EQ(titles, (QStringList{"@a1", "@c3", "@d4", "@e5"}));
  EXPECT_EQ(panel.rows[0].date, QStringLiteral("2024-05-01"));
  // This entry came without a time, so its row has no date.
  EXPECT_FALSE(panel.rows[1].date);
  EXPECT_EQ(panel.rows[0].page, QUrl("https://dor.test/kol/a1"));
  // Handles that cannot be an X account: a hyphen is not allowed, sixteen characters is one over
  // the limit of fifteen, and "home" is a page of the site itself. Each gives a panel without
  // rows, not a row with a dead link.
  for (const char* bad : {"has-hyphen", "sixteen_chars_xx", "home"}) {
    p.s.mentionsResult = TopMentions{"WETH", 1, {{bad}}};
    EXPECT_TRUE(ScannerPanels::mentionsContent(p.s, "en")->rows.isEmpty()) << bad;
  }
  // A total of zero with no entries sets the separate empty text, where the earlier cases used
  // message.
  p.s.mentionsResult = TopMentions{"WETH", 0, {}};
  EXPECT_EQ(ScannerPanels::mentionsContent(p.s, "en")->empty, QStringLiteral("No matches"));
}

// The interface stays English, but the user's figures and dates are written their way.
TEST(ScannerView, FiguresAndDatesAreWrittenAsTheUserWritesThem) {
  ScopedLocale german("de_DE.UTF-8");
  // Not every machine has the German locale installed; without it the expected texts could not
  // come out, so the test is skipped and does not fail.
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  Page p;
  // Requests the page makes stay unanswered, so no reply can replace the values set by hand below.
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
  // Each expected text comes from one source: 1234567 DorEREd followers give 1,23 Mio. with a
  // no-break space, 23456 mentions give 23.456, 12345 followers of the public profile give 12.345,
  // and the change of 2 March 2025 gives 02.03.2025.
  QStringList shown = p.texts();
  for (const char* german : {"1,23\u00a0Mio.", "23.456", "12.345", "02.03.2025"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(german))) << german << "\n" << shown.join(" | ");

  // The past-handles tab: the paid reader's renames and the handles seen here.
  const Date jan5 = dateFromSeconds(1767607200);  // 2026-01-05 10:00 UTC
  p.s.paidAbout = XReader::About{"success", {"12", "alice", {1, "2025-04-03T08:00:00.000Z"}}};
  // Keyed by the account id "12", the same id that the public profile and the paid reader's answer
  // carry. Of the two handles, "alice" is the current one and "al" a former one.
  p.s.observations = {{"12", XObservation{{{"alice", jan5}, {"al", jan5}}, {}, {}}}};
  p.s.selected = XReport::names;
  // The page catches up with the new tab in the event loop, so the text is polled for, up to two
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.texts().contains(QStringLiteral("05.01.2026")); }, 2000))
      << p.texts().join(" | ").toStdString();
  EXPECT_TRUE(p.texts().contains(QStringLiteral("03.04.2025"))) << p.texts().join(" | ").toStdString();
  // Answers what was held back, so that no request is still waiting when the page and scanner go
  // away.
  for (const auto& call : p.r.transport->open()) call.held->answer(reply(404, "{}"));
}

TEST(ScannerView, BrowserAccessNamesTheBlockedBrowser) {
  Page p;
  p.m->edges = true;
  p.m->followX = true;
  // A static of ProfileEdge, shared by every test in the process and not part of this Page. The
  // reset near the end is part of the test's meaning, and it also keeps the value from reaching
  // later tests.
  ProfileEdge::blockedBrowser = QStringLiteral("com.brave.Browser");
  EXPECT_FALSE(ScannerPage::start(*p.m).browserAccess);  // the start page asks only once refused
  p.s.automationDenied = true;
  EXPECT_TRUE(ScannerPage::start(*p.m).browserAccess);
  const auto access = ScannerPage::browserAccess(*p.m);
  ASSERT_TRUE(access);
  EXPECT_EQ(access->button, "Connect Brave");
  EXPECT_TRUE(access->text.contains("Brave"));
  // Both reasons now hold, and the missing browser setting wins over the offer to connect.
  p.s.needsBrowserSettings = true;
  EXPECT_EQ(ScannerPage::browserAccess(*p.m)->button, "Turn on accessibility");
  p.m->followX = false;
  EXPECT_FALSE(ScannerPage::browserAccess(*p.m));
  EXPECT_FALSE(ScannerPage::start(*p.m).browserAccess);
  ProfileEdge::blockedBrowser.reset();
  // Following is on again and the denial still stands, but with no blocked browser there is
  // nothing to name, so nothing is offered.
  p.m->followX = true;
  EXPECT_FALSE(ScannerPage::browserAccess(*p.m));
}

TEST(ScannerView, WrappedNoticesAreNeverCutWhenThePageScrolls) {
  // Once for the start page and once for the settings, since the two place different notices.
  for (bool setup : {false, true}) {
    Page p;
    p.s.setup = setup;
    ScannerView& view = p.make();
    // Far lower than the page's content. A layout short of room could squeeze a wrapped label
    // below the height its lines need, so this is where cut text would show.
    view.resize(360, 260);
    QTest::qWait(20);
    for (QLabel* l : p.all<QLabel>()) {
      if (!l->isVisibleTo(&view) || !l->wordWrap() || l->text().isEmpty()) continue;
      // heightForWidth gives the height the wrapped text needs at the label's present width;
      // anything less cuts off a line.
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << setup << " " << l->text().toStdString();
    }
  }
}

TEST(ScannerView, EveryTabStopHasAName) {
  Page p;
  // The helper returns a description of the controls without a name, so an empty string is a pass
  // and a failure prints the culprits.
  EXPECT_EQ(namelessControls(p.make()), "");
}

TEST(ScannerView, ASwitchTurnedByKeyKeepsTheFocusThroughTheRebuild) {
  Page p;
  // Turning DorEREd on with an account set can send a request; held, it cannot bring a reply and a
  // further rebuild into the middle of the test.
  p.r.transport->hold = true;
  p.s.handle = QStringLiteral("Demo");
  p.s.setup = true;
  ScannerView& view = p.make();
  view.activateWindow();
  for (const QString& name : {QStringLiteral("ZodivA · KOL · Robinhood Chain"), QStringLiteral("DorEREd · @Demo")}) {
    // Looked up anew in each round, as the rebuild after the first switch may have replaced the
    // check boxes.
    QCheckBox* toggle = p.toggle(name);
    ASSERT_TRUE(toggle) << name.toStdString();
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QTest::qWait(1);
    // Asks the application for the focused widget and compares names. The old toggle pointer is
    // not used after the wait, because the rebuild may have deleted that widget.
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
  p.s.setup = true;
  ScannerView& view = p.make();
  // The settings' switch turns DorEREd on; back on the page, it asks for the account's figures.
  QCheckBox* toggle = p.toggle(QStringLiteral("DorEREd · @SomeName"));
  ASSERT_TRUE(toggle);
  // A screen reader's toggle action sends no click and counts all the same.
  QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(p.s.topEnabled.get());
  p.s.setup = false;
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.texts().contains(QString::fromUtf8("DorEREd · Checking…")); }, 2000));
  // Exactly one request: leaving the settings asks for the figures once, not once for each redraw.
  ASSERT_EQ(p.r.transport->open().size(), 1u);
  // A server error has to end in a Retry button. The count of one after the click shows that the
  // answered request has left the open list and a single new one has taken its place.
  p.r.transport->open()[0].held->answer(reply(500));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("Retry") != nullptr; }, 2000));
  p.button("Retry")->click();
  ASSERT_EQ(p.r.transport->open().size(), 1u);
  p.r.transport->open()[0].held->answer(
      reply(200, R"({"kol":{"handle":"SomeName","followers":{"count":950},"measuredAt":"2024-05-01T12:00:00Z"}})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@SomeName") != nullptr; }, 2000));
  // Below a thousand the count is written out in full.
  EXPECT_TRUE(p.texts().contains("950"));
  EXPECT_TRUE(p.texts().contains("2024-05-01"));
  p.button("@SomeName")->click();
  p.button("Data: DorEREd")->click();
  // Compares the whole list, so it also shows that nothing before these two taps opened a link.
  EXPECT_EQ(p.opened, (QList<QUrl>{QUrl("https://dor.test/kol/somename"), QUrl("https://dor.test/")}));

  // A ticker's first mentioners: a row scans its account; the clear button closes the panel.
  p.s.lookupMentions("$weth");
  p.r.transport->open()[0].held->answer(reply(200, R"({"symbol":"WETH","total":2,"items":[{"handle":"bob"}]})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@bob") != nullptr; }, 2000));
  EXPECT_TRUE(p.texts().contains(QString::fromUtf8("$WETH · KOL")));
  // The row carries two targets: this button opens the mentioner's DorEREd page, while the handle
  // itself, tapped further down, scans the account inside the app.
  p.button("DorEREd")->click();
  EXPECT_EQ(p.opened.last(), QUrl("https://dor.test/kol/bob"));
  p.button("Clear")->click();
  EXPECT_FALSE(p.s.mentionSymbol.get());
  // The panel was cleared above, so the ticker is looked up a second time to get a row to tap. The
  // newest request is the last in the list.
  p.s.lookupMentions("$weth");
  p.r.transport->open().back().held->answer(reply(200, R"({"symbol":"WETH","total":2,"items":[{"handle":"bob"}]})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.button("@bob") != nullptr; }, 2000));
  p.button("@bob")->click();
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("bob"));
  // Outside text never reads as rich text.
  for (QLabel* l : p.all<QLabel>()) EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text();
  (void)view;
}

TEST(ScannerView, TheSearchFieldKeepsItsWidgetCursorAndSelectionWhileTheModelChanges) {
  Page p;
  ScannerView& view = p.make();
  view.activateWindow();
  // Finds the field afresh by its name each time, so that comparing the result with the first
  // pointer tells whether the widget was kept or replaced.
  auto find = [&] {
    for (QLineEdit* f : p.all<QLineEdit>())
      if (f->accessibleName() == QStringLiteral("X handle or link")) return f;
    // The cast gives both returns the type QLineEdit*; a lambda with a deduced return type does
    // not compile with a bare nullptr here.
    return static_cast<QLineEdit*>(nullptr);
  };
  QLineEdit* field = find();
  ASSERT_TRUE(field);
  field->setFocus();
  QTest::keyClicks(field, "@alice");
  EXPECT_EQ(p.s.input.get(), QStringLiteral("@alice"));
  // Characters 1 and 2 of "@alice", which is the "al" checked below.
  field->setSelection(1, 2);
  // Changes elsewhere in the scanner bring the page up to date in place.
  p.s.status = QStringLiteral("No matches");
  p.s.moreExamples = true;
  p.s.localInput = QStringLiteral("$AI");
  QTest::qWait(5);
  EXPECT_EQ(find(), field);
  EXPECT_EQ(field->selectedText(), QStringLiteral("al"));
  // QLineEdit::setText clears the undo history and the selection. Undo still being available shows
  // that the page did not write the unchanged text back into the field.
  EXPECT_TRUE(field->isUndoAvailable());
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_TRUE(p.texts().contains(QStringLiteral("No matches")));
  // The model's own change of the text reaches the field; a scan writes "@" and the handle.
  p.s.scan(QStringLiteral("https://x.com/bob"));
  QTest::qWait(5);
  EXPECT_EQ(field->text(), QStringLiteral("@bob"));
}

TEST(ScannerView, DragsOverTheDropBoxAreCopiedOrLinkedNeverMoved) {
  Page p;
  ScannerView& view = p.make();
  auto* box = view.findChild<ScannerDropBox*>();
  ASSERT_TRUE(box);
  ASSERT_TRUE(p.shown(box));
  // Events go straight to the widget that takes the drops, with sendEvent, so each handler has
  // finished by the time the helper returns.
  QWidget* target = box->target();
  // Starts the event as ignored, so acceptance can come only from the handler. Returns the action
  // chosen, or IgnoreAction for a refusal, and drop below does the same.
  auto enter = [&](const QMimeData& data, Qt::DropActions offered) {
    QDragEnterEvent e(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    e.ignore();
    QCoreApplication::sendEvent(target, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  };
  auto drop = [&](const QMimeData& data, Qt::DropActions offered) {
    QDropEvent e(QPointF(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    e.ignore();
    QCoreApplication::sendEvent(target, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  };
  QMimeData handle;
  handle.setText(QStringLiteral("@alice"));
  EXPECT_EQ(enter(handle, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_TRUE(view.dropActive());
  // Copy is not on offer here, so the box takes the link; it must not fall back to the move that
  // is also offered.
  QDragMoveEvent move(QPoint(6, 6), Qt::LinkAction | Qt::MoveAction, &handle, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  EXPECT_EQ(move.dropAction(), Qt::LinkAction);
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(target, &leave);
  EXPECT_FALSE(view.dropActive());

  // Move alone, or a file: no highlight, nothing received.
  EXPECT_EQ(enter(handle, Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_FALSE(view.dropActive());
  EXPECT_EQ(drop(handle, Qt::MoveAction), Qt::IgnoreAction);
  QMimeData file;
  // A file's URL is no link to an account, so it is refused on entering as well as on dropping,
  // even though copying is allowed.
  file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt"))});
  EXPECT_EQ(enter(file, Qt::CopyAction), Qt::IgnoreAction);
  EXPECT_EQ(drop(file, Qt::CopyAction), Qt::IgnoreAction);
  // Chromium's stand-in for a file link on a web page, the file's URL as its text.
  QMimeData withheld;
  withheld.setData("text/uri-list", "about:blank#blocked");
  withheld.setData("_NETSCAPE_URL", "about:blank#blocked\nnotes");
  withheld.setText(QStringLiteral("file:///tmp/notes.txt"));
  EXPECT_EQ(enter(withheld, Qt::CopyAction | Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_FALSE(view.dropActive());
  EXPECT_EQ(drop(withheld, Qt::CopyAction), Qt::IgnoreAction);
  // A refused drag leaves no trace: neither a message nor a scan comes from any of the attempts so
  // far.
  EXPECT_EQ(p.s.status.get(), QString());
  EXPECT_TRUE(p.s.handle->isEmpty());

  // Text that reads as nothing: the drop fails and says so, once.
  QMimeData nothing;
  nothing.setText(QStringLiteral("hello there"));
  // On entering, plain text is enough for the highlight. Only the drop reads the text, and then it
  // reports the failure through the action as well as the status.
  EXPECT_EQ(enter(nothing, Qt::CopyAction), Qt::CopyAction);
  EXPECT_EQ(drop(nothing, Qt::CopyAction), Qt::IgnoreAction);
  EXPECT_FALSE(view.dropActive());
  EXPECT_EQ(p.s.status.get(), QStringLiteral("Drop a public X link, @handle or full contract."));

  EXPECT_EQ(enter(handle, Qt::CopyAction), Qt::CopyAction);
  // The same handle with a move on offer again: it is copied, the highlight ends and the account
  // is scanned without its @ sign.
  EXPECT_EQ(drop(handle, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_FALSE(view.dropActive());
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("alice"));
}

TEST(ScannerView, TabFollowsTheScreenAfterPanelsAreMadeAnew) {
  Page p;
  p.s.handle = QStringLiteral("alice");
  p.s.input = QStringLiteral("@alice");
  ScannerView& view = p.make();
  // A panel made after the page: the reader actions stand above the pasted-text check.
  p.s.localInput = QStringLiteral("x");
  // Both values are set after the page is built. Qt puts a new widget at the end of the focus
  // chain, so without reordering, Tab would reach these panels last wherever they stand on screen.
  p.s.getSecret = QStringLiteral("key-1");
  QTest::qWait(50);  // the page, then the layouts of what it placed
  QList<QWidget*> stops;
  QWidget* w = &view;
  // The chain is a ring, so coming back to the page ends the walk; the limit of 200 stops it
  // should the page not be met again.
  for (int i = 0; i < 200; ++i) {
    w = w->nextInFocusChain();
    if (w == &view) break;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&view) && w->isEnabled() && view.isAncestorOf(w))
      stops << w;
  }
  // Makes sure that there are enough stops for the order check to mean something.
  ASSERT_GT(stops.size(), 6);
  int last = -1;
  for (QWidget* stop : stops) {
    // The middle of the control's left edge in page coordinates. Middles are compared, since
    // controls of different heights in one row have different tops.
    const QPoint at = stop->mapTo(&view, QPoint(0, stop->height() / 2));
    // Two pixels of slack allow for controls in one row that are not quite level: after 100, a
    // stop at 98 passes and one at 97 fails. As last keeps the largest value so far, small steps
    // upward cannot add up. The order within a row is not checked.
    EXPECT_GE(at.y(), last - 2) << stop->metaObject()->className() << " " << stop->accessibleName().toStdString() << " "
                                << (qobject_cast<QAbstractButton*>(stop)
                                        ? qobject_cast<QAbstractButton*>(stop)->text().toStdString()
                                        : std::string());
    last = std::max(last, at.y());
  }
}

TEST(ScannerView, EveryModeScrollsWithThePanelsSlimBar) {
  Page p;
  p.make();
  // An empty string means that no stock scroll bar was found. The same page is taken through its
  // three modes, because a change of mode can bring new scroll areas.
  EXPECT_EQ(stockScrollBars(*p.view), "") << "start";
  p.s.example();
  QTest::qWait(1);
  EXPECT_EQ(stockScrollBars(*p.view), "") << "the example's report";
  p.s.setup = true;
  QTest::qWait(1);
  EXPECT_EQ(stockScrollBars(*p.view), "") << "settings";
}

// A report left long enough to be let go is made again as the reader left it: the same rows and
// texts, the open call, as many rows made and the same offset; and the page works on as before.
TEST(ScannerView, AReportLetGoIsShownAgainAsItWasLeft) {
  Page p;
  p.s.example();
  QList<Promotion> calls;
  // Each call needs its own key, so n + 1 is written as a hexadecimal address padded to 40 digits:
  // call 3 ends in 4. Sixty calls are more than the page makes at once, which leaves it rows to
  // add on scrolling.
  for (int n = 0; n < 60; ++n) {
    Promotion call{
        *AssetKey::make(QStringLiteral("robinhood"), QStringLiteral("0x%1").arg(n + 1, 40, 16, QLatin1Char('0'))),
        QStringLiteral("T%1").arg(n),
        {},
        {},
        {},
        std::nullopt};
    const QString id = QStringLiteral("p%1").arg(n);
    call.sources.insert(id, XResult::Post{id, 1000.0 + n, QStringLiteral("$T%1").arg(n), false});
    calls << call;
  }
  p.s.calls = calls;
  // One call is open before the page is built, so its extra texts must be there again after the
  // report is remade.
  p.s.expandedToken = calls[3].key;
  ScannerView& view = p.make();
  // Handling one event can post another, such as a layout after a rebuild, so the queue is run
  // several times.
  auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  // Counts the rows that have been made, on screen or not, by their object names.
  auto rows = [&] {
    QStringList names;
    for (QWidget* w : p.all<QWidget>())
      if (w->objectName().startsWith(QStringLiteral("call:"))) names << w->objectName();
    return names;
  };
  settle();
  QScrollBar* bar = view.scrollArea()->verticalScrollBar();
  // Rows are made as the reader nears the end, so the bar is sent to the bottom until 40 exist.
  // The limit of 20 rounds keeps a page that stops making rows from looping for ever; the check
  // after the loop then fails.
  for (int i = 0; i < 20 && rows().size() < 40; ++i) {
    bar->setValue(bar->maximum());
    settle();
  }
  ASSERT_GE(rows().size(), 40);
  // A place well away from both ends, so that a page which merely opened at the top or at the
  // bottom would not pass.
  bar->setValue(bar->maximum() * 2 / 3);
  const int offset = bar->value();
  ASSERT_GT(offset, 1000);
  QStringList texts = p.texts();
  // Sorted because the remade widgets may be found in another order; what counts is that the same
  // texts are there.
  texts.sort();
  const QStringList made = rows();

  view.hide();
  view.releaseReport();
  // processEvents leaves deleteLater requests made at this level alone, so they are carried out
  // explicitly. Without this the old rows could still be found and the next check would fail.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(rows().isEmpty()) << "the rows were let go";
  view.show();
  settle();
  QStringList again = p.texts();
  again.sort();
  EXPECT_EQ(again, texts);
  // More rows than before are fine. Fewer might not reach down to the saved offset.
  EXPECT_GE(rows().size(), made.size());
  EXPECT_EQ(bar->value(), offset);

  // The page goes on following the scanner: the open call closes, another tab shows.
  p.s.expandedToken = std::nullopt;
  settle();
  QStringList closed = p.texts();
  closed.sort();
  // The closed call's details are gone, so fewer texts are left than with it open.
  EXPECT_LT(closed.size(), again.size());
  p.s.selected = XReport::names;
  settle();
  EXPECT_TRUE(p.texts().contains(QStringLiteral("@Demo_old"))) << p.texts().join(" | ").toStdString();
  // A report the scanner dropped while the page was hidden: its panels still stand, and go too.
  view.hide();
  p.s.stop();
  // Kept only for comparison with a later lookup and never followed, since the release may delete
  // the panel behind it.
  QWidget* panel = view.findChild<SelectedPanelView*>();
  view.releaseReport();
  EXPECT_NE(view.findChild<SelectedPanelView*>(), panel);
  view.show();
  settle();
  EXPECT_TRUE(p.texts().contains(QStringLiteral("Drop an X profile link here"))) << p.texts().join(" | ").toStdString();
  // With no report drawn there is nothing to let go.
  view.hide();
  panel = view.findChild<SelectedPanelView*>();
  view.releaseReport();
  EXPECT_EQ(view.findChild<SelectedPanelView*>(), panel);
}

// The ticker grid follows the width it is given, not a width assumed for the panel.
TEST(ScannerView, TheTickerGridTakesAsManyColumnsAsFitItsWidth) {
  Page p;
  p.make();
  struct Case {
    const char* name;
    bool dorEREd;
    int width;
    int columns;
  };
  const Case cases[] = {
      {"the panel's column", false, 376, 3},
      {"a narrower card", false, 250, 2},
      {"wider buttons with DorEREd", true, 376, 2},
      {"a wide column with DorEREd", true, 460, 3},
  };
  for (const Case& c : cases) {
    // The second line of the setup that matters besides the width: with DorEREd on the buttons are
    // wider, so 376 pixels hold two columns where they held three.
    p.s.topEnabled = c.dorEREd;
    // The grid is given to this widget, which deletes it at the end of each round; without a new
    // parent the grids would pile up.
    QWidget holder;
    QWidget* grid = p.view->tickerButtons({"$A", "$B", "$C", "$D", "$E", "$F", "$G"});
    grid->setParent(&holder);
    grid->setGeometry(0, 0, c.width, grid->heightForWidth(c.width));
    holder.resize(c.width, 400);
    holder.show();
    QCoreApplication::processEvents();
    // Direct children only, so a cell with widgets of its own still counts once.
    const QList<QWidget*> cells = grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cells.size(), 7) << c.name;
    // Cells in one column share their left edge, so the number of different edges is the number of
    // columns.
    QSet<int> lefts;
    for (QWidget* cell : cells) lefts.insert(cell->x());
    EXPECT_EQ(lefts.size(), c.columns) << c.name;
    // Row by row, in order, the last column reaching the grid's edge.
    EXPECT_EQ(cells[c.columns]->x(), 0) << c.name;
    EXPECT_GT(cells[c.columns]->y(), cells[0]->y()) << c.name;
    // QRect::right() is the left edge plus the width minus one, so a cell flush with the grid's
    // edge ends at c.width - 1.
    EXPECT_EQ(cells[c.columns - 1]->geometry().right(), c.width - 1) << c.name;
    // Rounds up: seven cells make three rows in three columns and four in two. The height is then
    // the rows plus gaps of 6 pixels between them, 18 pixels for four rows.
    const int rows = (7 + c.columns - 1) / c.columns;
    EXPECT_EQ(grid->heightForWidth(c.width), rows * cells[0]->height() + (rows - 1) * 6) << c.name;
  }
}

TEST(ScannerView, ControlsAreNamedForScreenReaders) {
  Page p;
  ScannerView& view = p.make();
  p.s.input = QStringLiteral("@alice");
  QTest::qWait(5);
  QStringList names;
  // Asks the accessibility interface and not accessibleName(), since a button without a set name
  // is announced by its own text.
  for (QWidget* w : p.all<QWidget>())
    if (p.shown(w))
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) names << a->text(QAccessible::Name);
  for (const char* name : {"Scanner settings", "Search", "Clear", "X handle or link"})
    EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
  p.s.setup = true;
  QTest::qWait(5);
  EXPECT_TRUE(p.toggle(QStringLiteral("X profile at right edge")));
  EXPECT_TRUE(p.toggle(QStringLiteral("FxTwitter · Post IDs + Profile")));
  EXPECT_FALSE(p.toggle(QStringLiteral("Visible posts · RH → DEX")));  // the right edge is off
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
  // Keyboard focus is given only within an active window, so the checks below mean nothing before
  // that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus();
  // The click must leave the focus in the field, so that someone typing is not interrupted by a
  // tap on Refresh.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(field->hasFocus());
  // Taken after the click is over and with the focus still in the field, so the focus is the step
  // between the two pictures. They only have to differ; how the focus is drawn is left open.
  const QImage before = button->grab().toImage();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button->hasFocus());
  EXPECT_NE(button->grab().toImage(), before);
}

}  // namespace
