// What the scanner page shows of the paid readers, the public X lookup and the saved accounts,
// as plain decisions, and a page drawn offscreen for the parts only widgets can show.
#include "ScannerDoubles.h"
#include "platform/Translation.h"
#include "scanner/ScannerView.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using View = ScannerView;
// A fixed locale keeps the expected dates and digit grouping independent of the machine.
const QString en = QStringLiteral("en_US");

// The model shows alice with the public lookup switched off, so setting up a test sends no lookup.
struct Views : testing::Test {
  ScannerRig r;
  ScannerModel& s = *r.s;
  void SetUp() override {
    s.handle = "alice";
    s.input = "@alice";
  }
  XReader::Feed feed(qint64 returned, bool next) {
    XReader::Feed f(r.clock.now());
    f.owner = PublicX::Profile{"12", "alice"};
    f.returned = returned;
    // The text itself does not matter to the buttons; that it is set at all means a further page
    // can be read.
    if (next) f.next = "c";
    return f;
  }
  QStringList statuses() const {
    QStringList out;
    for (const auto& b : ScannerPanels::readerActionsContent(s, en).buttons)
      out << b.name + " | " + b.status + (b.enabled ? "" : " (off)");
    return out;
  }
};

// Each button is flattened to one line of name, status and an off mark, so a case can compare the
// text, the order and the enabled state at once.
TEST_F(Views, ReaderButtonsFollowKeysFeedsAndTheCache) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&, Views&)> set;
    QStringList buttons;
  };
  // Spaces around a key are ignored, so " tk " counts, but a space inside refuses it, as in "a b".
  // GetXAPI comes first when both keys are there.
  const Case cases[] = {
      {"no key", [](ScannerModel&, Views&) {}, {}},
      {"only TwitterAPI.io",
       [](ScannerModel& s, Views&) { s.twitterSecret = " tk "; },
       {"TwitterAPI.io | ≈20 · ≤ $0.003"}},
      {"a refused key counts as none", [](ScannerModel& s, Views&) { s.getSecret = "a b"; }, {}},
      {"both, GetXAPI first",
       [](ScannerModel& s, Views&) {
         s.getSecret = "gk";
         s.twitterSecret = "tk";
       },
       {"GetXAPI | ≈20 · $0.001", "TwitterAPI.io | ≈20 · ≤ $0.003"}},
      {"active with a further page, the other cached",
       [](ScannerModel& s, Views& v) {
         s.getSecret = "gk";
         s.twitterSecret = "tk";
         s.feedSource = XReader::get;
         s.currentFeed = v.feed(20, true);
         // The cache is keyed by source and handle. A cached feed for this handle is offered at no
         // cost, while the active source offers its next page.
         s.feedCache.insert("TwitterAPI.io/alice", v.feed(3, false));
       },
       {"GetXAPI | +20 · $0.001", "TwitterAPI.io | ↺ · $0"}},
      {"active without a further page",
       [](ScannerModel& s, Views& v) {
         s.getSecret = "gk";
         s.feedSource = XReader::get;
         // With no further page there is nothing to buy, so the button goes off and shows the 7
         // posts returned.
         s.currentFeed = v.feed(7, false);
       },
       {"GetXAPI | ✓ 7 (off)"}},
      {"reading",
       [](ScannerModel& s, Views&) {
         s.getSecret = "gk";
         s.twitterSecret = "tk";
         // One running read switches both buttons off, but only the source being read says so; the
         // other keeps its price.
         s.reading = XReader::twitter;
       },
       {"GetXAPI | ≈20 · $0.001 (off)", "TwitterAPI.io | Checking… (off)"}},
  };
  for (const Case& c : cases) {
    ScannerRig rig;
    rig.s->handle = "alice";
    rig.s->input = "@alice";
    // The fixture is passed only for its feed() helper; the model being changed is the case's own.
    c.set(*rig.s, *this);
    const auto a = ScannerPanels::readerActionsContent(*rig.s, en);
    QStringList got;
    for (const auto& b : a.buttons) got << b.name + " | " + b.status + (b.enabled ? "" : " (off)");
    EXPECT_EQ(got, c.buttons) << c.name;
    // The prompt for a key stands in for the buttons: it appears exactly when there are none.
    EXPECT_EQ(a.keyPrompt, c.buttons.isEmpty()) << c.name;
  }
}

