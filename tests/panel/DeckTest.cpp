#include "PanelFixture.h"
#include "panel/Library.h"
#include "panel/MusicCard.h"
#include "panel/PageHeader.h"
#include "panel/Pages.h"
#include "platform/NotificationCenter.h"
#include "platform/Translation.h"
#include "support/QtPrinters.h"
#include "ui/Controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(Deck, TopSlotByPage) {
  using deck::TopSlot;
  const std::pair<Page, TopSlot> cases[] = {
      {Page::jump, TopSlot::tabs},      {Page::sets, TopSlot::tabs},      {Page::pulse, TopSlot::nothing},
      {Page::library, TopSlot::header}, {Page::tools, TopSlot::header},   {Page::settings, TopSlot::header},
      {Page::dex, TopSlot::header},     {Page::scanner, TopSlot::header},
  };
  for (auto [page, slot] : cases) EXPECT_EQ(deck::topSlot(page), slot) << rawValue(page).toStdString();
  EXPECT_TRUE(deck::headerMovesPanel(Page::dex));
  EXPECT_FALSE(deck::headerMovesPanel(Page::library));
  EXPECT_EQ(deck::footerSpacing(Page::pulse), 18);
  EXPECT_EQ(deck::footerSpacing(Page::jump), 14);
  EXPECT_EQ(deck::footerSpacing(Page::pulse, 13), 5);  // a notice takes the space first
  EXPECT_EQ(deck::footerSpacing(Page::jump, 26), 0);
}

TEST(Deck, EveryButtonOnShowHasANameForScreenReaders) {
  PanelFixture p;
  Model& m = p.model(true);
  m.load();
  Deck& d = p.show(true);
  for (Page page : {Page::jump, Page::sets, Page::library, Page::tools, Page::settings, Page::pulse}) {
    m.page = page;
    p.settle();
    for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(&d)) continue;
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
      ASSERT_TRUE(access);
      EXPECT_FALSE(access->text(QAccessible::Name).isEmpty())
          << rawValue(page).toStdString() << " " << button->metaObject()->className();
    }
  }
}

TEST(Deck, BackGoesHomeForTheEdgeOrShowsTheScannerAgain) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::library;
  deck::back(m);
  EXPECT_EQ(m.page.get(), Page::jump);
  m.right = true;
  m.page = Page::library;
  deck::back(m);
  EXPECT_EQ(m.page.get(), Page::pulse);
  EXPECT_TRUE(p.opened.empty());  // both in place

  m.page = Page::dex;
  m.fromScanner = true;
  deck::back(m);
  EXPECT_EQ(p.opened, QList<Page>{Page::scanner});
}

TEST(Deck, MovePanelTwiceEndsWhereItBegan) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::dex;
  m.dexLeft = false;
  m.right = true;
  // The app shell puts the page at the side `dexLeft` names.
  p.f.app.onOpenPage = [&](Page) { m.right = !m.dexLeft.get(); };
  deck::movePanel(m);
  EXPECT_TRUE(m.dexLeft.get());
  EXPECT_FALSE(m.right.get());
  deck::movePanel(m);
  EXPECT_FALSE(m.dexLeft.get());
  EXPECT_EQ(p.opened, (QList<Page>{Page::dex, Page::dex}));
}

TEST(Deck, SelectedSetNeedsAStoredIdAndNoDraft) {
  PanelFixture p;
  Model& m = p.model();
  GroupSet set;
  set.title = "Work";
  m.groups = QList<GroupSet>{set};
  EXPECT_FALSE(deck::showsWorkspace(m));
  m.selectedSet = QUuid::createUuid();  // gone
  EXPECT_FALSE(deck::showsWorkspace(m));
  m.selectedSet = set.id;
  EXPECT_TRUE(deck::showsWorkspace(m));
  m.draft = QString();  // a new set's editor is open
  EXPECT_FALSE(deck::showsWorkspace(m));
}

TEST(Deck, SearchFocusFollowsTheSwitchPage) {
  PanelFixture p;
  Deck& d = p.show();
  d.activateWindow();
  EXPECT_TRUE(d.searchField()->hasFocus());
  p.m->page = Page::sets;
  p.settle();
  EXPECT_FALSE(d.searchFocused());
  p.m->page = Page::jump;
  p.settle();
  EXPECT_TRUE(d.searchFocused());
  d.setSearch(false);
  // The app shell's request after it has shown the Switch page.
  NotificationCenter::defaultCenter().post("focusJump");
  EXPECT_TRUE(d.searchFocused());
  p.m->page = Page::library;
  p.settle();
  NotificationCenter::defaultCenter().post("focusJump");
  EXPECT_FALSE(d.searchFocused());
}

