/*
 * Checks the library, sets, workspace, quick start, tools and settings pages, and the composing of
 * preview pictures. Free functions such as sets::canSave are called with a model alone, which pins
 * down texts and conditions without widgets. Other tests show the deck, click it, and look for the
 * effect in the model, the stub app or the fixture's records of opened pages, selections and
 * links. A model change reaches the page by way of settle, so that call comes before the widgets
 * are read again.
 */
#include "PanelFixture.h"
#include "panel/Library.h"
#include "panel/Pages.h"
#include "panel/Preview.h"
#include "panel/QuickStart.h"
#include "panel/WorkspacePage.h"
#include "platform/HttpClient.h"
#include "platform/Process.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/SoftButton.h"

#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests below pick rows by index, so the order checked here matters to them: 2 is Workspaces,
// 3 Recents, 4 Pinned, 6 the focus row and 7 the chain row.
TEST(Library, RowsInOrderAndWhereTheyLead) {
  QStringList titles;
  for (const library::Row& row : library::rows()) titles << row.title;
  EXPECT_EQ(titles, (QStringList{"DEX", "X Scanner", "Workspaces", "Recents", "Pinned", "Overview", "Focus & activity",
                                 "Robinhood Chain"}));

  PanelFixture p;
  Model& m = p.model();
  // The show leaves the filter at "All"; the row's filter wins because it is set afterwards.
  p.f.app.onOpenPage = [&](Page page) {
    m.page = page;
    m.section = "All";
  };
  library::rows()[3].action(m);
  EXPECT_EQ(m.page.get(), Page::jump);
  EXPECT_EQ(m.section.get(), "Recents");
  library::rows()[4].action(m);
  EXPECT_EQ(m.section.get(), "Pinned");
  library::rows()[0].action(m);
  EXPECT_EQ(p.opened.back(), Page::dex);
  const auto shows = p.opened.size();
  // This row sets the page in the model without asking the app to open one, and it starts no chain
  // check. The count of opened pages therefore stays as it was.
  library::rows()[6].action(m);
  EXPECT_EQ(m.page.get(), Page::tools);
  EXPECT_FALSE(m.fetching.get());
  EXPECT_EQ(p.opened.size(), shows);  // in place
}

// The row does two things: it opens the tools page and starts a request to the endpoint from the
// store. The local server answers 503, which must end the fetch and leave "Unavailable" instead of
// a block.
TEST(Library, RobinhoodChainAlsoChecksTheChain) {
  TestHttpServer server;
  server.responder = [](const TestHttpRequest&) -> std::optional<TestHttpReply> {
    return TestHttpReply{503, {}, "down"};
  };
  NetworkHttpClient client;
  PanelFixture p;
  p.f.store.set("chainEndpoint", server.url("/").toString());
  // Built by hand because it needs a real HTTP client, with the fixture lending the other parts.
  // As the last local declared it is destroyed first, while the store, client and server are still
  // alive.
  Model m(false, ModelParts{p.f.store, p.f.clock, p.f.app, testScanner(p.f.store, false), idleMarket(), idleLookup(),
                            std::make_shared<EventStore>(), DesktopServices{}, &client});
  library::rows()[7].action(m);
  EXPECT_EQ(m.page.get(), Page::tools);
  EXPECT_TRUE(m.fetching.get());
  // The request runs on after the action returns, so the block may be read only once fetching has
  // dropped.
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.fetching.get(); }));
  EXPECT_EQ(m.block.get(), QString("Unavailable"));
}

TEST(Library, PageDrawsTheRowsAndTheWholeRowClicks) {
  PanelFixture p;
  p.model().page = Page::library;
  Deck& d = p.show();
  auto* page = qobject_cast<Library*>(d.pageView(Page::library));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->links.size(), 8);
  EXPECT_EQ(page->links[2]->accessibleName(), "Workspaces");
  EXPECT_EQ(page->links[6]->accessibleName(), "Focus & activity");
  // Qt reads an ampersand in a button's text as the mark of a shortcut key. The one in this title
  // must stay an ordinary character.
  EXPECT_TRUE(page->links[6]->shortcut().isEmpty());
  QAbstractButton* row = page->links[2];
  // Between the title and the chevron.
  PanelFixture::click(row, QPoint(row->width() - 40, row->height() / 2));
  EXPECT_EQ(p.opened, QList<Page>{Page::sets});
}

