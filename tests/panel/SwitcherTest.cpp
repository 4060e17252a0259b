/*
 * Checks the app switcher on two levels. The Rows tests call the switchrow and switcher functions
 * on a bare model and read back what a row would show, while the page tests send mouse events to a
 * shown deck. Both levels meet in the model: clicks, swipes and hover write to it, and the widgets
 * follow at the next queued redraw. So a test calls settle() between a change and a look at the
 * widgets, but may read model fields at once.
 */
#include "PanelFixture.h"
#include "support/QtPrinters.h"
#include "support/TabStops.h"
#include "ui/Controls.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using switchrow::look;

// A typed search wins over the filter: "zz" under Pinned gives "No matches", not the swipe hint.
TEST(SwitchList, EmptyTextsByFilterAndSearch) {
  EXPECT_EQ(switcher::emptyText("", "All"), "No recent apps yet.");
  EXPECT_EQ(switcher::emptyText("", "Recents"), "No recent apps yet.");
  EXPECT_EQ(switcher::emptyText("", "Pinned"), "Swipe an app to the right to pin it.");
  EXPECT_EQ(switcher::emptyText("zz", "Pinned"), "No matches");
}

// Needs no deck. Web sits at position 0 and Notes at 1, the positions the tests pass to look();
// the model belongs to p, so m is valid as long as the fixture.
struct Rows : ::testing::Test {
  PanelFixture p;
  Model* m = nullptr;
  Item web, notes;
  void SetUp() override {
    m = &p.model();
    web = p.app("Web");
    notes = p.app("Notes");
    m->apps = QList<Item>{web, notes};
  }
};

TEST_F(Rows, HighlightFollowsThePointerOrTheKeyboard) {
  m->hovered = notes.id;
  EXPECT_TRUE(look(*m, notes, 1, 0).highlighted);
  EXPECT_FALSE(look(*m, web, 0, 0).highlighted);
  // The pointer still rests on Notes here, so the keyboard cursor has to override a live hover,
  // not just fill in for a missing one.
  m->usingKeys = true;
  m->cursor = 0;
  EXPECT_FALSE(look(*m, notes, 1, 0).highlighted);
  EXPECT_TRUE(look(*m, web, 0, 0).highlighted);
}

TEST_F(Rows, PinAndExpandButtonsByPinHighlightAndWindows) {
  struct Case {
    bool pinned, highlighted;
    qint64 count;
    bool pin, expand, number;
    const char* symbol;
    qint64 color;
  };
  // An unpinned app shows the pin button when highlighted, a pinned one even without highlight,
  // until windows come in: pinned, highlighted and 3 windows leaves just the expand button. The
  // number needs both windows and the highlight.
  const Case cases[] = {
      {false, false, 0, false, false, false, "pin", 0x969696},
      {false, true, 0, true, false, false, "pin", 0x969696},
      {true, false, 0, true, false, false, "pin.fill", 0x525252},
      {true, true, 0, true, false, false, "pin.fill", 0x000000},
      {false, true, 3, true, true, true, "pin", 0x969696},
      {false, false, 3, false, true, false, "pin", 0x969696},
      {true, true, 3, false, true, true, "pin.fill", 0x000000},  // only the expand button
  };
  for (const Case& c : cases) {
    // Pins are stored by path but hover by id; mixing them up would make a case silently test an
    // unpinned or unhighlighted row.
    m->pins = c.pinned ? QStringList{web.path} : QStringList{};
    m->hovered = c.highlighted ? std::optional<QString>(web.id) : std::nullopt;
    const switchrow::Look l = look(*m, web, 0, c.count);
    SCOPED_TRACE(testing::Message() << c.pinned << c.highlighted << c.count);
    EXPECT_EQ(l.showPin, c.pin);
    EXPECT_EQ(l.showExpand, c.expand);
    EXPECT_EQ(l.showCount, c.number);
    EXPECT_EQ(l.pinSymbol, c.symbol);
    EXPECT_EQ(l.pinColor, c.color);
    EXPECT_EQ(l.pinLabel, c.pinned ? "Unpin" : "Pin");
  }
  // Tabs and windows carry neither button nor menu, and their count is always 0.
  const Item tab = PanelFixture::tab(web, 1, "docs");
  // Hovering the tab rules out a missing highlight as the reason for the missing buttons. The
  // count of 4 passed in comes back as 0.
  m->hovered = tab.id;
  const switchrow::Look t = look(*m, tab, 5, 4);
  EXPECT_FALSE(t.showPin || t.showExpand || t.menu);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.height, 37);
  EXPECT_EQ(t.badgeLetter, "D");
  // The same tab at another position takes that position's colour.
  EXPECT_EQ(t.badgeColor, 0x6742DF);
  // Positions 5 and 13 are eight apart and share a colour, so colours repeat down a long list.
  EXPECT_EQ(look(*m, tab, 13, 0).badgeColor, 0x6742DF);
  EXPECT_EQ(look(*m, tab, 0, 0).badgeColor, 0x25344B);
}