TEST(Deck, NoticeShowsVerbatimInTwoLinesAndClearsItself) {
  PanelFixture p;
  Deck& d = p.show();
  auto* notice = d.findChild<ClampedText*>();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isVisibleTo(&d));
  const QString text = "Couldn’t raise this window. <b>not bold</b> " + QString("word ").repeated(60);
  p.m->info(text);
  p.settle();
  EXPECT_TRUE(notice->isVisibleTo(&d));
  EXPECT_EQ(notice->text(), text);
  const QStringList lines = notice->lines(notice->width());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
  p.f.clock.advance(Seconds(3.5));
  p.settle();
  EXPECT_FALSE(notice->isVisibleTo(&d));
}

// The Pulse page fills its panel to the point: a one-line notice takes the space above the
// footer, not the music card's lower edge, and a screen reader reads it.
TEST(Deck, AOneLineNoticeLeavesThePulsePageWholeAndIsRead) {
  PanelFixture p;
  p.model(true).page = Page::pulse;
  Deck& d = p.show(true);
  d.resize(317, 573 + 92);  // the Pulse page's panel while nothing plays
  p.settle();
  p.m->info(::tr("Allow Music in Automation"));
  p.settle();
  auto* card = d.findChild<MusicCard*>();
  auto* area = d.pageView(Page::pulse)->findChild<QScrollArea*>();
  ASSERT_TRUE(card && area);
  const QRect shown(card->mapTo(area->viewport(), QPoint()), card->size());
  EXPECT_TRUE(area->viewport()->rect().contains(shown)) << shown.bottom() << " " << area->viewport()->height();
  QStringList read;
  for (ClampedText* text : d.findChildren<ClampedText*>())
    if (text->isVisibleTo(&d)) read << QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name);
  EXPECT_TRUE(read.contains("Music player not answering")) << read.join(" | ").toStdString();
}

TEST(Deck, HeaderOnTheDEXPageClosesUnderItsOwnName) {
  PanelFixture p;
  p.model().page = Page::dex;
  Deck& d = p.show();
  auto* header = d.findChild<PageHeader*>();
  ASSERT_TRUE(header->isVisibleTo(&d));
  EXPECT_TRUE(header->close->isVisibleTo(&d));
  EXPECT_EQ(header->close->accessibleName(), "Close");
  EXPECT_EQ(header->back->text(), "Back");
  PanelFixture::click(header->close);
  EXPECT_EQ(p.dismissed, 1);
  p.m->page = Page::library;
  p.settle();
  EXPECT_FALSE(header->close->isVisibleTo(&d));
  EXPECT_FALSE(header->move->isVisibleTo(&d));
}

TEST(Deck, HeaderButtonsKeepTheirRingOffTheTextAndTakeClicksBesideIt) {
  PanelFixture p;
  p.model().page = Page::dex;
  Deck& d = p.show();
  auto* header = d.findChild<PageHeader*>();
  for (PlainButton* button : {header->back, header->move}) {
    const QString name = button->text();
    // The text alone, without the focus ring.
    button->clearFocus();
    const QRect text = PanelFixture::ink(*button);
    ASSERT_TRUE(text.isValid()) << name.toStdString();
    // The ring is drawn 1 point inside the button and 1.5 points wide: clear of the text by 2.
    EXPECT_GE(text.left(), 3) << name.toStdString();
    EXPECT_LE(text.right(), button->width() - 4) << name.toStdString();
    EXPECT_GE(text.top(), 3) << name.toStdString();
    EXPECT_LE(text.bottom(), button->height() - 4) << name.toStdString();
    // A click 2 points below the text, or beside its ends, still presses it.
    const QPoint inHeader = button->mapTo(header, QPoint(0, 0));
    for (QPoint beside : {QPoint(text.center().x(), text.bottom() + 2), QPoint(text.left() - 2, text.center().y()),
                          QPoint(text.right() + 2, text.center().y())})
      EXPECT_EQ(header->childAt(inHeader + beside), button) << name.toStdString();
  }
}

TEST(Deck, OnAPageWithoutASearchFieldTheFocusRestsOnThePanelUnderThePagesName) {
  PanelFixture p;
  Model& m = p.model(true);
  Deck& d = p.show(true);
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  ASSERT_TRUE(d.searchFocused());
  auto focusName = [] {
    QWidget* focus = QApplication::focusWidget();
    return focus ? QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name) : QString("(none)");
  };
  // The DEX card's field waits for a click: the panel holds the focus meanwhile.
  const std::pair<Page, QString> cases[] = {
      {Page::dex, "DEX"}, {Page::library, "Library"}, {Page::scanner, "X Scanner"}, {Page::settings, "Settings"}};
  for (const auto& [page, name] : cases) {
    m.page = Page::jump;
    p.settle();
    ASSERT_TRUE(d.searchFocused());
    m.page = page;
    p.settle();
    EXPECT_EQ(QApplication::focusWidget(), &d) << name.toStdString();
    EXPECT_EQ(focusName(), name);
  }
}

// The names Tab stops at, once round from the first stop, and the same way back with Shift+Tab.
std::pair<QStringList, QStringList> tabRound(Deck& d, QWidget* first, int stops) {
  auto name = [](QWidget* w) {
    return w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) : "(none)";
  };
  std::pair<QStringList, QStringList> out;
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i <= stops; ++i) {
    out.first << name(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Tab);
  }
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i <= stops; ++i) {
    out.second.prepend(name(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Backtab);
  }
  return out;
}