// Shows the sets page with one set already chosen, which brings up its workspace. The set is kept
// as a member so that tests can compare against its id and paths.
struct Workspace : ::testing::Test {
  PanelFixture p;
  GroupSet set;
  void SetUp() override {
    Model& m = p.model();
    // The tags are there to show that a title is never read as rich text.
    set.title = "Morning <b>routine</b>";
    // The paths name desktop files that are not created, so the rows have only the file names to
    // go by.
    for (int i = 0; i < 12; ++i) set.paths << p.f.dir.filePath(QStringLiteral("App%1.desktop").arg(i));
    m.groups = QList<GroupSet>{set};
    m.page = Page::sets;
    m.selectedSet = set.id;
    p.show();
  }
  // The sets page is a frame that holds both the list and the workspace; this picks the latter.
  WorkspacePage* page() { return static_cast<SetsFrame*>(p.deck->pageView(Page::sets))->workspace; }
};

TEST_F(Workspace, ShowsTheSetAsStoredWithItsCountAndRows) {
  WorkspacePage* w = page();
  ASSERT_TRUE(w->isVisibleTo(p.deck.get()));
  EXPECT_EQ(w->name->text(), set.title);
  EXPECT_EQ(w->name->textFormat(), Qt::PlainText);
  EXPECT_EQ(w->count->text(), "· 12");
  EXPECT_EQ(w->headerCount->text(), "12");
  ASSERT_EQ(w->rows.size(), 12);
  EXPECT_EQ(w->rows[3]->accessibleName(), "App3");  // the file is gone; the row keeps its name
  // Clicks 4 pixels from the right edge, well away from the name, to show that the whole row
  // answers.
  PanelFixture::click(w->rows[3], QPoint(w->rows[3]->width() - 4, 10));
  ASSERT_EQ(p.selected.size(), 1);
  EXPECT_EQ(p.selected[0].path, set.paths[3]);

  ASSERT_EQ(w->menu()->actions().size(), 2);
  EXPECT_EQ(w->menu()->actions()[0]->text(), "Edit");
  w->menu()->actions()[0]->trigger();
  EXPECT_EQ(p.m->draft.get(), set.title);
  p.settle();
  // With a draft open the Sets page shows its editor.
  EXPECT_FALSE(w->isVisibleTo(p.deck.get()));
}

// Removing the shown set must also clear the choice, or the page would point to a set that is no
// longer in the list. The set goes to removedSets, from where undo can fetch it.
TEST_F(Workspace, RemoveReturnsToTheListAndBackClearsTheChoice) {
  page()->menu()->actions()[1]->trigger();
  EXPECT_TRUE(p.m->groups->isEmpty());
  EXPECT_EQ(p.m->selectedSet.get(), std::nullopt);
  EXPECT_EQ(p.m->removedSets->size(), 1);
  p.m->undoRemoveSet();
  // Chosen again so that the workspace, and with it the Back button, is on screen for the click.
  p.m->selectedSet = set.id;
  p.settle();
  PanelFixture::click(page()->back);
  EXPECT_EQ(p.m->selectedSet.get(), std::nullopt);
  EXPECT_EQ(workspace::countText(GroupSet{}), "· 0");
}

TEST_F(Workspace, BacksFocusRingKeepsOffItsText) {
  PlainButton* back = page()->back;
  const QRect text = PanelFixture::ink(*back);
  ASSERT_TRUE(text.isValid());
  // The ring is drawn 1 point inside the button and 1.5 points wide.
  EXPECT_GE(text.left(), 3);
  // right() is the last column inside the rectangle, so width - 4 leaves three free columns, as
  // many as on the left. The same holds for bottom().
  EXPECT_LE(text.right(), back->width() - 4);
  EXPECT_GE(text.top(), 3);
  EXPECT_LE(text.bottom(), back->height() - 4);
}

