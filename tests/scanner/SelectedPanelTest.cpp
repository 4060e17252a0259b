// What the chosen report's panel shows over a real scanner with its fields set directly: the
// content case in its order, the archive results of each kind, the address groups; and, on an
// offscreen page, that new data keeps the reader's place and that a drawn group reads and works as
// its widgets did.
#include "ScannerDoubles.h"
#include "platform/Translation.h"
#include "scanner/AddressResultsView.h"
#include "scanner/KOLView.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"
#include "scanner/SelectedPanel.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace SelectedPanel;

// The result of make is dereferenced unchecked, so `address` must be one that make accepts for
// "base". The callers here pass 0x and forty digits. Apart from the key and the "T", the fields
// stay empty.
Promotion call(const char* address) {
  return Promotion{*AssetKey::make("base", QString::fromLatin1(address)), "T", {}, {}, {}, {}};
}

// "alice" scanned with a key and the search field naming her: ready for a request.
ScannerModel& scanned(ScannerRig& r) {
  // The reference points into the rig, so the rig has to outlive it. The handle is stored bare and
  // the input with an at sign, and the two still count as the same account. Tests that need a
  // scanner that is not ready change the input to "@bob" afterwards.
  ScannerModel& s = *r.s;
  s.key = QStringLiteral("k-123");
  s.handle = QStringLiteral("alice");
  s.input = QStringLiteral("@alice");
  return s;
}

TEST(SelectedPanel, TheFirstCaseThatHoldsIsShown) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> set;
    Content content;
  };
  // Most rows set several conditions at once, because what is tested is which one wins.
  // Neighbouring rows often differ by a single field, and that field is then the one that decides
  // the content.
  const Case cases[] = {
      {"an archive result comes before the public past handles",
       [](ScannerModel& s) {
         // The next row has the same freeX and the same selected report but no stored result, and
         // it gets publicNames. Here the stored result has to win over that form, and it needs no
         // key to do so.
         s.freeX = true;
         s.key = QString();
         s.selected = XReport::names;
         s.reports.modify([](auto& m) { m.insert(XReport::names, XResult{"alice"}); });
       },
       Content::results},
      {"public past handles without a result",
       [](ScannerModel& s) {
         // The key from scanned() is still set, so having a key does not hide the public form.
         s.freeX = true;
         s.selected = XReport::names;
       },
       Content::publicNames},
      {"a paid reader's profile alone does not give the public deleted posts",
       [](ScannerModel& s) {
         // The profile is there and the key is gone: the selected deleted posts still ask for a
         // key. A change that took the profile as a sign of public access would fail here.
         s.paidAbout = XReader::About{};
         s.key = QString();
         s.selected = XReport::deleted;
       },
       Content::keyCard},
      {"the public lookup with nothing found: the label and hint, not No matches",
       [](ScannerModel& s) {
         // The next row has the same count of zero but no freeX, and it gets noMatches. The public
         // lookup is what turns a read of no posts into the plain noData state.
         s.freeX = true;
         s.key = QString();
         s.visiblePostCount = 0;
       },
       Content::noData},
      {"a visible read of no posts", [](ScannerModel& s) { s.visiblePostCount = 0; }, Content::noMatches},
      {"waiting for the visible posts", [](ScannerModel& s) { s.visiblePending = true; }, Content::waiting},
      {"the key card only on the deleted posts",
       [](ScannerModel& s) {
         s.key = QString();
         s.selected = XReport::deleted;
       },
       Content::keyCard},
      {"no key card elsewhere",
       [](ScannerModel& s) {
         // Same empty key as the row above, with another report selected. The card belongs to the
         // selected report as much as to the missing key.
         s.key = QString();
         s.selected = XReport::names;
       },
       Content::none},
      {"no key card while the settings are open",
       [](ScannerModel& s) {
         // The two settings of the key card row plus an open setup: the setup alone takes the card
         // away.
         s.key = QString();
         s.setup = true;
         s.selected = XReport::deleted;
       },
       Content::none},
      {"graded calls", [](ScannerModel& s) { s.calls = {call("0x1111111111111111111111111111111111111111")}; },
       Content::kol},
      {"the styled batch button", [](ScannerModel&) {}, Content::batch},
      {"the example hides the public forms and the calls to action",
       [](ScannerModel& s) {
         // With a key and freeX, the names report gave publicNames above. The sample flag is the
         // one addition, and it leaves the panel without content.
         s.freeX = true;
         s.showingSample = true;
         s.selected = XReport::names;
       },
       Content::none},
      {"the example hides the waiting and hint states",
       [](ScannerModel& s) {
         s.showingSample = true;
         s.visiblePostCount = 0;
       },
       Content::none},
  };
  // Each row gets its own rig, so what one row sets cannot reach the next. The trace prints the
  // row's name with a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScannerRig r;
    ScannerModel& s = scanned(r);
    c.set(s);
    EXPECT_EQ(panel(s, "en").content, c.content);
  }
}

