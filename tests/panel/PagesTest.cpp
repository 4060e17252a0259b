#include "PanelFixture.h"
#include "panel/Library.h"
#include "panel/Pages.h"
#include "panel/QuickStart.h"
#include "panel/WorkspacePage.h"
#include "platform/HttpClient.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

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
  library::rows()[6].action(m);
  EXPECT_EQ(m.page.get(), Page::tools);
  EXPECT_FALSE(m.fetching.get());
  EXPECT_EQ(p.opened.size(), shows);  // in place
}

TEST(Library, RobinhoodChainAlsoChecksTheChain) {
  TestHttpServer server;
  server.responder = [](const TestHttpRequest&) -> std::optional<TestHttpReply> { return TestHttpReply{503, {}, "down"}; };
  NetworkHttpClient client;
  PanelFixture p;
  p.f.store.set("chainEndpoint", server.url("/").toString());
  Model m(false, ModelParts{p.f.store, p.f.clock, p.f.app, testScanner(p.f.store, false),
                            idleMarket(), idleLookup(), std::make_shared<EventStore>(), DesktopServices{}, &client});
  library::rows()[7].action(m);
  EXPECT_EQ(m.page.get(), Page::tools);
  EXPECT_TRUE(m.fetching.get());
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
  EXPECT_TRUE(page->links[6]->shortcut().isEmpty());
  QAbstractButton* row = page->links[2];
  // Between the title and the chevron.
  PanelFixture::click(row, QPoint(row->width() - 40, row->height() / 2));
  EXPECT_EQ(p.opened, QList<Page>{Page::sets});
}

struct Workspace : ::testing::Test {
  PanelFixture p;
  GroupSet set;
  void SetUp() override {
    Model& m = p.model();
    set.title = "Morning <b>routine</b>";
    for (int i = 0; i < 12; ++i) set.paths << p.f.dir.filePath(QStringLiteral("App%1.desktop").arg(i));
    m.groups = QList<GroupSet>{set};
    m.page = Page::sets;
    m.selectedSet = set.id;
    p.show();
  }
  WorkspacePage* page() {
    return static_cast<SetsFrame*>(p.deck->pageView(Page::sets))->workspace;
  }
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

TEST_F(Workspace, RemoveReturnsToTheListAndBackClearsTheChoice) {
  page()->menu()->actions()[1]->trigger();
  EXPECT_TRUE(p.m->groups->isEmpty());
  EXPECT_EQ(p.m->selectedSet.get(), std::nullopt);
  EXPECT_EQ(p.m->removedSets->size(), 1);
  p.m->undoRemoveSet();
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
  EXPECT_FALSE(sets::canSave(m));
  m.chosen = QSet<QString>{"/zz/Old.desktop", "/aa/Gone.desktop", web.path};
  EXPECT_EQ(sets::editorPaths(m), (QStringList{mail.path, web.path, "/aa/Gone.desktop", "/zz/Old.desktop"}));
  m.draft = QString("   ");
  EXPECT_FALSE(sets::canSave(m));
  m.draft = QString("Work");
  EXPECT_TRUE(sets::canSave(m));
  EXPECT_EQ(sets::saveTitle(m), "Save workspace  ·  3");

  EXPECT_EQ(tools::chainStatus(m), "Mainnet  ·  4663");
  EXPECT_EQ(tools::chainButton(m), "Check");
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
  auto rows = [&] {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
      if (b->isCheckable() && b->isVisibleTo(&d) && (b->accessibleName() == mail.title || b->accessibleName() == web.title))
        out << b;
    return out;
  };
  ASSERT_EQ(rows().size(), 2);
  PanelFixture::click(rows()[0]);
  p.settle();
  EXPECT_EQ(m.chosen->size(), 1);
  // A screen reader's toggle action sends no click and counts all the same.
  QAbstractButton* second = nullptr;
  for (QAbstractButton* b : rows())
    if (!b->isChecked()) second = b;
  ASSERT_TRUE(second);
  QAccessible::queryAccessibleInterface(second)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  p.settle();
  EXPECT_EQ(m.chosen.get(), (QSet<QString>{mail.path, web.path}));
}

TEST(QuickStart, DemonstrationsAndLinks) {
  PanelFixture p;
  Model& m = p.model();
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
  EXPECT_EQ(p.links, (QList<QUrl>{d.guide.help, d.guide.help, d.guide.privacy, d.guide.terms}));
}

}  // namespace