TEST(SetsPage, EditorRowsSaveConditionAndChainTexts) {
  PanelFixture p;
  Model& m = p.model();
  const Item mail = p.app("Mail"), web = p.app("Web");
  m.apps = QList<Item>{mail, web};
  m.start();
  // Right after start nothing is chosen and no name is typed, so there is nothing to save.
  EXPECT_FALSE(sets::canSave(m));
  m.chosen = QSet<QString>{"/zz/Old.desktop", "/aa/Gone.desktop", web.path};
  // The known apps come first, chosen or not. Chosen paths without an app follow in sorted order,
  // /aa before /zz, so that they can still be seen and unticked.
  EXPECT_EQ(sets::editorPaths(m), (QStringList{mail.path, web.path, "/aa/Gone.desktop", "/zz/Old.desktop"}));
  m.draft = QString("   ");
  // A name made of spaces counts as empty, even with apps chosen.
  EXPECT_FALSE(sets::canSave(m));
  m.draft = QString("Work");
  EXPECT_TRUE(sets::canSave(m));
  // Counts the chosen paths, 3 here, including the two whose apps are gone; Mail is listed but not
  // chosen.
  EXPECT_EQ(sets::saveTitle(m), "Save workspace  ·  3");

  EXPECT_EQ(tools::chainStatus(m), "Mainnet  ·  4663");
  EXPECT_EQ(tools::chainButton(m), "Check");
  // A known block changes both texts: the status shows it in place of the network, and the button
  // offers a refresh.
  m.block = QString("#16");
  EXPECT_EQ(tools::chainStatus(m), "Block  #16");
  EXPECT_EQ(tools::chainButton(m), "Refresh");
}

TEST(SetsPage, EditorRowsAnswerClicksAndScreenReaders) {
  PanelFixture p;
  Model& m = p.model();
  const Item mail = p.app("Mail"), web = p.app("Web");
  m.apps = QList<Item>{mail, web};
  Deck& d = p.show();
  m.page = Page::sets;
  m.start();
  p.settle();
  // Finds the rows afresh at each call, so that no button from before a settle is used again.
  // Checkable, visible and named after one of the two apps is what tells a row from the other
  // buttons.
  auto rows = [&] {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
      if (b->isCheckable() && b->isVisibleTo(&d) &&
          (b->accessibleName() == mail.title || b->accessibleName() == web.title))
        out << b;
    return out;
  };
  ASSERT_EQ(rows().size(), 2);
  PanelFixture::click(rows()[0]);
  p.settle();
  EXPECT_EQ(m.chosen->size(), 1);
  // A screen reader's toggle action sends no click and counts all the same.
  QAbstractButton* second = nullptr;
  // One row is ticked by now, so the unchecked one is the app still to be chosen, whichever came
  // first.
  for (QAbstractButton* b : rows())
    if (!b->isChecked()) second = b;
  ASSERT_TRUE(second);
  QAccessible::queryAccessibleInterface(second)->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  p.settle();
  EXPECT_EQ(m.chosen.get(), (QSet<QString>{mail.path, web.path}));
}

// Each click leads to another page, so the settings page is chosen again and settled before the
// next one.
TEST(QuickStart, DemonstrationsAndLinks) {
  PanelFixture p;
  Model& m = p.model();
  // Set beforehand so that the token tile has something to clear.
  m.fromScanner = true;
  m.page = Page::settings;
  Deck& d = p.show();
  d.guide = {QUrl("https://example.org/help"), QUrl("https://example.org/privacy"), QUrl("https://example.org/terms")};
  auto* start = d.pageView(Page::settings)->findChild<QuickStart*>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->intro->textFormat(), Qt::PlainText);
  EXPECT_TRUE(start->intro->wordWrap());
  EXPECT_EQ(start->help->accessibleName(), "Help");

  PanelFixture::click(start->tokenTile);
  EXPECT_EQ(p.f.app.demoLookups, 1);
  EXPECT_FALSE(m.fromScanner);  // the example token is the DEX page's own
  EXPECT_EQ(p.opened.back(), Page::dex);
  p.m->page = Page::settings;
  p.settle();
  PanelFixture::click(start->scannerTile);
  EXPECT_EQ(p.f.app.examples, 1);
  EXPECT_EQ(p.opened.back(), Page::scanner);
  p.m->page = Page::settings;
  p.settle();
  PanelFixture::click(start->open);
  EXPECT_EQ(p.opened.back(), Page::jump);

  p.m->page = Page::settings;
  p.settle();
  PanelFixture::click(start->help);
  for (QAbstractButton* link : start->links) PanelFixture::click(link);
  // The help address comes twice: once from the help button and once from the first of the three
  // links, which follow in the order help, privacy, terms.
  EXPECT_EQ(p.links, (QList<QUrl>{d.guide.help, d.guide.help, d.guide.privacy, d.guide.terms}));
}