TEST(Deck, TabGoesFromTheHeaderThroughThePageToTheFooter) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::dex;
  Deck& d = p.show();
  d.activateWindow();
  // A feature's page arrives after the footer was built, and rebuilds its controls later again.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addWidget(new QPushButton("Look up"));
  d.setPageView(Page::dex, page);
  p.settle();
  column->addWidget(new QPushButton("Scanner"));
  p.settle();
  auto* header = d.findChild<PageHeader*>();
  const QStringList round = {"Back",        "Move panel", "Close",         "Look up", "Scanner",
                             "Preferences", "Library",    "New workspace", "Back"};
  const auto [forth, back] = tabRound(d, header->back, 8);
  EXPECT_EQ(forth.join(" > ").toStdString(), round.join(" > ").toStdString());
  EXPECT_EQ(back.join(" > ").toStdString(), round.join(" > ").toStdString());

  // A page of the deck's own, made after the footer too.
  m.page = Page::library;
  p.settle();
  header->back->setFocus(Qt::TabFocusReason);
  QTest::keyClick(header->back, Qt::Key_Tab);
  EXPECT_TRUE(d.findChild<Library*>()->isAncestorOf(QApplication::focusWidget()));
}

// A feature's page is made when its page first shows, once; one given while its page is on
// screen replaces the least form at once.
TEST(Deck, MadePagesWaitForTheirPageToShow) {
  PanelFixture p;
  Model& m = p.model();
  Deck& d = p.show();
  QHash<QString, int> made;
  auto maker = [&made](const QString& name) {
    return [&made, name]() -> QWidget* {
      ++made[name];
      auto* w = new QLabel(name);
      w->setObjectName(name);
      return w;
    };
  };
  d.setPageMaker(Page::dex, maker("dex"));
  p.settle();
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(d.pageView(Page::dex), nullptr);

  const std::pair<Page, int> steps[] = {
      {Page::library, 0}, {Page::settings, 0}, {Page::dex, 1}, {Page::jump, 1}, {Page::dex, 1},
  };
  for (const auto& [page, times] : steps) {
    m.page = page;
    p.settle();
    EXPECT_EQ(made.value("dex"), times) << rawValue(page).toStdString();
  }
  ASSERT_NE(d.pageView(Page::dex), nullptr);
  EXPECT_EQ(d.pageView(Page::dex)->objectName(), "dex");
  EXPECT_TRUE(d.pageView(Page::dex)->isVisible());

  // On screen in its least form: the view is made now.
  m.page = Page::scanner;
  p.settle();
  ASSERT_TRUE(qobject_cast<PendingPage*>(d.pageView(Page::scanner)));
  d.setPageMaker(Page::scanner, maker("scanner"));
  p.settle();
  EXPECT_EQ(made.value("scanner"), 1);
  EXPECT_EQ(d.pageView(Page::scanner)->objectName(), "scanner");
  EXPECT_TRUE(d.pageView(Page::scanner)->isVisible());
}

TEST(Deck, AnimateAppliesAtOnceAndSkipsTheFadeWithLessMotion) {
  PanelFixture p;
  Deck& d = p.show();
  auto overlays = [&] { return d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(); };
  const auto before = overlays();
  p.f.workspace.setReduceMotion(true);
  d.animate([&] { p.m->section = "Pinned"; });
  EXPECT_EQ(p.m->section.get(), "Pinned");
  EXPECT_EQ(overlays(), before);
  p.f.workspace.setReduceMotion(false);
  d.animate([&] { p.m->section = "All"; });
  EXPECT_EQ(p.m->section.get(), "All");
  EXPECT_TRUE(QTest::qWaitFor([&] { return overlays() == before; }, 2000));
}

TEST(Deck, OutlineFollowsTheShiftAndTheEdge) {
  PanelFixture p;
  Deck& d = p.show();
  auto pixel = [&](QPoint at) {
    QImage image(d.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the window background a top-level widget gets in a test.
    d.render(&image, {}, {}, QWidget::DrawChildren);
    return qAlpha(image.pixel(at));
  };
  EXPECT_EQ(pixel({2, 300}), 255);  // the straight side at the left edge
  EXPECT_EQ(pixel({314, 20}), 0);   // above the convex corner: outside the outline
  p.m->shift = -100;
  p.settle();
  EXPECT_EQ(pixel({2, 300}), 255);
  EXPECT_EQ(pixel({250, 300}), 0);  // pushed past the frame and cut off
  // A shell that moves the window by the shift keeps the outline in place.
  d.followsShift = false;
  p.m->shift = -90;
  p.settle();
  EXPECT_EQ(pixel({250, 300}), 255);
  p.m->shift = 0;
  p.m->right = true;
  p.settle();
  EXPECT_EQ(pixel({314, 300}), 255);
  EXPECT_EQ(pixel({2, 20}), 0);
}

}  // namespace