TEST_F(Views, ReaderActionsByTab) {
  s.readerIssue = "GetXAPI · Unavailable";
  // These two tabs have no reader actions of their own, yet a reader's failure must still be seen
  // there.
  for (XReport tab : {XReport::deleted, XReport::account}) {
    s.selected = tab;
    const auto a = ScannerPanels::readerActionsContent(s, en);
    EXPECT_FALSE(a.keyPrompt);
    EXPECT_TRUE(a.buttons.isEmpty());
    EXPECT_FALSE(a.renamesButton);
    EXPECT_EQ(a.issue, "GetXAPI · Unavailable");
  }
  // The profile ID row and the save switch, only with a feed and a profile on show.
  s.selected = XReport::tokens;
  s.feedSource = XReader::get;
  // A feed alone is not enough: the ID is taken from the profile, which is not there yet.
  EXPECT_FALSE(ScannerPanels::readerActionsContent(s, en).profileID);
  s.publicProfile = PublicX::Profile{"12", "alice"};
  EXPECT_EQ(ScannerPanels::readerActionsContent(s, en).profileID, "ID 12");
  EXPECT_FALSE(ScannerPanels::readerActionsContent(s, en).saveSwitch);
  // Saving also depends on the public lookup being on. A feed is shown, so the switch starts no
  // lookup and leaves the profile alone.
  s.freeX = true;
  EXPECT_TRUE(ScannerPanels::readerActionsContent(s, en).saveSwitch);

  s.selected = XReport::names;
  auto a = ScannerPanels::readerActionsContent(s, en);
  ASSERT_TRUE(a.renamesButton);
  EXPECT_EQ(a.renamesButton->symbol, "key");
  // Without a key the button does not read renames, which its key symbol shows. With a key it
  // turns into a read with its price.
  EXPECT_FALSE(a.renamesButton->read);
  s.getSecret = "gk";
  s.feedSource = std::nullopt;
  a = ScannerPanels::readerActionsContent(s, en);
  EXPECT_EQ(a.renamesButton->symbol, "arrow.triangle.2.circlepath");
  EXPECT_EQ(a.renamesButton->trailing, "$0.001");
  EXPECT_TRUE(a.renamesButton->read && a.renamesButton->enabled);
  // A count of 0 is an answer and is shown as one, in place of the button.
  s.paidAbout = XReader::About{"success", {"12", "alice", {0, "2026-01-05T10:00:00Z"}}};
  a = ScannerPanels::readerActionsContent(s, en);
  EXPECT_EQ(a.renames, "GetXAPI · Renames · 0");
  EXPECT_EQ(a.renamesDate, "Jan 5, 2026");
  s.publicProfile = PublicX::Profile{"12", "alice"};
  // This answer belongs to ID 13 while 12 is on show, so it is not displayed and the button to ask
  // again returns.
  s.paidAbout = XReader::About{"success", {"13", "alice", {2, {}}}};  // another account
  EXPECT_TRUE(ScannerPanels::readerActionsContent(s, en).renamesButton);
}

// A field with only spaces counts as empty and gets no clear button, while " g " holds a key once
// trimmed. The row order is fixed, whichever key is set.
TEST_F(Views, KeyRowsOfferClearOnlyForAKey) {
  s.twitterSecret = "   ";
  s.getSecret = " g ";
  const auto rows = ScannerPanels::readerSetupRows(s);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].placeholder, "GetXAPI API key");
  EXPECT_EQ(rows[1].placeholder, "TwitterAPI.io API key");
  EXPECT_TRUE(rows[0].clear);
  EXPECT_FALSE(rows[1].clear);
}