TEST(SelectedPanel, TheChecksFollowReadyAndTheExample) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  // The four prices differ so that a label shows which were used. The single check on tokens reads
  // 2, and the batch reads 1200 + 5 + 1 + 2 = 1,208.
  s.rates.modify([](ArchivePricing& p) {
    p.rates = {{XReport::names, 1200}, {XReport::deleted, 5}, {XReport::addresses, 1}, {XReport::tokens, 2}};
  });
  Panel p = panel(s, "en");
  EXPECT_EQ(p.title, "Token mentions");
  EXPECT_EQ(p.check, "Check · ≈ 2");
  EXPECT_TRUE(p.checkEnabled);
  EXPECT_EQ(p.batchButton, "Check · KOL + X · ≈ 1,208");
  EXPECT_TRUE(p.batchEnabled);
  EXPECT_FALSE(p.batch) << "no last row on the token report";
  // The account report is missing from the rates above, so its check shows a price of 0 and stays
  // visible. On this report the batch is offered as the last row, which the token report did not
  // have.
  s.selected = XReport::account;
  EXPECT_EQ(panel(s, "en").check, "Check · ≈ 0") << "no price for the report";
  EXPECT_EQ(panel(s, "en").batch, "Check · KOL + X · 4");

  // The field names another account: not ready.
  s.input = QStringLiteral("@bob");
  // The stored handle is still alice while the input says bob. The check keeps its label and is
  // merely disabled, but the last row's batch goes away altogether.
  p = panel(s, "en");
  EXPECT_TRUE(p.check);
  EXPECT_FALSE(p.checkEnabled);
  EXPECT_FALSE(p.batch);
  // Back on the token report the batch button is the content itself, so it stays in place and is
  // disabled, unlike the last row, which vanished.
  s.selected = XReport::tokens;
  p = panel(s, "en");
  EXPECT_EQ(p.content, Content::batch);
  EXPECT_FALSE(p.batchEnabled);
  // With a graded call the content turns to kol, and its batch button follows the rule of the last
  // row: absent while the input names another account, back with its price once the input is alice
  // again.
  s.calls = {call("0x1111111111111111111111111111111111111111")};
  p = panel(s, "en");
  EXPECT_EQ(p.content, Content::kol);
  EXPECT_FALSE(p.kolBatch);
  s.input = QStringLiteral("@alice");
  EXPECT_EQ(panel(s, "en").kolBatch, "Check · KOL + X · ≈ 1,208");

  // The input matches again at this point, so the sample flag is the reason that the check and
  // both batch buttons are gone.
  s.showingSample = true;
  p = panel(s, "en");
  EXPECT_FALSE(p.check);
  EXPECT_FALSE(p.kolBatch);
  s.selected = XReport::names;
  EXPECT_FALSE(panel(s, "en").batch);
}

TEST(SelectedPanel, TheLinesAboveTheContent) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  // The names report is pending while tokens is selected, so the busy line does not depend on the
  // report being looked at. The visible read has a waiting line of its own, and its count of 7
  // shows beside it.
  s.pending = {XReport::names};
  s.visiblePending = true;
  s.visiblePostCount = 7;
  s.publicItems = 12;
  // The issue is stored under the selected report. Its markup must come through as plain
  // characters, neither stripped nor escaped, since the test compares the whole string.
  s.issues = {{XReport::tokens, QStringLiteral("<b>HTTP 500</b>")}};
  Panel p = panel(s, "en");
  EXPECT_EQ(p.busy, "Checking… · ZirArad");
  EXPECT_EQ(p.visiblePending, "Checking…");
  EXPECT_EQ(p.visibleCount, "Visible posts · 7");
  EXPECT_EQ(p.postIDs, "FxTwitter · Post IDs · 12");
  EXPECT_EQ(p.issue, "<b>HTTP 500</b>");
  // A chosen feed source replaces the default name at the start of the line, and the count stays.
  s.feedSource = XReader::named(u"GetXAPI");
  EXPECT_EQ(panel(s, "en").postIDs, "GetXAPI · Post IDs · 12");
  // The 12 public items are still there. Selecting the past handles is enough to remove the line.
  s.selected = XReport::names;
  EXPECT_FALSE(panel(s, "en").postIDs);
}

