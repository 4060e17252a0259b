/*
 * Checks the chips and search field of the panel and its footer buttons. The functions in tabs and
 * footer act on the model alone, moving between pages and setting or clearing the search, the
 * unfolded app and the name being typed, so most tests need no window. The others show a deck and
 * check that keys and clicks reach the model and that the widgets follow after settle().
 */
#include "PanelFixture.h"
#include "panel/Footer.h"
#include "panel/Tabs.h"
#include "support/QtPrinters.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Runs the change that press() would animate at once.
auto direct = [](const std::function<void()>& change) { change(); };

// On the Switch page a chip is lit when its label equals the section. On Sets the section is
// ignored and Workspaces is lit, even with Recents still stored.
TEST(Tabs, ChipSelectionByPageAndSection) {
  EXPECT_TRUE(tabs::selected("All", Page::jump, "All"));
  EXPECT_TRUE(tabs::selected("Pinned", Page::jump, "Pinned"));
  EXPECT_FALSE(tabs::selected("All", Page::sets, "All"));  // on Sets only Workspaces
  EXPECT_TRUE(tabs::selected("Workspaces", Page::sets, "Recents"));
  EXPECT_FALSE(tabs::selected("Workspaces", Page::jump, "All"));
  EXPECT_EQ(tabs::chipPadding("en"), 11);
  EXPECT_EQ(tabs::chipPadding("en-GB"), 11);
  EXPECT_EQ(tabs::chipPadding("de"), 7);
  // Labels shrink together to fit, never below 73 %.
  EXPECT_EQ(tabs::chipScale({20, 40, 40, 60}, 11, 285), 1);
  // The labels add up to 240. Of the width of 260, 9 and the padding of 56 (four chips, 7 on both
  // sides) are taken, which leaves 195 / 240 = 0.8125.
  EXPECT_NEAR(tabs::chipScale({60, 60, 60, 60}, 7, 260), (260 - 9 - 56) / 240.0, 1e-9);
  // Here 285 - 9 - 56 = 220 for 800 of labels would give 0.275, so the lower limit applies.
  EXPECT_EQ(tabs::chipScale({200, 200, 200, 200}, 7, 285), 0.73);
}

TEST(Tabs, ChipPressClearsTheSearchThenShowsItsList) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::sets;
  m.selectedSet = QUuid::createUuid();
  m.query = "mail";
  m.usingKeys = true;
  m.expanded = "/x";
  // The checks sit inside the callback to prove the order: the search, key mode and chosen set are
  // cleared before the animated change runs. The page itself moves with change().
  tabs::press(m, "Recents", [&](const std::function<void()>& change) {
    // Everything before the animated part has happened already.
    EXPECT_TRUE(m.query->isEmpty());
    EXPECT_FALSE(m.usingKeys.get());
    EXPECT_EQ(m.selectedSet.get(), std::nullopt);
    change();
  });
  EXPECT_EQ(m.page.get(), Page::jump);
  EXPECT_EQ(m.section.get(), "Recents");
  EXPECT_EQ(m.expanded.get(), std::nullopt);
  tabs::press(m, "Workspaces", direct);
  EXPECT_EQ(m.page.get(), Page::sets);
  // Workspaces is no list filter, so the section falls back from Recents to All.
  EXPECT_EQ(m.section.get(), "All");
}

TEST(Tabs, TypingOnTheSetsPageShowsTheSwitchListUnlessANameIsTyped) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::sets;
  m.section = "Pinned";
  // A draft with a value means a set is being named. Leaving the page now would interrupt that, so
  // typing just turns key mode on.
  m.draft = QString("Wor");
  tabs::queryChanged(m, "a");
  EXPECT_EQ(m.page.get(), Page::sets);
  EXPECT_TRUE(m.usingKeys.get());
  // No draft at all differs from an empty one: an empty draft is a set just started, as the footer
  // test shows.
  m.draft = std::nullopt;
  tabs::queryChanged(m, "a");
  EXPECT_EQ(m.page.get(), Page::jump);
  EXPECT_EQ(m.section.get(), "All");
  tabs::queryChanged(m, "");
  EXPECT_FALSE(m.usingKeys.get());
}