TEST_F(Views, PublicPanelPieces) {
  s.freeX = true;
  s.cancelPublic();  // switching on looked the handle up; the pieces are read without a lookup running
  // Only a summary: the changes card, except on the past-handles tab.
  s.publicAbout = PublicX::About{PublicX::Changes{0, {}}};
  EXPECT_EQ(ScannerPanels::publicPanelContent(s, en).changes, (ScannerPanels::ChangesCard{{0, {}}, true}));
  s.selected = XReport::names;
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).changes);
  s.selected = XReport::tokens;
  s.publicAbout = PublicX::About{PublicX::Changes{}};
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).changes);

  // Once a profile is on show the renames move into its card, with the date in short form.
  s.publicAbout = PublicX::About{PublicX::Changes{4, "2025-03-02T08:00:00.000Z"}};
  s.publicProfile = PublicX::Profile{"12", "alice", {}, {}, {}, {}};
  auto card = *ScannerPanels::publicPanelContent(s, en).profile;
  EXPECT_EQ(card.title, "@alice");
  EXPECT_EQ(card.followers, std::nullopt);
  EXPECT_EQ(card.renames, (ScannerPanels::RenamesRow{4, "Mar 2, 2025"}));
  EXPECT_TRUE(card.lower && card.refreshEnabled);
  EXPECT_EQ(card.savedCounts, std::nullopt);
  // A paid answer for the same account takes the place of FxTwitter's, so the card drops its
  // renames row.
  s.paidAbout = XReader::About{"success", {"12", "alice", {1, {}}}};
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).profile->renames);
  s.paidAbout = std::nullopt;

  // The display name is the title when there is one, otherwise the handle with its @ sign. With
  // the last field true the card leaves out its lower part.
  s.publicProfile = PublicX::Profile{"12", "alice", "<b>x</b>", 12345, {}, true};
  card = *ScannerPanels::publicPanelContent(s, en).profile;
  EXPECT_EQ(card.title, "<b>x</b>");
  EXPECT_EQ(card.followers, "12,345");
  EXPECT_FALSE(card.lower);

  s.publicProfile = PublicX::Profile{"12", "alice"};
  // A record without posts is still a record and shows a count of 0; with no record, as above, the
  // counts are absent.
  s.observations = {{"12", XObservation{}}};
  EXPECT_EQ(ScannerPanels::publicPanelContent(s, en).profile->savedCounts, "ID · @ · Post IDs · 0");
  // An archive report is on show, and public posts do not replace one, so refreshing is switched
  // off.
  s.reports = {{XReport::addresses, XResult{}}};
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).profile->refreshEnabled);
  s.reports = {};

  // The tracked-posts check sits with an issue on the tokens tab while no posts are on show.
  s.publicIssue = "No matches";
  // One check takes at most five posts: 60 tracked IDs offer 5, and the three in the next record
  // offer 3.
  XObservation sixty;
  for (int i = 0; i < 60; ++i) sixty.postIDs << QString::number(100 + i);
  s.observations = {{"12", sixty}};
  auto issue = *ScannerPanels::publicPanelContent(s, en).issue;
  EXPECT_EQ(issue.trackedCheck, "Check · Post IDs · 5 → KOL");
  EXPECT_EQ(issue.text, "FxTwitter · No matches");
  s.observations = {{"12", XObservation{{}, {"11", "12", "13"}, {}}}};
  EXPECT_EQ(ScannerPanels::publicPanelContent(s, en).issue->trackedCheck, "Check · Post IDs · 3 → KOL");
  // The issue remains on this tab, only the offer to check tracked posts goes.
  s.selected = XReport::addresses;
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).issue->trackedCheck);

  // The post check names the first post read from the page, until a profile is on hand.
  s.publicProfile = std::nullopt;
  s.publishPosts({{"1790000000000000005", "gm", 1.7e9}, {"1790000000000000006", "gn", 1.7e9}});
  s.visiblePostCount = 2;
  EXPECT_EQ(ScannerPanels::publicPanelContent(s, en).postCheck->title, "FxTwitter · Check ID · #1790000000000000005");
  // A running lookup hides the offer to check a post, so a second one cannot be started from it.
  s.publicPending = true;
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).postCheck);
  EXPECT_FALSE(ScannerPanels::publicPanelContent(s, en).progress);  // posts are on show

  // The tuple has the order of fetchPublic's arguments: account ID, post ID, timeline flag. With
  // neither post nor profile it repeats the handle lookup; with a profile the flag asks for the
  // timeline by ID.
  s.publicPostID = std::nullopt;
  EXPECT_EQ(ScannerPanels::retryArguments(s),
            std::make_tuple(std::optional<QString>(), std::optional<QString>(), false));
  s.publicProfile = PublicX::Profile{"12", "alice"};
  EXPECT_EQ(ScannerPanels::retryArguments(s),
            std::make_tuple(std::optional<QString>(), std::optional<QString>(), true));
  // A remembered post ID wins over the timeline: only that post is asked for, and the flag is
  // false although a profile is on show.
  s.publicPostID = "1790000000000000005";
  EXPECT_EQ(ScannerPanels::refreshArguments(s),
            std::make_tuple(std::optional<QString>(), std::optional<QString>("1790000000000000005"), false));
}