TEST(SelectedPanel, TheTokenViewFromPostsListsNewestFirstAndTheFirstTickers) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  s.reports.modify([](auto& m) { m.insert(XReport::tokens, XResult{"alice"}); });
  // One undated post comes first in the input and 30 dated ones follow, oldest first, so the
  // expected order cannot come from leaving the list as it is. The letters run from $TA to $TZ and
  // start over at i = 26, which gives 26 different tickers for a list that holds 24.
  QList<XResult::Post> posts{{"undated", std::nullopt, QStringLiteral("gm")}};
  for (int i = 0; i < 30; ++i)
    posts.append(
        {QString::number(i), 1000.0 + i, QStringLiteral("$T%1 x").arg(QChar(u'A' + i % 26)) + QString::number(i)});
  s.pages = {{1, posts}};
  // The archive result for tokens exists and is empty. Until publicReport is set, the panel shows
  // that result although the posts are already in `pages`.
  EXPECT_EQ(panel(s, "en").content, Content::results) << "posts count only from the public or visible reads";
  s.publicReport = true;
  s.hits = {PostAddress{QStringLiteral("0xAb"), {}}};
  const Panel p = panel(s, "en");
  ASSERT_EQ(p.content, Content::posts);
  ASSERT_TRUE(p.posts);
  EXPECT_EQ(p.posts->top, PostsView::Top::tickers);
  // The header counts 31 posts, the undated one included, so the limit of 24 applies to the
  // tickers and not to the posts they come from.
  ASSERT_EQ(p.posts->tickers.size(), 24);
  QStringList sorted = p.posts->tickers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(p.posts->tickers, sorted);
  EXPECT_EQ(p.posts->header, "Post IDs · 31");
  EXPECT_EQ(p.posts->hitsButton, "0x · 1 →");
  // Post 29 has the latest time, 1029. A post without a date goes to the end and is not dropped.
  EXPECT_EQ(p.posts->posts.first().id, "29");
  EXPECT_EQ(p.posts->posts.last().id, "undated");
}

TEST(SelectedPanel, ResultsOfEachKind) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  s.reports.modify([](auto& m) {
    XResult names{"alice"};
    // Both entries are spellings of the handle on show. Once they are dropped nothing is left, and
    // the result reads as empty, just as if the archive had held no names.
    names.usernames = {{QStringLiteral("ALICE"), 5}, {QStringLiteral("Alice"), 6}};
    m.insert(XReport::names, names);
  });
  Results out = results(s, s.reports->value(XReport::names), XReport::names, "en");
  EXPECT_EQ(out.empty, "No archive data") << "the current handle in any case is dropped";
  EXPECT_TRUE(out.names.isEmpty());
  s.reports.modify([](auto& m) {
    XResult names{"alice"};
    // A missing name cannot be compared with the current handle, so its row stays, with a dash for
    // the name and another for the date. ALICE is dropped as before, which leaves one row.
    names.usernames = {{std::nullopt, std::nullopt}, {QStringLiteral("ALICE"), 5}};
    m.insert(XReport::names, names);
  });
  out = results(s, s.reports->value(XReport::names), XReport::names, "en");
  EXPECT_EQ(out.lastSeen, "Last seen") << "a past handle without its name is listed";
  ASSERT_EQ(out.names.size(), 1);
  EXPECT_EQ(out.names[0], (NameRow{QString::fromUtf8("@—"), QString::fromUtf8("—")}));

  // A further page is offered from 2 to 1000, both ends included. Page 1 is no next page, and 0,
  // 1001 or an absent number give no button. In the failure text -1 stands for the absent number.
  for (const auto& [next, button] : std::initializer_list<std::pair<std::optional<qint64>, bool>>{
           {std::nullopt, false}, {0, false}, {1, false}, {1001, false}, {2, true}, {1000, true}}) {
    XResult page{"alice"};
    page.nextPage = next;
    out = results(s, page, XReport::addresses, "en");
    EXPECT_EQ(out.page.has_value(), button) << next.value_or(-1);
    if (next == 1000) {
      EXPECT_EQ(out.page, (PageButton{QStringLiteral("ZirArad · 1000 →"), 1000, true}));
    }
  }
  XResult page{"alice"};
  page.nextPage = 2;
  // Two different outcomes: an input for another account keeps the page button and disables it,
  // while the sample takes the button away.
  s.input = QStringLiteral("@bob");
  EXPECT_FALSE(results(s, page, XReport::addresses, "en").page->enabled);
  s.showingSample = true;
  EXPECT_FALSE(results(s, page, XReport::addresses, "en").page);
  // The sample flag is cleared so that the deleted posts and the profile below are built as for a
  // real account. The input stays at "@bob", which those checks do not depend on.
  s.showingSample = false;

  XResult deleted{"alice"};
  // The first post has nothing but its ID. The other two both start with RT and differ in the last
  // field, so the repost mark can be traced to that field. Their date is 0, a real date and not a
  // missing one.
  deleted.posts = {{"1", std::nullopt, std::nullopt, std::nullopt},
                   {"2", 0, QStringLiteral("RT @bob x"), true},
                   {"3", 0, QStringLiteral("RT @bob y"), false}};
  s.deletedHits = {PostAddress{QStringLiteral("0xAb"), {}}};
  out = results(s, deleted, XReport::deleted, "en");
  EXPECT_TRUE(out.deletedAddresses);
  ASSERT_EQ(out.deleted.size(), 3);
  EXPECT_EQ(out.deleted[0], (DeletedCard{QStringLiteral("— · #1"), QStringLiteral("Unavailable")}));
  EXPECT_TRUE(out.deleted[1].header.startsWith(QStringLiteral("↻  ")));
  EXPECT_FALSE(out.deleted[2].header.startsWith(QStringLiteral("↻"))) << "the raw flag, not the text";
  // An absent list means that the archive gave no posts, so the result carries the empty text in
  // place of cards.
  deleted.posts = std::nullopt;
  EXPECT_EQ(results(s, deleted, XReport::deleted, "en").empty, "No archive data");

  XResult account{"alice"};
  // An account result without any fields still gives a profile: the name falls back to the handle,
  // and the ID line is filled with dashes.
  out = results(s, account, XReport::account, "en");
  EXPECT_EQ(out.profile, (Profile{QStringLiteral("@alice"), std::nullopt, std::nullopt, QStringLiteral("ID — · —")}));
  account.displayName = QStringLiteral("<b>A</b>");
  account.followers = 12345;
  EXPECT_EQ(results(s, account, XReport::account, "en").profile->followers, "12,345");
  EXPECT_EQ(results(s, account, XReport::account, "en").profile->name, "<b>A</b>");
  // A count of zero is shown as "0". Testing the count for truth instead of for presence would
  // turn it into a missing value.
  account.followers = 0;
  EXPECT_EQ(results(s, account, XReport::account, "en").profile->followers, "0");
}