// The app's icon says nothing a screen reader could read out: everything the page shows a
// screen reader has a name.
TEST(QuickStart, AScreenReaderMeetsNoUnnamedPicture) {
  PanelFixture p;
  p.model().page = Page::settings;
  Deck& d = p.show();
  auto* start = d.pageView(Page::settings)->findChild<QuickStart*>();
  ASSERT_NE(start, nullptr);
  QStringList nameless;
  // Walks the accessibility tree depth first and skips an invisible node with all below it. Only
  // leaves need a name, since a container is read through its children. It is a std::function
  // because a lambda cannot call itself by its own auto name.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (!node || node->state().invisible) return;
    if (node->childCount() == 0 && node->text(QAccessible::Name).trimmed().isEmpty()) {
      const QRect r = node->rect();
      // Class and size are collected so that a failure says which widget has no name.
      nameless
          << QStringLiteral("%1 %2x%3").arg(node->object()->metaObject()->className()).arg(r.width()).arg(r.height());
    }
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(start));
  EXPECT_EQ(nameless.join(QStringLiteral(", ")), QString());
}

// Sixty ticks share 1500 seconds, 25 each, and a tick stays lit until its share is used up: 1475 /
// 25 = 59, while 26 seconds still light 2. More than a full run lights no more than 60. Minutes do
// not roll over into hours, so 3725 seconds read 62:05.
TEST(ToolsPage, CountdownButtonAndTicks) {
  struct Case {
    qint64 seconds;
    const char* text;
    int lit;
  } cases[] = {{1500, "25:00", 60}, {1499, "24:59", 60}, {1475, "24:35", 59}, {26, "00:26", 2},
               {1, "00:01", 1},     {0, "00:00", 0},     {3725, "62:05", 60}};
  for (const Case& c : cases) {
    EXPECT_EQ(tools::countdown(c.seconds), c.text);
    int lit = 0;
    for (int i = 0; i < tools::ticks; ++i) lit += tools::tickLit(i, c.seconds);
    EXPECT_EQ(lit, c.lit) << c.seconds;
  }
  // Ticks 0 and 55, both multiples of five, are twice as tall as tick 4.
  EXPECT_EQ(tools::tickHeight(0), 22);
  EXPECT_EQ(tools::tickHeight(4), 11);
  EXPECT_EQ(tools::tickHeight(55), 22);

  ModelFixture f;
  Model& m = f.make();
  EXPECT_EQ(tools::mainButton(m), "Start");
  // runTimer starts or pauses depending on the state. The button reads "Start" at a full or a used
  // up run, "Resume" in between and "Pause" while running.
  m.runTimer();
  EXPECT_EQ(tools::mainButton(m), "Pause");
  m.runTimer();  // within the first second: ready again
  EXPECT_EQ(m.remaining.get(), 1500);
  EXPECT_EQ(tools::mainButton(m), "Start");
  m.remaining = 600;
  EXPECT_EQ(tools::mainButton(m), "Resume");
  m.remaining = 0;
  EXPECT_EQ(tools::mainButton(m), "Start");
  m.runTimer();
  tools::resetTimer(m);  // also while running
  EXPECT_FALSE(m.finish->has_value());
  // The full 1500 seconds are back although the timer was running when it was reset.
  EXPECT_EQ(m.seconds(), 1500);
}

TEST(ToolsPage, ActivityAreaAndRows) {
  ModelFixture f;
  Model& m = f.make();
  EXPECT_EQ(tools::activityHint(m),
            QString("Track active time by app until you quit. Turning this off clears the session."));
  m.tracking = true;
  EXPECT_EQ(tools::activityHint(m), QString("Switch to an app to start tracking."));
  // A hash has no order of its own, so the order of the rows below comes from sorting by time,
  // longest first: 3725, 60, 5. The names are the file names without their ending.
  m.activity = QHash<QString, qint64>{{"/a/Mail.desktop", 5}, {"/b/Web.desktop", 3725}, {"/c/Notes.desktop", 60}};
  EXPECT_EQ(tools::activityHint(m), std::nullopt);
  const QList<tools::ActivityRow> rows = tools::activityRows(m);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].name, "Web");
  EXPECT_EQ(rows[0].time, "62:05");
  EXPECT_EQ(rows[1].name, "Notes");
  EXPECT_EQ(rows[2].time, "00:05");
  // Turning tracking off drops the collected times, so after turning it on again the hint for an
  // empty session is back.
  m.tracking = false;
  m.tracking = true;
  EXPECT_EQ(tools::activityHint(m), QString("Switch to an app to start tracking."));
}