TEST_F(Views, TrackedAccountsPastHandlesAndDeletedPosts) {
  const Date jan5 = dateFromSeconds(1767607200);  // 2026-01-05 10:00 UTC
  s.freeX = true;
  // A row needs an alias to show, so the record 55, which has none, is left out of the list.
  s.observations = {{"99", XObservation{{{"zed", jan5}}, {}, {}}},
                    {"1200", XObservation{{{"amy", jan5}}, {}, {}}},
                    {"55", XObservation{}}};
  auto list = ScannerPanels::trackedListContent(s);
  EXPECT_EQ(list.header, "Past handles · Local");
  EXPECT_EQ(list.rows, (QList<ScannerPanels::TrackedRow>{{"1200", "@amy", true}, {"99", "@zed", true}}));
  // A running lookup disables the rows. The list shows progress of its own only while no handle is
  // on show.
  s.publicPending = true;
  EXPECT_FALSE(ScannerPanels::trackedListContent(s).rows[0].enabled);
  EXPECT_FALSE(ScannerPanels::trackedListContent(s).progress);  // a handle is on show
  s.handle = QString();
  EXPECT_TRUE(ScannerPanels::trackedListContent(s).progress);
  s.handle = "alice";
  s.publicPending = false;

  // Past handles: the first alias is the current handle.
  s.publicProfile = PublicX::Profile{"12", "alice"};
  // The only alias is the handle in use, so there is no past one and the empty text appears.
  s.observations = {{"12", XObservation{{{"alice", jan5}}, {}, {}}}};
  auto names = ScannerPanels::publicNamesContent(s, en);
  EXPECT_EQ(names.empty, "Local · No archive data");
  EXPECT_EQ(names.hint, std::nullopt);
  // The first alias is skipped and the other two are listed in their stored order with the day
  // each was last seen.
  s.observations = {{"12", XObservation{{{"alice", jan5}, {"al", jan5}, {"a1", jan5}}, {}, {}}}};
  names = ScannerPanels::publicNamesContent(s, en);
  EXPECT_EQ(names.header, "Local · Last seen");
  EXPECT_EQ(names.rows, (QList<ScannerPanels::PastHandle>{{"@al", "Jan 5, 2026"}, {"@a1", "Jan 5, 2026"}}));
  // The summary spells the month out, while the rows above use the short form for the same day.
  s.publicAbout = PublicX::About{PublicX::Changes{0, "2026-01-05T10:00:00Z"}};
  names = ScannerPanels::publicNamesContent(s, en);
  EXPECT_EQ(names.summary, "FxTwitter · Renames · 0");
  EXPECT_EQ(names.summaryDate, "January 5, 2026");
  // With a paid answer for alice and no profile on show, neither FxTwitter's summary nor the hint
  // is given.
  s.paidAbout = XReader::About{"success", {"12", "alice", {1, {}}}};
  s.publicProfile = std::nullopt;
  names = ScannerPanels::publicNamesContent(s, en);
  EXPECT_FALSE(names.summary || names.hint);

  // Deleted posts.
  s.publicProfile = PublicX::Profile{"12", "alice"};
  // Seven posts are tracked, and the offer is again limited to five. None is known to be deleted,
  // so the empty text shows beside it.
  s.observations = {{"12", XObservation{{}, {"1", "2", "3", "4", "5", "6", "7"}, {}}}};
  auto deleted = ScannerPanels::publicDeletedContent(s);
  EXPECT_EQ(deleted.check, "Check · Post IDs · 5 → KOL");
  EXPECT_EQ(deleted.empty, "No archive data");
  EXPECT_EQ(deleted.notice, ::tr(QStringLiteral("Deletion notice")));
  // With nothing tracked there is nothing to check, but the deleted IDs are still listed, in
  // stored order and each with a # in front.
  s.observations = {{"12", XObservation{{}, {}, {"88", "77"}}}};
  deleted = ScannerPanels::publicDeletedContent(s);
  EXPECT_EQ(deleted.check, std::nullopt);
  EXPECT_EQ(deleted.deleted, (QStringList{"#88", "#77"}));
  EXPECT_EQ(deleted.empty, std::nullopt);
  // The note depends on what is missing: with a profile but no record it is about saving, with no
  // profile it is about a post link.
  s.observations = {};
  EXPECT_EQ(ScannerPanels::publicDeletedContent(s).note, "Save handle history on this computer");
  s.publicProfile = std::nullopt;
  EXPECT_EQ(ScannerPanels::publicDeletedContent(s).note, ::tr(QStringLiteral("Post link hint")));
}