TEST(SelectedPanel, OneAddressGroupIsOpenAndANewPageClosesIt) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  // The first post is dated 400 days after the epoch and the second has no date, so a group has to
  // cope with both. The second group below has no posts at all and gets a dash and ×0.
  const XResult::Post a{"1", 86400.0 * 400, QStringLiteral("0xAa")}, b{"2", std::nullopt, QStringLiteral("0xAa")};
  const QList<PostAddress> groups{PostAddress{QStringLiteral("0xAA"), {a, b}}, PostAddress{QStringLiteral("0xBb"), {}}};
  // The flag in the second argument marks the posts as deleted. It changes nothing in a closed
  // group, but the posts of the open group carry it further down.
  AddressResults out = addressResults(groups, true, std::nullopt, "en");
  EXPECT_EQ(out.header, "Post addresses · EVM · 2");
  EXPECT_FALSE(out.empty);
  EXPECT_EQ(out.groups[1].date, "—");
  EXPECT_EQ(out.groups[1].count, "×0");
  EXPECT_EQ(out.groups[0].count, "×2");
  // The count says two while the list is empty: a closed group does not carry its posts, so
  // opening one means calling addressResults again with its id.
  EXPECT_TRUE(out.groups[0].posts.isEmpty());
  EXPECT_EQ(addressResults({}, false, std::nullopt, "en").empty, "No matches");

  // The group is written 0xAA and opened as 0xaa, so ids are matched in lower case. The state
  // holds one id, not a set.
  toggleAddress(s, QStringLiteral("0xaa"));
  out = addressResults(groups, true, s.expandedAddress.get(), "en");
  EXPECT_TRUE(out.groups[0].open);
  ASSERT_EQ(out.groups[0].posts.size(), 2);
  EXPECT_TRUE(out.groups[0].posts[0].deleted);
  // Toggling another id replaces the open one, so the first group closes without a call of its
  // own. Toggling the same id once more clears the state.
  toggleAddress(s, QStringLiteral("0xbb"));
  out = addressResults(groups, false, s.expandedAddress.get(), "en");
  EXPECT_FALSE(out.groups[0].open);
  EXPECT_TRUE(out.groups[1].open);
  toggleAddress(s, QStringLiteral("0xbb"));
  EXPECT_FALSE(s.expandedAddress.get());

  // A group is opened again first, because the toggles above left none open and the check after
  // accept would then pass without accept doing anything.
  toggleAddress(s, QStringLiteral("0xaa"));
  XResult next{"alice"};
  next.posts = QList<XResult::Post>{};
  s.accept(next, XReport::addresses, 2);
  EXPECT_FALSE(s.expandedAddress.get());
}

