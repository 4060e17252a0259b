/*
 * Builds the real widgets over a model with a ready history, then clicks, scrolls and reads them
 * as a user would. ViewRig supplies the model and a recording app, so a click that opens a token
 * is seen in accepted and pages. The views follow the model through the event loop and remake
 * their children when it changes. After a change a test therefore lets events run and looks
 * widgets up again, as old pointers may be dead.
 */
#include "FakeArchiveAccess.h"
#include "ScannerDoubles.h"
#include "model/Model.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/TabStops.h"
#include "ui/Controls.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kAddress = QStringLiteral("0x00000000000000000000000000000000000000ab");

SavedXHistory sample(int mentions = 3) {
  SavedXHistory h;
  // The markup in this text is there to show whether a label would render it. The ticker and the
  // address are the material for the symbols and the address list.
  h.posts = {{"11", 1'699'963'200, QStringLiteral("<a href=\"https://x.test\">x</a> $ABC ") + kAddress},
             {"12", 1'699'963'200, {}}};
  h.deleted = {{"21", 1'699'963'200, QStringLiteral("gone")}};
  h.names = {{"alice_old", 1'690'000'000}, {"alice2", std::nullopt}};
  for (int i = 0; i < mentions; ++i)
    h.mentions.append({QStringLiteral("abc%1").arg(i), "robinhood", std::nullopt, kAddress, "11", 1'699'963'200});
  // Collected from the posts, so it has to come after them. Only the first post contains an
  // address, which gives the count of 1 in the addresses heading.
  h.hits = PostAddress::collect(h.posts);
  h.symbols = {"$ABC"};
  h.profile = XResult{"alice", {}, {}, {}, {}, QStringLiteral("Alice <i>A</i>")};
  h.counts = {{"posts", 2}, {"deleted-posts", 1}, {"username-history", 2}, {"mentioned-tokens", mentions}};
  h.checked = {{"posts", 1'699'963'200}};
  return h;
}

struct ViewRig : ScannerRig {
  ViewRig() {
    // The model shares the scanner s with the rig, so later writes to r.s reach the views. Tests
    // declare the rig before their views, and locals are destroyed in reverse, so the model
    // outlives them.
    m = std::make_unique<Model>(true, ModelParts{store, clock, app, s, idleMarket(), idleLookup()});
    s->archiveAccess = FakeArchiveAccess::make(clock.now() + std::chrono::hours(1));
    s->robinActive = true;
    s->handle = QStringLiteral("alice");
    s->edgeHistory = sample();
    s->edgeSpent = 3615;
  }
  std::unique_ptr<Model> m;
};

// Searches all descendants, hidden ones included, with labels first and text bodies after them.
QStringList texts(QWidget& root) {
  QStringList out;
  for (QLabel* label : root.findChildren<QLabel*>()) out << label->text();
  for (QTextEdit* body : root.findChildren<QTextEdit*>()) out << body->toPlainText();
  return out;
}

TEST(SavedHistoryView, ThePickerWritesTheModelAndOutsideTextStaysPlain) {
  ViewRig r;
  r.s->selected = XReport::addresses;
  SavedHistoryView view(SavedHistoryView::Piece::panel, *r.m, *r.s);
  view.resize(360, 900);
  view.show();
  QList<QToolButton*> segments = view.findChildren<QToolButton*>();
  ASSERT_EQ(segments.size(), 2);
  EXPECT_TRUE(segments[0]->isChecked());
  QTest::mouseClick(segments[1], Qt::LeftButton);
  EXPECT_FALSE(r.s->edgePosts.get());
  // The click has changed the model already; this turn of the event loop lets the view catch up
  // before its text is read.
  QTest::qWait(1);
  EXPECT_TRUE(texts(view).contains(QStringLiteral("Post addresses · EVM · 1")));
  r.s->selected = XReport::names;
  r.s->selected = XReport::addresses;
  QTest::qWait(1);
  segments = view.findChildren<QToolButton*>();
  ASSERT_EQ(segments.size(), 2);
  EXPECT_TRUE(segments[1]->isChecked());  // the choice outlives the change of tab

  QTest::mouseClick(segments[0], Qt::LeftButton);
  QTest::qWait(1);
  const QStringList shown = texts(view);
  EXPECT_TRUE(shown.contains(QStringLiteral("<a href=\"https://x.test\">x</a> $ABC ") + kAddress));
  // QLabel guesses the format by default and would draw text such as "<i>A</i>" as rich text, so
  // each label has to be set to plain text.
  for (QLabel* label : view.findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text();
}

// Credits and dates are the user's own formats, in the panel and in the preview.
TEST(SavedHistoryView, CreditsAndDatesAreWrittenAsTheUserWritesThem) {
  ScopedLocale german("de_DE.UTF-8");
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  ViewRig r;
  r.s->selected = XReport::addresses;
  SavedHistoryView panel(SavedHistoryView::Piece::panel, *r.m, *r.s);
  panel.resize(360, 900);
  panel.show();
  const QStringList shown = texts(panel);
  EXPECT_TRUE(shown.contains(QString::fromUtf8("Credits · 3.615"))) << shown.join(" | ");
  // The label goes on after the date, so only its start is compared and the time of day stays out
  // of the test.
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& t) { return t.startsWith("14.11.2023"); }))
      << shown.join(" | ");
  SavedHistoryView preview(SavedHistoryView::Piece::preview, *r.m, *r.s);
  preview.resize(360, 600);
  preview.show();
  EXPECT_TRUE(texts(preview).contains(QString::fromUtf8("14. Nov. 2023"))) << texts(preview).join(" | ");
}

TEST(SavedHistoryView, FiveThousandMentionsMakeOnlyTheirFirstRows) {
  ViewRig r;
  r.s->edgeHistory = sample(5000);
  r.s->edgeExpanded = QStringLiteral("tokens");
  SavedHistoryView view(SavedHistoryView::Piece::panel, *r.m, *r.s);
  view.resize(360, 900);
  view.show();
  QList<ScannerWidgets::LazyColumn*> columns = view.findChildren<ScannerWidgets::LazyColumn*>();
  ASSERT_EQ(columns.size(), 1);
  // The first frame waits for a few rows only; more are made while the column's end is in view,
  // not all 5,000.
  EXPECT_EQ(columns[0]->built(), ScannerWidgets::LazyColumn::first);
  QTRY_VERIFY_WITH_TIMEOUT(columns[0]->built() > ScannerWidgets::LazyColumn::first, 2000);
  QTest::qWait(50);
  // Growth has to stop once the column's end is out of view. The bound is loose, as the number of
  // rows made depends on their height.
  EXPECT_LT(columns[0]->built(), 1000);
  // Finds the first visible button inside the column without an accessible name and clicks only
  // that one. All mentions share one address, so it does not matter which row it belongs to.
  for (PlainButton* b : view.findChildren<PlainButton*>())
    if (b->accessibleName().isEmpty() && b->isVisible() && b->sizeHint().width() > 0 && columns[0]->isAncestorOf(b)) {
      QTest::mouseClick(b, Qt::LeftButton);
      break;
    }
  ASSERT_EQ(r.app.accepted.size(), 1);
  EXPECT_EQ(r.app.accepted[0].first, DEXInput::token(kAddress));
  EXPECT_EQ(r.app.pages, QList<Page>{Page::dex});
}

// Remade after any change of the scanner, a long history keeps the reader where they were.
TEST(SavedHistoryView, ALongHistoryMadeAnewKeepsTheReadersPlace) {
  ViewRig r;
  r.s->edgeHistory = sample(5000);
  r.s->edgeExpanded = QStringLiteral("tokens");
  ScannerView page(*r.m, ScannerView::Look{Qt::blue, Qt::gray, Qt::black, {}, {}, {}, {}, {}, {}});
  page.resize(360, 700);
  page.show();
  // Layout requests climb one level per turn of the loop.
  auto settle = [] {
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
  };
  settle();
  auto* history = page.findChild<SavedHistoryView*>();
  ASSERT_TRUE(history && history->isVisible());
  const QList<ScannerWidgets::LazyColumn*> columns = history->findChildren<ScannerWidgets::LazyColumn*>();
  ASSERT_EQ(columns.size(), 1);
  // Adds rows by hand until there are 200 or none are left, which makes the page tall enough to
  // scroll far down.
  while (columns[0]->built() < 200 && columns[0]->more()) {
  }
  settle();
  QScrollBar* bar = page.scrollArea()->verticalScrollBar();
  // A scroll bar clamps its value to its range, so position 4000 means something only if the page
  // is longer than that.
  ASSERT_GT(bar->maximum(), 4500);
  bar->setValue(4000);

  // The status has nothing to do with the history, but the change still remakes the view.
  r.s->status = QStringLiteral("Saved");
  settle();
  // The column is looked up again because the earlier one may be gone. The new one needs as many
  // rows as before: with only the first few the page would be shorter than 4000 and the bar would
  // be pulled back.
  EXPECT_GE(history->findChild<ScannerWidgets::LazyColumn*>()->built(), 200);
  EXPECT_EQ(bar->value(), 4000);
}

TEST(SavedHistoryView, ATickerInPostsOpensOnTheDEXPage) {
  ViewRig r;
  // Without mentions the panel shows the tickers found in posts, and the button for one is named
  // by its symbol. It opens by that symbol, as there is no address to use.
  r.s->edgeHistory = sample(0);
  SavedHistoryView view(SavedHistoryView::Piece::panel, *r.m, *r.s);
  view.resize(360, 900);
  view.show();
  PlainButton* ticker = nullptr;
  for (PlainButton* b : view.findChildren<PlainButton*>())
    if (b->accessibleName() == QStringLiteral("$ABC")) ticker = b;
  ASSERT_TRUE(ticker);
  QTest::mouseClick(ticker, Qt::LeftButton);
  ASSERT_EQ(r.app.accepted.size(), 1);
  EXPECT_EQ(r.app.accepted[0].first, DEXInput::token("$ABC"));
  EXPECT_EQ(r.app.pages, QList<Page>{Page::dex});
}

TEST(SavedHistoryView, EveryTabStopHasAName) {
  for (int mentions : {3, 0})  // with token mentions, and with only the tickers of the posts
    for (auto piece : {SavedHistoryView::Piece::panel, SavedHistoryView::Piece::preview}) {
      ViewRig r;
      r.s->edgeHistory = sample(mentions);
      SavedHistoryView view(piece, *r.m, *r.s);
      view.resize(360, 900);
      view.show();
      EXPECT_EQ(namelessControls(view), "") << mentions << " " << int(piece);
    }
}

TEST(SavedHistoryView, APickerSegmentChosenByKeyKeepsTheFocus) {
  ViewRig r;
  r.s->selected = XReport::addresses;
  SavedHistoryView view(SavedHistoryView::Piece::panel, *r.m, *r.s);
  view.resize(360, 900);
  view.show();
  view.activateWindow();
  // Keyboard focus is given only inside an active window, so the test cannot go on before this one
  // is.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QList<QToolButton*> segments = view.findChildren<QToolButton*>();
  ASSERT_EQ(segments.size(), 2);
  // Kept as text because choosing a segment remakes the picker. Afterwards the focused widget is
  // fetched anew and recognised by this name.
  const QString name = segments[1]->text();
  segments[1]->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(segments[1]->hasFocus());
  QTest::keyClick(segments[1], Qt::Key_Space);
  QTest::qWait(1);
  auto* now = qobject_cast<QToolButton*>(QApplication::focusWidget());
  ASSERT_TRUE(now);
  EXPECT_EQ(now->text(), name);
  EXPECT_TRUE(now->isChecked());
}

TEST(SavedHistoryView, RenderedAsTheUserSeesIt) {
  ViewRig r;
  r.s->edgeExpanded = QStringLiteral("tokens");
  // Both the count and the list are removed, so past handles are missing rather than stored and
  // empty.
  r.s->edgeHistory = [] {
    SavedXHistory h = sample();
    h.counts.remove("username-history");
    h.names.clear();
    return h;
  }();
  QWidget frame;
  QPalette dark = frame.palette();
  dark.setColor(QPalette::Window, QColor(0x11, 0x11, 0x13));
  frame.setPalette(dark);
  // Makes Qt paint the dark window colour behind the page, so the pictures have the intended
  // background.
  frame.setAutoFillBackground(true);
  // The frame is the parent and deletes the page, so no separate owner is needed.
  auto* page =
      new ScannerView(*r.m, ScannerView::Look{ember(), fade(), tile(), &Symbols::pixmap, {}, {}, {}, {}, {}}, &frame);
  page->move(0, 0);
  page->resize(384, 1000);
  frame.resize(384, 1000);
  frame.show();
  QTest::qWait(5);
  // Only the saving is checked; the picture is left in the temporary folder for a person to look
  // at, and each run writes over the last one.
  EXPECT_TRUE(frame.grab().save(QDir::temp().filePath(QStringLiteral("veltrax-saved-history.png"))));
  r.s->selected = XReport::addresses;
  r.s->edgePosts = false;
  QTest::qWait(5);
  EXPECT_TRUE(frame.grab().save(QDir::temp().filePath(QStringLiteral("veltrax-saved-addresses.png"))));
}

}  // namespace