TEST(Tabs, SearchFieldEditsTheQueryAndClearButtonEmptiesIt) {
  PanelFixture p;
  Deck& d = p.show();
  auto* tabsView = d.findChild<Tabs*>();
  QLineEdit* field = d.searchField();
  EXPECT_FALSE(tabsView->clearButton()->isVisibleTo(&d));
  QTest::keyClicks(field, "no");
  EXPECT_EQ(p.m->query.get(), "no");
  EXPECT_TRUE(p.m->usingKeys.get());
  // The model has the text at once, but the clear button appears with the queued redraw.
  p.settle();
  EXPECT_TRUE(tabsView->clearButton()->isVisibleTo(&d));
  PanelFixture::click(tabsView->clearButton());
  p.settle();
  EXPECT_EQ(p.m->query.get(), "");
  EXPECT_FALSE(p.m->usingKeys.get());  // through the change handler
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(tabsView->clearButton()->isVisibleTo(&d));

  // Return opens the entry under the keyboard cursor.
  p.m->apps = QList<Item>{p.app("Mail")};
  // No settle() lies between the new list and Return, so the key has to work from the model and
  // not from the rows last drawn.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(p.selected.size(), 1);

  // The chips are indexed as All, Recents, Pinned.
  PanelFixture::click(tabsView->chipButtons()[2]);
  EXPECT_EQ(p.m->section.get(), "Pinned");
  p.settle();
  EXPECT_TRUE(static_cast<QAbstractButton*>(tabsView->chipButtons()[2])->isChecked());
  EXPECT_FALSE(static_cast<QAbstractButton*>(tabsView->chipButtons()[0])->isChecked());

  // A screen reader's toggle action sends no click and chooses the chip all the same.
  QAccessible::queryAccessibleInterface(tabsView->chipButtons()[1])
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(p.m->section.get(), "Recents");
}

TEST(Footer, ButtonsByPageAndEdge) {
  PanelFixture p;
  Model& m = p.model();
  GroupSet set;
  set.title = "Work";
  // The set must be in the model, as selectedSet holds just its id.
  m.groups = QList<GroupSet>{set};
  struct Case {
    Page page;
    bool right, chosen, draft;
    bool open;
    const char* library;
    const char* trailing;
  };
  // "Open workspace" needs three things together: the Sets page, a chosen set and no draft; each
  // of the next three cases lacks one. The right edge swaps "New workspace" for "Tools", and the
  // library button reads "Back" on its own page.
  const Case cases[] = {
      {Page::jump, false, false, false, false, "Library", "New workspace"},
      {Page::library, false, false, false, false, "Back", "New workspace"},
      {Page::sets, false, true, false, true, "Library", "New workspace"},
      {Page::sets, false, true, true, false, "Library", "New workspace"},
      {Page::sets, false, false, false, false, "Library", "New workspace"},
      {Page::jump, false, true, false, false, "Library", "New workspace"},
      {Page::pulse, true, false, false, false, "Library", "Tools"},
  };
  for (const Case& c : cases) {
    m.page = c.page;
    m.right = c.right;
    m.selectedSet = c.chosen ? std::optional<QUuid>(set.id) : std::nullopt;
    m.draft = c.draft ? std::optional<QString>("x") : std::nullopt;
    const footer::Look look = footer::look(m);
    SCOPED_TRACE(rawValue(c.page).toStdString());
    EXPECT_EQ(look.openWorkspace, c.open);
    EXPECT_EQ(look.library, c.library);
    EXPECT_EQ(look.trailingLabel, c.trailing);
  }
  // Reads the state the last case left, the right edge, so this is the help text for Tools.
  EXPECT_EQ(footer::look(m).trailingHelp, "Focus, activity and network");
}