// The page drawn offscreen: outside text stays literal, the key fields mask and keep their focus.
TEST(PublicViewsPage, OutsideTextIsPlainAndKeyFieldsAreSecret) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  s.freeX = true;
  s.handle = "alice";
  s.input = "@alice";
  // The name looks like markup on purpose. A QLabel left at its automatic format would draw it as
  // a bold x, and its text would still compare equal.
  s.publicProfile = PublicX::Profile{"12", "alice", "<b>x</b>", {}, {}, {}};
  ScannerView view(m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  view.resize(360, 700);
  view.show();
  QLabel* name = nullptr;
  for (QLabel* l : view.findChildren<QLabel*>())
    if (l->text() == "<b>x</b>") name = l;
  ASSERT_TRUE(name);
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  // The rule holds for each label on the page, since others may show outside text too.
  for (QLabel* l : view.findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();

  // The key prompt opens the key form; there the back button returns.
  QPushButton* prompt = nullptr;
  // No key is set, so the page offers the prompt. It is found by its accessible name, which has to
  // stay in step with this text.
  for (QPushButton* b : view.findChildren<QPushButton*>())
    if (b->accessibleName() == "Post IDs · X") prompt = b;
  ASSERT_TRUE(prompt);
  prompt->click();
  EXPECT_TRUE(s.setup.get());
  s.setup = false;

  s.setup = true;
  // Searches anew at each call and passes over hidden fields, so it returns null until the form is
  // visible, and the current field if the page was rebuilt.
  auto keyField = [&]() -> QLineEdit* {
    for (QLineEdit* f : view.findChildren<QLineEdit*>())
      if (f->isVisible() && f->placeholderText() == "GetXAPI API key") return f;
    return nullptr;
  };
  // The form need not be there at once after the state changes; this runs the event loop until it
  // is, for five seconds at most.
  QTRY_VERIFY_WITH_TIMEOUT(keyField(), 5000);
  QLineEdit* field = keyField();
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  // Asks input methods not to store what is typed, for instance in a prediction dictionary.
  EXPECT_TRUE(field->inputMethodHints() & Qt::ImhSensitiveData);
  // Keys are read left to right even when the interface language is not.
  EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
  // The application reports a focus widget only for the active window, so the view is activated
  // before the field takes the focus.
  view.activateWindow();
  field->setFocus();
  QTest::keyClicks(field, "ab");
  EXPECT_EQ(s.getSecret.get(), "ab");
  // The page is brought up to date in place after each keystroke: typing goes on in the same field.
  QTest::qWait(5);
  EXPECT_EQ(keyField(), field);
  EXPECT_EQ(QApplication::focusWidget(), field);
  QTest::keyClicks(field, "c");
  EXPECT_EQ(s.getSecret.get(), "abc");
  EXPECT_EQ(field->text(), "abc");
  // Setting a QLineEdit's text from code clears its undo history, so undo being available shows
  // that the page did not write the typed text back.
  EXPECT_TRUE(field->isUndoAvailable());
}

TEST(PublicViewsPage, ALongDisplayNameWrapsInsteadOfWideningThePage) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  s.freeX = true;
  s.handle = "alice";
  // Too long for one line in the 360 pixel view, so the label has to wrap or it would push the
  // page wider.
  const QString name = QStringLiteral("A very long display name that keeps on going and going well past the panel");
  s.publicProfile = PublicX::Profile{"12", "alice", name, {}, {}, {}};
  ScannerView view(m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  view.resize(360, 700);
  view.show();
  QLabel* title = nullptr;
  // Waits for the label and keeps it in the same step: the assignment's value is the condition,
  // which is false as long as the pointer is null.
  QTRY_VERIFY_WITH_TIMEOUT((title = [&]() -> QLabel* {
                             for (QLabel* l : view.findChildren<QLabel*>())
                               if (l->text() == name && l->isVisible()) return l;
                             return nullptr;
                           }()),
                           5000);
  // Handles the events still waiting, so that sizes are measured after the layout has settled.
  QTest::qWait(0);
  for (QWidget* w : view.findChildren<QWidget*>()) {
    // Hidden widgets may carry stale sizes. Widgets in a window of their own are not laid out in
    // the page and have no position in it to compare.
    if (!w->isVisible() || w->window() != &view) continue;
    const QRect inView(w->mapTo(&view, QPoint(0, 0)), w->size());
    // QRect's right edge is left plus width minus one, so a widget filling the 360 pixels ends at
    // 359. One wide widget is enough to fail, and its class and object name are printed.
    EXPECT_LE(inView.right(), view.width()) << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
  // The width check alone would also pass for a name cut off on one line; the height shows that it
  // really wrapped.
  EXPECT_GT(title->height(), title->fontMetrics().height());  // on more than one line
}

}  // namespace