// An offscreen page showing many deleted posts, scrolled far down.
struct ScrolledPage {
  // Members are built in this order and destroyed in reverse: the scanner reference needs the rig,
  // the model needs both, and the view goes away before the model it was made with. Moving a line
  // here would break that.
  ScannerRig r;
  ScannerModel& s = scanned(r);
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  std::unique_ptr<ScannerView> view;

  // Times rise with the index, so the IDs and texts tell the posts apart. The tests replace the
  // whole result with a longer one instead of adding a post to it.
  static XResult deleted(int count) {
    XResult out{"alice"};
    out.posts = QList<XResult::Post>{};
    for (int i = 0; i < count; ++i)
      out.posts->append({QString::number(i), 1000.0 + i, QStringLiteral("post %1").arg(i)});
    return out;
  }
  // Layout requests climb one level per turn of the loop.
  static void settle() {
    // A fixed number of turns, with no wait for a condition. If the page gains more nested levels,
    // this count may have to grow, or tests would read positions before the layout has finished.
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
  }
  QScrollBar* bar() const { return view->scrollArea()->verticalScrollBar(); }
  ScannerWidgets::LazyColumn* column() const {
    // The page can hold several columns, so the one wanted is found by being visible and having
    // more than 100 rows built. A column that was remade with fewer rows gives null, which the
    // tests assert on.
    for (auto* c : view->findChildren<ScannerWidgets::LazyColumn*>())
      if (c->isVisibleTo(view.get()) && c->built() > 100) return c;
    return nullptr;
  }

  ScrolledPage() {
    s.selected = XReport::deleted;
    // The data is in place before the view is made, so the first layout already has the list.
    s.reports.modify([](auto& m) { m.insert(XReport::deleted, deleted(2000)); });
    view = std::make_unique<ScannerView>(*m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
    view->resize(360, 700);
    view->show();
    settle();
    // The call to more() does the work, and the body is empty on purpose. Each column grows until
    // it has 200 rows or more() returns false, which keeps a short column from looping for ever.
    for (auto* c : view->findChildren<ScannerWidgets::LazyColumn*>())
      while (c->built() < 200 && c->more()) {
      }
    // The scroll range grows with the layout and not with the rows alone. Without this pass,
    // maximum() would still be that of the shorter page, and setValue clamps to the range.
    settle();
    bar()->setValue(bar()->maximum() - 100);
  }
};

TEST(SelectedPanel, NewDataMidScrollKeepsTheRowsAndTheOffset) {
  ScrolledPage p;
  const int offset = p.bar()->value();
  // A precondition for the test: the place must be far enough down that a jump to the top or a
  // list rebuilt with few rows cannot leave the offset as it was.
  ASSERT_GT(offset, 10000);
  ASSERT_TRUE(p.column());

  // A status line changes: the panel keeps its list.
  p.s.status = QStringLiteral("Saved");
  ScrolledPage::settle();
  EXPECT_EQ(p.bar()->value(), offset);

  // A new page of deleted posts remakes the list: as many rows, the same place.
  p.s.reports.modify([](auto& m) { m.insert(XReport::deleted, ScrolledPage::deleted(2001)); });
  ScrolledPage::settle();
  ASSERT_TRUE(p.column());
  // The row count and the offset go together. If the new list started with a handful of rows, the
  // range would shrink and the scroll bar would clamp its value to the new maximum.
  EXPECT_GE(p.column()->built(), 200);
  EXPECT_EQ(p.bar()->value(), offset);
}

// The real page, offscreen, on the token report: `count` priced calls on Robinhood Chain.
struct CallsPage {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  std::unique_ptr<ScannerView> view;