TEST_F(Rows, SwipeRule) {
  struct Case {
    bool app, pinned;
    QPointF translation;
    std::optional<double> offset;
  };
  // The offset follows the finger in the useful direction and stops at 72: 100 gives 72, and -100
  // on a pinned app gives -72. The useless direction gives 0, which is still a swipe; nullopt
  // means no swipe, as for {20, 20}, where sideways does not outweigh vertical, or for a row that
  // is no app.
  const Case cases[] = {
      {true, false, {100, 0}, 72},          {true, false, {30, 10}, 30},
      {true, false, {-30, 0}, 0},           {true, true, {30, 0}, 0},
      {true, true, {-100, 5}, -72},         {true, false, {20, 20}, std::nullopt},
      {true, false, {5, 40}, std::nullopt}, {false, false, {60, 0}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(switchrow::swipeOffset(c.app, c.pinned, c.translation), c.offset)
        << c.app << c.pinned << " " << c.translation.x() << "," << c.translation.y();
  EXPECT_FALSE(switchrow::swipeRecognised({11.9, 0}));
  EXPECT_TRUE(switchrow::swipeRecognised({12, 0}));

  // Released at exactly 43 points nothing changes; at 44 the app is pinned.
  for (auto [distance, pins] : {std::pair{43.0, false}, std::pair{44.0, true}}) {
    m->pins = QStringList{};
    switchrow::swipeMoved(*m, notes, {distance, 0});
    // The move alone changes no pin; it records the dragged row and its offset, which look() reads
    // back. The pin is decided in swipeEnded().
    EXPECT_EQ(m->dragID.get(), notes.id);
    const switchrow::Look l = look(*m, notes, 1, 0);
    EXPECT_EQ(l.offset, distance);
    EXPECT_EQ(l.backSymbol, "pin.fill");
    EXPECT_FALSE(l.backTrailing);
    EXPECT_DOUBLE_EQ(l.backOpacity, 1.0);
    switchrow::swipeEnded(*m, notes);
    EXPECT_EQ(m->pins->contains(notes.path), pins) << distance;
    EXPECT_EQ(m->dragID.get(), std::nullopt);
    EXPECT_EQ(m->slide.get(), 0);
  }
  // Pinned, the row uncovers "pin.slash" at the trailing edge and unpins leftwards.
  switchrow::swipeMoved(*m, notes, {-20, 0});
  // Relies on the loop's last pass, at 44, having left Notes pinned.
  const switchrow::Look l = look(*m, notes, 0, 0);
  EXPECT_EQ(l.backSymbol, "pin.slash");
  EXPECT_TRUE(l.backTrailing);
  // Half at 20 and full at 43 fits a fade of distance / 40, capped at 1.
  EXPECT_DOUBLE_EQ(l.backOpacity, 0.5);
  switchrow::swipeMoved(*m, notes, {-60, 0});
  switchrow::swipeEnded(*m, notes);
  EXPECT_FALSE(m->pins->contains(notes.path));
}

TEST_F(Rows, ChoosingExpandsAnAppWithWindowsOnlyWithoutSearch) {
  m->extra = QList<Item>{PanelFixture::tab(web, 1, "One"), PanelFixture::tab(web, 2, "Two")};
  m->usingKeys = true;
  // Takes the place of the animation and runs the change at once, so the model can be checked on
  // the next line.
  auto direct = [](const std::function<void()>& change) { change(); };
  switcher::choose(*m, notes, direct);  // no windows: opens
  EXPECT_EQ(p.selected.size(), 1);
  m->query = "we";
  switcher::choose(*m, web, direct);  // a search runs: opens
  EXPECT_EQ(p.selected.size(), 2);
  m->query = "";
  switcher::choose(*m, web, direct);
  EXPECT_EQ(m->expanded.get(), web.path);
  EXPECT_FALSE(m->usingKeys.get());
  EXPECT_EQ(p.selected.size(), 2);
  EXPECT_EQ(switcher::expandedApp(*m)->id, web.id);
  // The unfolded app is drawn as the header, so the strip leaves it out.
  EXPECT_EQ(switcher::stripApps(*m), QList<Item>{notes});
  // The app quit: no header, and the strip holds every app.
  m->apps = QList<Item>{notes};
  EXPECT_FALSE(switcher::expandedApp(*m));
  EXPECT_EQ(switcher::stripApps(*m), QList<Item>{notes});
}

// The model is filled before show(), whose settle() draws the rows, so tests can call rowAt()
// straight away. All three tabs belong to Web: clicking its row unfolds it, while Notes and Mail
// open directly.
struct SwitchPage : ::testing::Test {
  PanelFixture p;
  QList<Item> apps;
  void SetUp() override {
    Model& m = p.model();
    for (const char* name : {"Web", "Notes", "Mail"}) apps << p.app(name);
    m.apps = apps;
    m.extra = QList<Item>{PanelFixture::tab(apps[0], 1, "Docs"), PanelFixture::tab(apps[0], 2, "Mail & web"),
                          PanelFixture::tab(apps[0], 3, "News")};
    p.show();
  }
};

TEST_F(SwitchPage, EveryControlHasANameAlsoBeforeAnAppUnfolds) {
  // The helper returns the controls it finds without a name, so an empty string means none. It
  // runs again after unfolding, when header and strip have come into view.
  EXPECT_EQ(namelessControls(*p.switcher()), "");
  PanelFixture::click(p.switcher()->rowAt(0)->main);
  p.settle();
  EXPECT_EQ(namelessControls(*p.switcher()), "");
}

TEST_F(SwitchPage, ClickingARowSelectsItsEntry) {
  Switcher* s = p.switcher();
  ASSERT_EQ(s->visibleRows().size(), 3);
  PanelFixture::click(s->rowAt(1)->main);
  ASSERT_EQ(p.selected.size(), 1);
  EXPECT_EQ(p.selected[0].path, apps[1].path);
  // Right of the title is still the row.
  PanelFixture::click(s->rowAt(2)->main, QPoint(s->rowAt(2)->main->width() - 3, 18));
  EXPECT_EQ(p.selected.size(), 2);
}

TEST_F(SwitchPage, AppWithTabsExpandsUnderItsHeaderWithTheStrip) {
  Switcher* s = p.switcher();
  SwitchRow* web = s->rowAt(0);
  EXPECT_TRUE(web->expand->isVisibleTo(s));
  PanelFixture::click(web->main);
  p.settle();
  EXPECT_EQ(p.m->expanded.get(), apps[0].path);
  EXPECT_TRUE(s->header->isVisibleTo(s));
  // Three apps before and three tabs now: the count alone cannot tell the two lists apart, the
  // indent on the next line does.
  EXPECT_EQ(s->visibleRows().size(), 3);  // the header counts what is drawn
  EXPECT_TRUE(s->rowAt(0)->look().indented);
  // A title from outside names the row; its "&" makes no keyboard shortcut.
  auto* second = static_cast<QAbstractButton*>(s->rowAt(1)->main);
  EXPECT_EQ(second->accessibleName(), "Mail & web, example.org");
  // Qt makes a shortcut from a single "&" in a button's text, so an unescaped title would leave
  // one here.
  EXPECT_TRUE(second->shortcut().isEmpty());
  EXPECT_EQ(s->rowAt(0)->look().arrowOpacity, 1);
  EXPECT_EQ(s->rowAt(1)->look().arrowOpacity, 0);
  EXPECT_TRUE(s->strip->isVisibleTo(s));

  // A search that matches none of the windows.
  p.m->query = "zzz";
  p.settle();
  // The header stays although nothing matches, so the app can still be folded up again.
  EXPECT_TRUE(s->header->isVisibleTo(s));
  EXPECT_TRUE(s->empty->isVisibleTo(s));
  EXPECT_EQ(s->empty->text(), "No matches");

  PanelFixture::click(s->header);
  p.settle();
  EXPECT_EQ(p.m->expanded.get(), std::nullopt);
  EXPECT_FALSE(s->strip->isVisibleTo(s));
}

TEST_F(SwitchPage, SwipePastTheThresholdPinsAndSnapsBack) {
  Switcher* s = p.switcher();
  SwitchRow* row = s->rowAt(2);
  QList<QPoint> path;
  // Steps of 4 up to 60 pass first the 12 that starts a swipe and then the 44 that pins; y stays
  // at 1 to keep the drag sideways.
  for (int x = 4; x <= 60; x += 4) path << QPoint(x, 1);
  PanelFixture::drag(row->main, QPoint(20, 18), path);
  p.settle();
  EXPECT_TRUE(p.m->pins->contains(apps[2].path));
  EXPECT_EQ(p.m->apps->first().path, apps[2].path);  // pinned apps lead
  EXPECT_EQ(p.m->dragID.get(), std::nullopt);
  EXPECT_TRUE(p.selected.isEmpty());  // a swipe is no click

  // Short of the threshold the pin stays as it was; a vertical drag leaves the row alone.
  SwitchRow* second = s->rowAt(1);
  // The first drag is recognised at 30 but released short of 44. In the second, {2, 40} is mostly
  // vertical and gives no offset.
  PanelFixture::drag(second->main, QPoint(20, 18), {QPoint(8, 0), QPoint(30, 0)});
  PanelFixture::drag(second->main, QPoint(20, 18), {QPoint(0, 14), QPoint(2, 40)});
  p.settle();
  EXPECT_EQ(p.m->pins.get(), QStringList{apps[2].path});
}

TEST_F(SwitchPage, PointerHoverHighlightsAndContextMenuPins) {
  Switcher* s = p.switcher();
  SwitchRow* row = s->rowAt(1);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(row, &enter);
  p.settle();
  EXPECT_EQ(p.m->hovered.get(), apps[1].id);
  EXPECT_TRUE(row->look().highlighted);
  EXPECT_TRUE(row->pin->isVisibleTo(s));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(row, &leave);
  EXPECT_EQ(p.m->hovered.get(), std::nullopt);

  // The caller owns the menu that menu() returns, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(row->menu());
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Open app");
  EXPECT_EQ(menu->actions()[1]->text(), "Pin");
  menu->actions()[1]->trigger();
  EXPECT_TRUE(p.m->pins->contains(apps[1].path));
}

TEST(SwitchPageDemo, PointerNeverMovesTheHighlightInTestingMode) {
  PanelFixture p;
  // Made before show(), which would otherwise create a model with testing off.
  Model& m = p.model(true);
  m.load();
  p.show();
  SwitchRow* row = p.switcher()->rowAt(1);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(row, &enter);
  EXPECT_EQ(m.hovered.get(), std::nullopt);
}

TEST(SwitchPageLong, OnlyRowsInViewExistAndTheCursorScrollsJustEnough) {
  PanelFixture p;
  Model& m = p.model();
  QList<Item> many;
  for (int i = 0; i < 300; ++i) many << Item::application(QStringLiteral("/nowhere/app%1.desktop").arg(i), true);
  m.apps = many;
  p.show();
  Switcher* s = p.switcher();
  const qsizetype drawn = s->visibleRows().size();
  EXPECT_GT(drawn, 5);
  // With rows 36 high, about 614 / 36 = 17 fit the panel, so 20 or more would mean that rows out
  // of view are built too.
  EXPECT_LT(drawn, 20);
  m.usingKeys = true;
  m.cursor = 40;
  p.settle();
  const int view = s->scroller()->viewport()->height();
  // The bottom edge of row 40 lands exactly on the lower edge of the view. With a row top of 1440
  // and a view of 400, the bar would stand at 1440 + 36 - 400 = 1076.
  EXPECT_EQ(s->scroller()->verticalScrollBar()->value(), s->rowTop(40) + 36 - view);
  ASSERT_NE(s->rowAt(40), nullptr);
  EXPECT_TRUE(s->rowAt(40)->look().highlighted);
  // A new search starts at the top again.
  m.query = "app";
  p.settle();
  EXPECT_EQ(s->scroller()->verticalScrollBar()->value(), 0);
  EXPECT_LT(s->visibleRows().size(), 20);
}

}  // namespace