TEST(Footer, ActionsReturnToTheEdgesHomePage) {
  PanelFixture p;
  Model& m = p.model();
  m.page = Page::settings;
  // Called on the settings page itself, this closes it and goes home: to the Switch page, or to
  // Pulse at the right edge.
  footer::preferences(m);
  EXPECT_EQ(m.page.get(), Page::jump);
  m.right = true;
  m.page = Page::settings;
  footer::preferences(m);
  EXPECT_EQ(m.page.get(), Page::pulse);
  footer::trailing(m);
  EXPECT_EQ(m.page.get(), Page::tools);
  m.right = false;
  // From Tools, Library then Back ends on the Switch page.
  footer::library(m);
  EXPECT_EQ(m.page.get(), Page::library);
  footer::library(m);
  EXPECT_EQ(m.page.get(), Page::jump);

  m.query = "x";
  m.expanded = "/a";
  footer::trailing(m);
  EXPECT_EQ(m.page.get(), Page::sets);
  // An empty draft, not a missing one: the new set is open for naming.
  EXPECT_EQ(m.draft.get(), QString(""));
  m.chosen = QSet<QString>{"/a"};
  m.draft = QString("Half typed");
  m.query = "y";
  // Pressed again during naming, the button clears the search and the unfolded app but keeps the
  // typed name and the ticked apps, so no work is lost.
  footer::trailing(m);
  EXPECT_EQ(m.query.get(), "");
  EXPECT_EQ(m.expanded.get(), std::nullopt);
  EXPECT_EQ(m.draft.get(), QString("Half typed"));  // no second set started
  EXPECT_EQ(m.chosen.get(), QSet<QString>{"/a"});
}

TEST(Footer, OpenWorkspaceShowsOnlyForTheChosenSet) {
  PanelFixture p;
  Model& m = p.model();
  GroupSet set;
  set.title = "Work";
  set.paths = {p.f.entry("Mail")};
  m.groups = QList<GroupSet>{set};
  m.page = Page::sets;
  m.selectedSet = set.id;
  Deck& d = p.show();
  auto* bar = d.findChild<Footer*>();
  EXPECT_TRUE(bar->openWorkspace->isVisibleTo(&d));
  PanelFixture::click(bar->openWorkspace);
  // Opening a workspace also closes the panel, and exactly once.
  EXPECT_EQ(p.dismissed, 1);
  EXPECT_EQ(p.f.workspace.opened, set.paths);
}

}  // namespace

// The lightest pixel a widget draws: typed text on the dark panel must be light.
static int lightest(QWidget* w) {
  // Renders the widget offscreen, then takes the highest grey value, from 0 for black to 255 for
  // white. One light pixel is enough to raise it.
  const QImage picture = w->grab().toImage();
  int most = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) most = std::max(most, qGray(picture.pixel(x, y)));
  return most;
}

TEST(Tabs, TypedTextAndPlaceholdersReadLightOnThePanel) {
  PanelFixture p;
  Deck& d = p.show();
  QLineEdit* search = d.searchField();
  // The palette can be right while the drawing is not, so the pixels are measured as well.
  // Placeholders may be dimmer, hence 140 for them and 200 for typed text.
  EXPECT_GT(qGray(search->palette().color(QPalette::Text).rgb()), 200);
  EXPECT_GT(lightest(search), 140) << "placeholder";
  QTest::keyClicks(search, "mmmm");
  p.settle();
  EXPECT_GT(lightest(search), 200) << "typed text";

  p.m->query = QString();
  p.m->page = Page::sets;
  p.m->start();
  p.settle();
  QLineEdit* name = nullptr;
  // The deck holds more than one line edit, so the name field is picked by its accessible name.
  for (QLineEdit* field : d.findChildren<QLineEdit*>())
    if (field->accessibleName() == "Set name") name = field;
  ASSERT_TRUE(name && name->isVisible());
  EXPECT_GT(lightest(name), 140) << "placeholder";
  QTest::keyClicks(name, "mmmm");
  p.settle();
  EXPECT_GT(lightest(name), 200) << "typed name";
}