  // The calls are numbered from 1 while the helpers below count from 0, so row(40) is the call
  // named T41. Each call has one source post and a quote that goes from 1 to 2.
  explicit CallsPage(int count) {
    QList<Promotion> calls;
    for (int n = 1; n <= count; ++n) {
      // The number is written in base 16 and padded with zeros to 40 digits: n = 10 gives 0x, 38
      // zeros and 0a. Every call therefore gets an address of full length and its own key.
      const QString address = QStringLiteral("0x%1").arg(n, 40, 16, QLatin1Char('0'));
      Promotion p{*AssetKey::make("robinhood", address), QStringLiteral("T%1").arg(n), {}, {}, {}, std::nullopt};
      p.sources.insert(QString::number(n), XResult::Post{QString::number(n), 1000.0 + n, QStringLiteral("gm"), false});
      CallQuote q;
      q.then = 1;
      q.now = 2;
      q.liquidity = 1000;
      p.quote = q;
      calls << p;
    }
    s.calls = calls;
    view = std::make_unique<ScannerView>(*m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
    view->resize(360, 600);
    view->show();
    ScrolledPage::settle();
  }
  QScrollArea* area() const { return view->scrollArea(); }
  // How far below the top of the area's viewport `w` stands.
  int fromTop(const QWidget* w) const { return w->mapTo(area()->viewport(), QPoint(0, 0)).y(); }
  QWidget* row(int n) const {
    // The row is found by its object name, which is built from the chain and the address. Null
    // means that the row has not been made yet, a state the test relies on.
    return view->findChild<QWidget*>(QStringLiteral("call:robinhood:") + s.calls->at(n).key.address());
  }
  // The open row shows the call's address.
  bool open(int n) const {
    // A row that was not made counts as closed. The label must be visible within the row, because
    // a closed row may keep its hidden labels.
    QWidget* w = row(n);
    if (!w) return false;
    for (QLabel* c : w->findChildren<QLabel*>())
      if (c->isVisibleTo(w) && c->text() == s.calls->at(n).key.address()) return true;
    return false;
  }
};

TEST(SelectedPanel, AnExpandedCallFarDownIsMadeOpenedAndScrolledToTheTop) {
  CallsPage p(64);
  ASSERT_EQ(panel(p.s, "en").content, Content::kol);
  ASSERT_FALSE(p.row(40)) << "rows are made as they scroll in";
  ASSERT_EQ(p.area()->verticalScrollBar()->value(), 0);

  // Setting the state is the only step taken: the page itself has to make the rows down to this
  // one, open it and scroll. The exact zero below fails if it scrolls before the layout is final.
  p.s.expandedToken = p.s.calls->at(40).key;
  ScrolledPage::settle();
  ASSERT_TRUE(p.row(40));
  EXPECT_TRUE(p.open(40));
  EXPECT_GT(p.area()->verticalScrollBar()->value(), 1000);
  EXPECT_EQ(p.fromTop(p.row(40)), 0);

  // Back at the top, a tap on a header further down opens that call and brings it up.
  p.area()->verticalScrollBar()->setValue(0);
  ScrolledPage::settle();
  // This row has to exist already from the first part of the test, since nothing has scrolled to
  // it. It is kept in a variable and measured again at the end, so the tap must not remake the
  // row.
  QWidget* target = p.row(46);
  ASSERT_TRUE(target);
  QAbstractButton* header = target->findChild<QAbstractButton*>();
  ASSERT_TRUE(header);
  // Opening this call closes row 40, and that changes the height of the page. The scroll position
  // has to be worked out after that change for the row to end at zero.
  header->click();
  ScrolledPage::settle();
  EXPECT_EQ(p.s.expandedToken.get(), p.s.calls->at(46).key);
  EXPECT_TRUE(p.open(46));
  EXPECT_FALSE(p.open(40)) << "one call is open at a time";
  EXPECT_EQ(p.fromTop(target), 0);
}

TEST(SelectedPanel, ALongPostWithoutSpacesKeepsThePanelsWidth) {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  const QString run = QString(2000, u'x');
  s.reports.modify([](auto& reports) { reports.insert(XReport::tokens, XResult{"alice"}); });
  // One post is a single run of 2000 letters, the other a short word and then a run of 500.
  // Wrapping at spaces alone would fit neither, and the second would still break after its first
  // word.
  s.pages = {{1, {{"1", 1000.0, run, false}, {"2", 2000.0, QStringLiteral("gm ") + run.left(500), false}}}};
  s.publicReport = true;
  ASSERT_EQ(panel(s, "en").content, Content::posts);
  ScannerView view(m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  view.resize(360, 600);
  view.show();
  ScrolledPage::settle();

  QWidget* viewport = view.scrollArea()->viewport();
  EXPECT_LE(view.scrollArea()->widget()->width(), viewport->width()) << "the page widened";
  EXPECT_EQ(view.scrollArea()->horizontalScrollBar()->maximum(), 0);
  int bodies = 0;
  for (QTextEdit* body : view.findChildren<QTextEdit*>()) {
    // The first 500 letters of the run occur in both posts, so this picks out the two bodies and
    // passes over any other text widget.
    if (!body->isVisibleTo(&view) || !body->toPlainText().contains(run.left(500))) continue;
    ++bodies;
    // Only the horizontal extent is tested: the rectangle is moved to y = 0 with a height of 1, so
    // a body below the visible part does not fail for its vertical place.
    const QRect place(body->mapTo(viewport, QPoint(0, 0)), body->size());
    EXPECT_TRUE(viewport->rect().contains(QRect(place.x(), 0, place.width(), 1))) << "a body reaches past the panel";
    EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0) << "the text scrolls sideways instead of wrapping";
    // Never cut: every line of the text is in the body's height.
    EXPECT_GE(body->height(), int(body->document()->size().height()));
    EXPECT_GT(body->height(), 8 * body->fontMetrics().lineSpacing()) << "the run was not wrapped inside itself";
  }
  // Without this count the loop would pass when it found no body at all.
  EXPECT_EQ(bodies, 2);
}

}  // namespace

namespace {

// The post-address report on the real page, offscreen: a group with a DEX link and one without.
struct GroupsPage {
  ScannerRig r;
  ScannerModel& s = scanned(r);
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  std::unique_ptr<ScannerView> view;
  const QString evm = QStringLiteral("0x00000000000000000000000000000000000000ab");
  const QString other = QStringLiteral("So1anaAddress11111111111111111111111111111");