TEST(ToolsPage, ClicksReachTheModel) {
  PanelFixture p;
  Model& m = p.model(true);
  m.page = Page::tools;
  Deck& d = p.show(true);
  auto* page = qobject_cast<ToolsPage*>(d.pageView(Page::tools));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->countdown->line(), "25:00");
  EXPECT_EQ(page->run->text(), "Start");
  EXPECT_EQ(page->reset->accessibleName(), "Reset timer");
  PanelFixture::click(page->run);
  p.settle();
  EXPECT_EQ(page->run->text(), "Pause");
  p.f.clock.advance(Seconds(61));
  // The page counts down by the model's time, so moving the clock alone is not enough. 1500 - 61 =
  // 1439 seconds, which is 23:59.
  m.now = p.f.clock.now();
  p.settle();
  EXPECT_EQ(page->countdown->line(), "23:59");
  PanelFixture::click(page->reset);
  p.settle();
  EXPECT_EQ(page->countdown->line(), "25:00");
  PanelFixture::click(page->tracking);
  p.settle();
  EXPECT_TRUE(m.tracking.get());
  EXPECT_EQ(page->hint->text(), "Switch to an app to start tracking.");
  m.activity = QHash<QString, qint64>{{p.f.entry("Mail"), 75}};
  p.settle();
  ASSERT_EQ(page->activity.size(), 1);
  EXPECT_EQ(page->activity[0]->accessibleName(), "Mail · 01:15");
  // The hint gives way to the rows once there is activity to list.
  EXPECT_FALSE(page->hint->isVisible());
  EXPECT_EQ(page->check->text(), "Check");
}

TEST(SettingsPage, ConditionalItems) {
  ModelFixture f;
  Model& m = f.make();
  // The first five fields are the inputs, the last two the expected answers. Several rows differ
  // in one input: the second and third in trusted, the second and fourth in chosen, the fifth and
  // sixth in chosen again.
  struct Case {
    bool video, films, dex, chosen, trusted;
    bool access, scan;
  } cases[] = {
      {false, false, false, false, true, false, false},  // nothing on
      {false, false, true, false, true, false, true},    // DEX on hover, no window, trusted
      {false, false, true, false, false, false, false},  // the same without the permission
      {false, false, true, true, true, false, false},    // a window is chosen
      {true, false, true, false, true, false, true},     // video and DEX: the card waits for a window
      {true, false, true, true, true, true, true},      {false, true, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    m.hoverVideo = c.video;
    m.hoverFilms = c.films;
    m.hoverDEX = c.dex;
    f.app.chosenWindow = c.chosen;
    f.app.trusted = c.trusted;
    // The inputs are printed with a failure because the rows carry no names.
    EXPECT_EQ(settings::showsAccessHelp(m), c.access) << c.video << c.films << c.dex << c.chosen << c.trusted;
    EXPECT_EQ(settings::showsScanImages(m), c.scan) << c.video << c.films << c.dex << c.chosen << c.trusted;
  }
  // The button depends on the trust for window titles, a different permission from the one varied
  // in the table above.
  m.useAX = true;
  f.accessibility.windowTrust = false;
  EXPECT_TRUE(settings::showsAccessButton(m));
  f.accessibility.windowTrust = true;
  f.app.trusted = false;  // the window list needs no screen-reading access
  EXPECT_FALSE(settings::showsAccessButton(m));
  EXPECT_EQ(settings::tabsHelp(m), settings::tabsNote());
  m.tabError = true;
  EXPECT_EQ(settings::tabsHelp(m), "Start Chromium or Chrome with --remote-debugging-port to list its tabs.");
  EXPECT_EQ(settings::versionLine(), "Linux · 0.9");
}

// Turning image scanning on first checks the permission and asks for it only when it is missing.
// If the request is refused, the switch stays off and a notice says what to allow.
TEST(SettingsPage, ScreenRecordingCheck) {
  ModelFixture f;
  Model& m = f.make();
  m.hoverVideo = true;
  settings::setScanImages(m, true);  // permitted at once
  EXPECT_TRUE(m.hoverImages.get());
  EXPECT_EQ(f.app.captureRequests, 0);
  m.hoverImages = false;
  f.app.capturePermitted = false;
  settings::setScanImages(m, true);  // the request grants it
  EXPECT_TRUE(m.hoverImages.get());
  EXPECT_EQ(f.app.captureRequests, 1);
  m.hoverImages = false;
  f.app.captureGranted = false;
  settings::setScanImages(m, true);
  EXPECT_FALSE(m.hoverImages.get());
  EXPECT_EQ(m.notice.get(), "Allow Screen Recording for Veltrax");
  // Turning the option off needs no permission, so the number of checks must not grow from here
  // on.
  const int checks = f.app.captureChecks;
  settings::setScanImages(m, false);
  EXPECT_EQ(f.app.captureChecks, checks);
  // In this mode the option turns on without a check, even though the stub would still refuse. The
  // flag is global, so it is put back at once to keep later tests unaffected.
  process::testing = true;
  settings::setScanImages(m, true);
  process::testing = false;
  EXPECT_TRUE(m.hoverImages.get());
  EXPECT_EQ(f.app.captureChecks, checks);
}

TEST(SettingsPage, SwitchesAndButtonsReachTheModel) {
  PanelFixture p;
  Model& m = p.model(true);
  m.page = Page::settings;
  Deck& d = p.show(true);
  auto* page = qobject_cast<SettingsPage*>(d.pageView(Page::settings));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->toggle("Open at screen edges")->isChecked());
  EXPECT_FALSE(page->toggle("Music")->isChecked());
  // With no hover option on there is nothing to scan images for; the switch appears after the
  // click on "YouTube on hover" below.
  EXPECT_FALSE(page->scanImages->isVisibleTo(page));
  EXPECT_EQ(page->version->text(), "Linux · 0.9");
  PanelFixture::click(page->toggle("YouTube on hover"));
  p.settle();
  EXPECT_TRUE(m.hoverVideo.get());
  EXPECT_TRUE(page->scanImages->isVisibleTo(page));
  m.track = QString("Intro");
  PanelFixture::click(page->toggle("Music"));
  EXPECT_TRUE(m.music.get());
  // The second click turns music off, which must also empty the track set above.
  PanelFixture::click(page->toggle("Music"));
  EXPECT_FALSE(m.music.get());
  EXPECT_TRUE(m.track->isEmpty());
  p.f.accessibility.windowTrust = false;
  PanelFixture::click(page->toggle("Include window titles"));
  p.settle();
  EXPECT_TRUE(m.useAX.get());
  ASSERT_TRUE(page->accessButton->isVisibleTo(page));
  PanelFixture::click(page->accessButton);
  EXPECT_EQ(p.f.app.accessibilityRequests, 1);
  PanelFixture::click(page->quit);
  EXPECT_EQ(p.f.app.quits, 1);
  // The quick start sits under the version line.
  auto* start = page->findChild<QuickStart*>();
  ASSERT_NE(start, nullptr);
  // The two labels may have different parents, so both positions are mapped to the page before
  // they are compared.
  EXPECT_GT(start->mapTo(page, QPoint()).y(), page->version->mapTo(page, QPoint()).y());

  auto* hover = new QLabel("hover block");
  auto* access = new QLabel("access card");
  // The deck places both widgets inside the settings page. As descendants of the page they are
  // deleted by Qt along with it, so the test does not delete them.
  d.setPreferences(hover, access);
  p.settle();
  EXPECT_TRUE(page->isAncestorOf(hover));
  EXPECT_TRUE(page->isAncestorOf(access));
  EXPECT_TRUE(access->isVisibleTo(page));  // YouTube on hover with DEX on hover off
}