  GroupsPage() {
    s.selected = XReport::addresses;
    // The two addresses differ in form, and the DEX link depends on that. Both posts have the same
    // time, so the summaries of the two groups read alike.
    s.hits = {PostAddress{evm, {{"1", 1.7e9, QStringLiteral("buy ") + evm, false}}},
              PostAddress{other, {{"2", 1.7e9, QStringLiteral("and ") + other, false}}}};
    s.reports.modify([](auto& reports) { reports.insert(XReport::addresses, XResult{"alice"}); });
    view = std::make_unique<ScannerView>(*m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
    view->resize(360, 700);
    view->show();
    ScrolledPage::settle();
  }
  QWidget* group(const QString& address) const {
    auto* list = view->findChild<AddressResultsView*>();
    // The id comes from PostAddress, so the lookup follows the same rule as the page. The result
    // is null while the list is not there.
    return list ? list->group((PostAddress{address, {}}.id())) : nullptr;
  }
  static QStringList names(QAccessibleInterface* a) {
    QStringList out;
    for (int i = 0; i < a->childCount(); ++i) out << a->child(i)->text(QAccessible::Name);
    return out;
  }
};

TEST(SelectedPanel, AClosedGroupIsDrawnYetReadAndWorkedAsItsWidgets) {
  GroupsPage p;
  QWidget* g = p.group(p.evm);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->findChildren<QWidget*>().isEmpty()) << "a closed group draws itself";
  // The expected texts come from the same function and the same locale that the page uses, so the
  // test does not depend on the date format of the machine it runs on.
  const AddressGroup shown = addressResults(p.s.hits.get(), false, std::nullopt, userLocale()).groups[0];
  const QString summary = shown.date + QStringLiteral(" · ") + shown.count;

  // A screen reader finds the card's address, its link and the summary as they were, each where
  // it is drawn, and the two buttons press.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g);
  ASSERT_TRUE(a);
  ASSERT_EQ(GroupsPage::names(a), (QStringList{p.evm, QStringLiteral("Robinhood · DEX →"), summary}));
  const QAccessible::Role roles[] = {QAccessible::StaticText, QAccessible::Button, QAccessible::Button};
  // Accessible rectangles are in screen coordinates, so the group's own rectangle is mapped to the
  // screen before the two are compared.
  const QRect place(g->mapToGlobal(QPoint(0, 0)), g->size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a->child(i)->role(), roles[i]) << i;
    EXPECT_TRUE(place.contains(a->child(i)->rect())) << i;
    // Asking for the child at the centre of each part must give back the same object, which also
    // shows that no other part covers that point.
    EXPECT_EQ(a->childAt(a->child(i)->rect().center().x(), a->child(i)->rect().center().y()), a->child(i)) << i;
  }
  EXPECT_EQ(GroupsPage::names(QAccessible::queryAccessibleInterface(p.group(p.other))), (QStringList{p.other, summary}))
      << "no DEX link for an address it cannot open";
  a->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(p.r.app.lookups, QStringList{p.evm});
  EXPECT_EQ(p.r.app.pages, QList<Page>{Page::dex});
  a->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(p.s.expandedAddress.get(), shown.id);

  // Open, the group holds its real widgets: the address to select and the posts.
  ScrolledPage::settle();
  // The group is looked up again after the state change, because the pointer from before may
  // belong to a widget that the page has replaced.
  g = p.group(p.evm);
  QLabel* address = nullptr;
  for (QLabel* l : g->findChildren<QLabel*>())
    if (l->isVisibleTo(g) && l->text() == p.evm && (l->textInteractionFlags() & Qt::TextSelectableByMouse)) address = l;
  EXPECT_TRUE(address);
  QTextEdit* post = g->findChild<QTextEdit*>();
  ASSERT_TRUE(post);
  EXPECT_TRUE(post->isVisibleTo(g));
  EXPECT_EQ(post->toPlainText(), QStringLiteral("buy ") + p.evm);

  // A click on a drawn summary opens that group, closing the other; one on the link opens the DEX.
  QWidget* second = p.group(p.other);
  ASSERT_TRUE(second->findChildren<QWidget*>().isEmpty());
  // Without a link the summary is child 1, not child 2 as in the first group. The click needs
  // widget coordinates, so the centre is mapped back from the screen.
  const QRect line = QAccessible::queryAccessibleInterface(second)->child(1)->rect();
  QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFromGlobal(line.center()));
  EXPECT_EQ(p.s.expandedAddress.get(), (PostAddress{p.other, {}}.id()));
}

TEST(SelectedPanel, TabIntoADrawnGroupReachesItsControlsInOrder) {
  GroupsPage p;
  const QString third = QStringLiteral("0x00000000000000000000000000000000000000cd");
  QList<PostAddress> hits = p.s.hits.get();
  hits.append(PostAddress{third, {{"3", 1.7e9, QStringLiteral("and ") + third, false}}});
  p.s.hits = hits;
  ScrolledPage::settle();
  p.view->activateWindow();
  // Keyboard focus follows the active window. Without this wait focusWidget() could be null and
  // the checks below would fail for a reason outside the page.
  ASSERT_TRUE(QTest::qWaitForWindowActive(p.view.get()));
  QWidget* g = p.group(p.evm);
  ASSERT_TRUE(g && g->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(g->focusPolicy() & Qt::TabFocus);
  const AddressGroup shown = addressResults(p.s.hits.get(), false, std::nullopt, userLocale()).groups[0];
  // The three groups have the same date and one post each, so this one text fits every summary.
  // That is why the checks below also ask which group holds the focus.
  const QString summary = shown.date + QStringLiteral(" · ") + shown.count;
  // Null when nothing has the focus or when it is on something other than a button, so the tests
  // assert on it before using it.
  auto focused = [] { return qobject_cast<QAbstractButton*>(QApplication::focusWidget()); };

  // Forward: the card's link first, then the summary, then on into the next group, which has no
  // link.
  g->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(focused());
  EXPECT_EQ(focused()->text(), QStringLiteral("Robinhood · DEX →"));
  EXPECT_TRUE(g->isAncestorOf(focused()));
  EXPECT_FALSE(g->focusPolicy() & Qt::TabFocus) << "the real controls take the Tab stops";
  QTest::keyClick(focused(), Qt::Key_Tab);
  ASSERT_TRUE(focused() && g->isAncestorOf(focused()));
  EXPECT_EQ(focused()->accessibleName(), summary);
  QAbstractButton* first = focused();
  QTest::keyClick(first, Qt::Key_Tab);
  ASSERT_TRUE(focused());
  EXPECT_TRUE(p.group(p.other)->isAncestorOf(focused()));
  EXPECT_EQ(focused()->accessibleName(), summary);
  QTest::keyClick(focused(), Qt::Key_Backtab);
  // The same object is expected, not just the same text, so the first group must keep its controls
  // after the focus has left it.
  EXPECT_EQ(focused(), first);

  // Space on the summary opens its group.
  QTest::keyClick(first, Qt::Key_Space);
  EXPECT_EQ(p.s.expandedAddress.get(), shown.id);

  // Backward into a drawn group: its summary, the last stop.
  QWidget* last = p.group(third);
  ASSERT_TRUE(last && last->findChildren<QWidget*>().isEmpty());
  last->setFocus(Qt::BacktabFocusReason);
  ASSERT_TRUE(focused() && last->isAncestorOf(focused()));
  EXPECT_EQ(focused()->accessibleName(), summary);
}

}  // namespace