TEST(SetsPage, RowsEmptyStateUndoAndOpen) {
  // A row shows up to six icons, so the count starts with the seventh app as "+1".
  EXPECT_EQ(sets::moreApps(6), "");
  EXPECT_EQ(sets::moreApps(7), "+1");
  PanelFixture p;
  Model& m = p.model();
  const Item mail = p.app("Mail"), web = p.app("Web");
  m.apps = QList<Item>{mail, web};
  m.page = Page::sets;
  Deck& d = p.show();
  auto* page = static_cast<SetsFrame*>(d.pageView(Page::sets))->list;
  EXPECT_TRUE(page->chooseApps->isVisibleTo(page));
  PanelFixture::click(page->chooseApps);
  p.settle();
  // The click opens the editor with an empty name; a draft without a value means that no editor is
  // open.
  EXPECT_EQ(m.draft.get(), QString());
  m.draft = std::nullopt;
  m.groups = QList<GroupSet>{GroupSet{QUuid::createUuid(), "Work", {mail.path, web.path}},
                             GroupSet{QUuid::createUuid(), "Play", {web.path}}};
  p.settle();
  ASSERT_EQ(page->openButtons.size(), 2);
  EXPECT_FALSE(page->chooseApps->isVisibleTo(page));
  EXPECT_EQ(page->openButtons[0]->accessibleName(), "Open · Work");
  m.testOpen.reset();
  PanelFixture::click(page->openButtons[1]);
  EXPECT_EQ(p.dismissed, 1);
  m.removeSet(m.groups->at(0));
  p.settle();
  EXPECT_TRUE(page->undo->isVisible());
  EXPECT_EQ(page->undo->accessibleName(), "Undo Work");
  m.draft = QString("typing");
  // While a name is being typed the key is not taken: false leaves it to the text field, and the
  // removed set stays removed.
  EXPECT_FALSE(sets::undoByKey(m));  // the name field's own undo
  m.draft = std::nullopt;
  EXPECT_TRUE(sets::undoByKey(m));
  p.settle();
  ASSERT_EQ(m.groups->size(), 2);
  // The set returns to its old place at the front, not to the end of the list.
  EXPECT_EQ(m.groups->at(0).title, "Work");
  EXPECT_FALSE(page->undo->isVisible());
  // The set's menu: "Edit" opens the editor on it, "Remove set" removes it.
  auto* menu = page->menuButtons[1]->parentWidget()->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), "Remove set");
  menu->actions()[0]->trigger();
  EXPECT_EQ(m.draft.get(), QString("Play"));
  EXPECT_EQ(m.editing.get(), m.groups->at(1).id);
  m.draft = std::nullopt;
  p.settle();
  // Looked up again after the settle in place of reusing the earlier pointer, since the rows may
  // have been built anew.
  menu = page->menuButtons[1]->parentWidget()->findChild<QMenu*>();
  menu->actions()[1]->trigger();
  p.settle();
  EXPECT_EQ(m.groups->size(), 1);
  EXPECT_EQ(page->undo->accessibleName(), "Undo Play");
  PanelFixture::click(page->setRows[0]);
  // Outside its buttons, a click on the row chooses the set, which is what leads to its workspace.
  EXPECT_EQ(m.selectedSet.get(), m.groups->at(0).id);
}

// Six icons and "+N" are wider than the summary a row leaves beside "Open" and its menu: the
// icons close up so that the count shows whole.
TEST(SetsPage, ASetsCountAfterSixIconsShowsWhole) {
  // Six icons at the full pitch of 25 take 150, plus a gap of 3 and the count. With a count of 18
  // that is 171, so at a width of 166 the missing 5 are spread over five steps: 24 each. At 100
  // with a count of 32 the step is 25 - 85 / 5 = 8. The pitch never goes below 0, and a single
  // icon keeps 25.
  struct Case {
    double width;
    qsizetype icons;
    double more, pitch;
  } cases[] = {{300, 6, 18, 25}, {166, 6, 0, 25}, {166, 6, 18, 24}, {100, 6, 32, 8}, {166, 1, 18, 25}, {10, 6, 18, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(sets::iconPitch(c.width, c.icons, c.more), c.pitch) << c.width << " " << c.more;

  PanelFixture p;
  Model& m = p.model();
  QStringList paths;
  // Eighteen apps leave six icons and "+12".
  for (int i = 0; i < 18; ++i) paths << p.f.entry(QStringLiteral("App%1").arg(i));
  m.groups = QList<GroupSet>{GroupSet{QUuid::createUuid(), "Work", paths}};
  m.page = Page::sets;
  Deck& d = p.show();
  auto* page = static_cast<SetsFrame*>(d.pageView(Page::sets))->list;
  ASSERT_EQ(page->setRows.size(), 1);
  QWidget* summary = page->setRows[0];
  // Makes sure the row is too narrow for the full pitch; in a wider one the check below would pass
  // without any closing up.
  ASSERT_LT(summary->width(), 6 * 25 + 3 + 24) << "the row leaves less than icons and count need";
  // "+12" ends before the summary's edge: its last column holds no ink.
  const QImage shot = summary->grab().toImage();
  // Looks down the last pixel column at the height of the icons. The text is light on a dark
  // ground, so a bright pixel there would mean that the count is cut off.
  for (int y = 24; y < 49; ++y) ASSERT_LT(QColor(shot.pixel(shot.width() - 1, y)).lightness(), 60) << y;
}

TEST(SetsPage, DemoEmptyStateShowsFourAppsAndChoosesApps) {
  PanelFixture p;
  Model& m = p.model(true);
  m.load();  // the demo's apps
  m.page = Page::sets;
  Deck& d = p.show(true);
  auto* page = static_cast<SetsFrame*>(d.pageView(Page::sets))->list;
  ASSERT_GT(m.apps->size(), 4);
  // Each icon after the first adds 46 - 5 = 41, and the width stays at four icons although the
  // demo has more apps.
  EXPECT_EQ(page->emptyIcons->sizeHint(), QSize(46 + 3 * 41, 46));  // four, overlapping by 5 points
  PanelFixture::click(page->chooseApps);
  p.settle();
  EXPECT_TRUE(m.draft->has_value());
  EXPECT_EQ(page->appRows.size(), m.apps->size());
  // The editor lists each app, but saving waits for a name and a choice.
  EXPECT_FALSE(page->save->isEnabled());
}

TEST(Preview, CanvasPlacementAndGrain) {
  EXPECT_EQ(preview::canvas("WatchRight", true), QSize(840, 610));
  EXPECT_EQ(preview::canvas("WatchLeft", false), QSize(840, 610));
  EXPECT_EQ(preview::canvas("Pulse", true), QSize(608, 1100));
  EXPECT_EQ(preview::canvas("Pulse", false), QSize(500, 1100));
  // On the right side the snapshot ends at the canvas edge, hence 608 - 317; on the left side it
  // starts at 0.
  EXPECT_EQ(preview::place("Pulse", true, QSize(317, 614)), QPoint(608 - 317, 243));
  EXPECT_EQ(preview::place("Sets", false, QSize(317, 614)), QPoint(0, 197));
  // Not the table's "Pulse": centred.
  EXPECT_EQ(preview::place("pulse", true, QSize(317, 614)), QPoint(608 - 317, (1100 - 614 + 92) / 2 - 46));
  EXPECT_EQ(preview::place("WatchRight", true, QSize(400, 301)), QPoint(440, (610 - 301 + 92) / 2 - 46));

  QImage snapshot(100, 50, QImage::Format_ARGB32_Premultiplied);
  snapshot.fill(Qt::black);
  const QImage right = preview::compose(snapshot, "Switch", true);
  ASSERT_EQ(right.format(), QImage::Format_RGBA8888_Premultiplied);
  // The snapshot is flush with the right edge, its top 268 pixels down.
  EXPECT_EQ(right.pixelColor(607, 268), QColor(Qt::black));
  // The snapshot is 100 by 50, so it covers columns 508 to 607 and rows 268 to 317. This is its
  // far corner; the next two checks look one pixel outside it.
  EXPECT_EQ(right.pixelColor(508, 317), QColor(Qt::black));
  EXPECT_NE(right.pixelColor(507, 268), QColor(Qt::black));
  EXPECT_NE(right.pixelColor(607, 267), QColor(Qt::black));
  // Bytes in memory are red, green, blue, alpha; the backdrop is opaque. The pink side's top
  // left is the first stop (#CD296A) give or take the grain.
  const uchar* first = right.constScanLine(0);
  EXPECT_EQ(first[3], 255);
  EXPECT_NEAR(first[0], 0xCD, 8);
  EXPECT_NEAR(first[2], 0x6A, 8);
  // The left side's bottom-right lies past the last stop (#BD59ED).
  const QImage left = preview::compose(snapshot, "Other", false);
  const QColor corner = left.pixelColor(499, 1099);
  EXPECT_NEAR(corner.red(), 0xBD, 8);
  EXPECT_NEAR(corner.blue(), 0xED, 8);
  // The same grain for every name of one canvas size.
  QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  // The single transparent pixel leaves no mark, so this band shows only backdrop and grain, which
  // must not depend on the name.
  EXPECT_EQ(preview::compose(blank, "Switch", true).copy(0, 600, 608, 400),
            preview::compose(blank, "Expanded", true).copy(0, 600, 608, 400));
}

// Grabs, composes and writes the picture twice under the same file name, reading the bytes after
// each round. They must match exactly, so nothing random or taken from the real time may enter the
// picture.
TEST(Preview, DemoPulsePictureIsTheSameTwice) {
  PanelFixture p;
  Model& m = p.model(true);
  m.page = Page::pulse;
  Deck& d = p.show(true);
  QTemporaryDir dir;
  QByteArray files[2];
  for (QByteArray& bytes : files) {
    const QImage snapshot = d.grab().toImage();
    ASSERT_TRUE(renderPreview(snapshot, "Pulse", true, dir.path()));
    QFile file(dir.filePath("Pulse-desktop.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bytes = file.readAll();
  }
  EXPECT_EQ(files[0], files[1]);
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(files[0], "PNG"));
  EXPECT_EQ(picture.size(), QSize(608, 1100));
  // Keeps a copy to look at only when the variable is set; its value is the path to write to.
  if (qEnvironmentVariableIsSet("VELTRAX_PREVIEW_OUT")) picture.save(qEnvironmentVariable("VELTRAX_PREVIEW_OUT"));
}

}  // namespace
