// The panel's keys: Escape's steps back, the Ctrl shortcuts and the Switch list's keys.
#include "app/LaunchFixture.h"
#include "dex/DEXFlow.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Feeds key codes to a launched controller and checks the page, model state and visibility they
// leave behind. Presses go straight to Controller::handle, so neither window events nor focus play
// a part, and the result tells whether the key was consumed or left for others. What a key does
// depends on the page and on state such as the query or a draft, so the tests show a page and set
// that state first. The last test uses a bare Panel instead, for the editing shortcuts that act on
// its focused field.
struct Keys : Launch {
  Keys() : Launch({"--background"}) {}
  bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return c->handle(key, modifiers); }
};

// Each press undoes one thing at a time: first the query, then the unfolded app, and only then is
// the panel hidden. The later parts check that a draft, the widget editing and a DEX page opened
// from the scanner each count as such a step.
TEST(PanelKeys, EscapeStepsBackThenHides) {
  Keys l;
  l.c->show(Page::jump);
  l.m().query = QStringLiteral("term");
  l.m().expanded = QStringLiteral("/a");
  EXPECT_TRUE(l.press(Qt::Key_Escape));
  EXPECT_EQ(l.m().query.get(), QString());  // the query goes first
  EXPECT_TRUE(l.visible());
  EXPECT_TRUE(l.press(Qt::Key_Escape));
  EXPECT_FALSE(l.m().expanded.get());
  EXPECT_TRUE(l.visible());
  // Shift makes no difference to the last step. The panel is gone at once because the fixture
  // reduces motion; with slides it would stay visible a little longer.
  EXPECT_TRUE(l.press(Qt::Key_Escape, Qt::ShiftModifier));
  EXPECT_FALSE(l.visible());

  l.c->show(Page::sets);
  l.m().draft = QStringLiteral("Work");
  l.press(Qt::Key_Escape);
  EXPECT_FALSE(l.m().draft.get());
  EXPECT_TRUE(l.visible());

  l.c->show(Page::pulse);
  l.m().editingWidgets = true;
  l.press(Qt::Key_Escape);
  EXPECT_FALSE(l.m().editingWidgets.get());
  EXPECT_TRUE(l.visible());

  // The DEX page the scanner opened goes back to the scanner.
  l.c->show(Page::scanner);
  l.c->show(Page::dex);
  // Showing the DEX page straight after the scanner sets this flag, and the step back below relies
  // on it.
  ASSERT_TRUE(l.m().fromScanner);
  l.press(Qt::Key_Escape);
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  EXPECT_TRUE(l.visible());
}

TEST(PanelKeys, CtrlShortcuts) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    Page page;
  };
  for (const Case& t :
       {Case{Qt::Key_S, Qt::ControlModifier, Page::scanner},
        Case{Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, Page::scanner},
        Case{Qt::Key_D, Qt::ControlModifier, Page::dex}, Case{Qt::Key_1, Qt::ControlModifier, Page::jump},
        Case{Qt::Key_2, Qt::ControlModifier, Page::sets}, Case{Qt::Key_3, Qt::ControlModifier, Page::pulse}}) {
    Keys l;
    // No row expects the library page, so a shortcut that did nothing would fail the page check.
    l.c->show(Page::library);
    EXPECT_TRUE(l.press(t.key, t.modifiers)) << rawValue(t.page);
    EXPECT_EQ(l.m().page.get(), t.page);
  }
  Keys l;
  // Pulse opens at the right edge, while Settings opened through show goes to the left, so the
  // edge tells a direct page change from a new show.
  l.c->show(Page::pulse);
  const QRect before = l.panel().geometry();
  EXPECT_TRUE(l.press(Qt::Key_Comma, Qt::ControlModifier));
  EXPECT_EQ(l.m().page.get(), Page::settings);
  EXPECT_TRUE(l.m().right.get());  // set directly: the panel keeps its edge
  // Only the right side is compared, because Settings is wider than Pulse and its left side has to
  // move.
  EXPECT_EQ(l.panel().geometry().right(), before.right());
  EXPECT_TRUE(l.press(Qt::Key_Q, Qt::ControlModifier));
  // Quitting goes through the callback that the fixture counts, so the test process lives on.
  EXPECT_EQ(l.quits, 1);
  EXPECT_FALSE(l.press(Qt::Key_V, Qt::ControlModifier));  // left to the panel's editing shortcuts
}

TEST(PanelKeys, CtrlZBringsTheLastRemovedSetBackOnTheSetsPage) {
  Keys l;
  Model& m = l.m();
  const GroupSet work{QUuid::createUuid(), "Work", {"/a/Mail.desktop"}};
  m.groups = QList<GroupSet>{work};
  // This removal is what Ctrl+Z takes back. It has to outlast the page changes and both refused
  // presses below.
  m.removeSet(work);
  l.c->show(Page::pulse);
  EXPECT_FALSE(l.press(Qt::Key_Z, Qt::ControlModifier));  // not the Sets page
  l.c->show(Page::sets);
  m.draft = QString("New");
  EXPECT_FALSE(l.press(Qt::Key_Z, Qt::ControlModifier));  // the name field's own undo
  m.draft = std::nullopt;
  EXPECT_TRUE(l.press(Qt::Key_Z, Qt::ControlModifier));
  EXPECT_EQ(m.groups.get(), QList<GroupSet>{work});
  EXPECT_FALSE(l.press(Qt::Key_Z, Qt::ControlModifier));  // nothing left to undo
}

TEST(PanelKeys, ListKeysOnlyOnTheSwitchPage) {
  for (Page page : {Page::jump, Page::dex}) {
    Keys l;
    l.c->show(page);
    // Both pages get the same query, which leaves the page as the only reason for a different
    // answer.
    l.m().query = QStringLiteral("term");
    const bool consumed = page == Page::jump;
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter})
      EXPECT_EQ(l.press(key), consumed) << rawValue(page) << " key " << key;
    // With a query the caret moves in the search field.
    EXPECT_FALSE(l.press(Qt::Key_Left));
    EXPECT_FALSE(l.press(Qt::Key_Right));
  }
  Keys l;
  l.c->show(Page::jump);
  EXPECT_FALSE(l.press(Qt::Key_Right));  // no app with windows under the cursor
  l.m().expanded = QStringLiteral("/a");
  // With no query there is no caret to move, so Left folds the unfolded app instead.
  EXPECT_TRUE(l.press(Qt::Key_Left));
  EXPECT_FALSE(l.m().expanded.get());
}

TEST(PanelKeys, TheFirstDownOnAFreshlyShownListLightsItsSecondRow) {
  // Shown again, the list lights no row and its cursor stands on the first, so that Down steps
  // on to the second, as Up steps to the last.
  Keys l;
  l.c->show(Page::jump);
  // Leftovers from keyboard use, which the next show has to clear.
  l.m().cursor = 2;
  l.m().usingKeys = true;
  l.c->hide();
  l.c->show(Page::jump);
  l.m().apps =
      QList<Item>{Item::application("/a/A", true), Item::application("/a/B", true), Item::application("/a/C", true)};
  EXPECT_EQ(l.m().cursor.get(), 0);
  EXPECT_FALSE(l.m().usingKeys.get());
  EXPECT_TRUE(l.press(Qt::Key_Down));
  EXPECT_EQ(l.m().cursor.get(), 1);
  EXPECT_TRUE(l.m().usingKeys.get());
  // Puts the freshly shown state back by hand: Up then wraps from row 0 to row 2, the last of
  // three.
  l.m().usingKeys = false;
  l.m().cursor = 0;
  EXPECT_TRUE(l.press(Qt::Key_Up));
  EXPECT_EQ(l.m().cursor.get(), 2);
}

TEST(PanelKeys, EveryKeyKeepsAnEdgePanel) {
  Keys l;
  l.c->show(Page::jump, {.atEdge = true});
  // Checked first, since otherwise the final check would also pass for a panel that never closes
  // by itself.
  ASSERT_TRUE(l.parts().edgeRule().closesByItself());
  l.press(Qt::Key_A);
  EXPECT_FALSE(l.parts().edgeRule().closesByItself());
}

TEST(PanelKeys, EditingShortcutsNeedCtrlAlone) {
  Panel panel;
  auto* content = new QWidget;
  auto* field = new QLineEdit(content);
  (new QVBoxLayout(content))->addWidget(field);
  panel.setContent(content);
  panel.show();
  field->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("0xabc"));
  EXPECT_FALSE(panel.performKeyEquivalent(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_EQ(field->text(), QString());
  EXPECT_TRUE(panel.performKeyEquivalent(Qt::Key_V, Qt::ControlModifier));
  EXPECT_EQ(field->text(), QStringLiteral("0xabc"));
  // Ctrl+X cuts only a selection, so selecting everything here is what lets the cut below empty
  // the field.
  EXPECT_TRUE(panel.performKeyEquivalent(Qt::Key_A, Qt::ControlModifier));
  EXPECT_EQ(field->selectedText(), QStringLiteral("0xabc"));
  EXPECT_TRUE(panel.performKeyEquivalent(Qt::Key_X, Qt::ControlModifier));
  EXPECT_EQ(field->text(), QString());
  // The paste and the cut have left the field something to undo, yet the panel does not take this
  // key.
  EXPECT_FALSE(panel.performKeyEquivalent(Qt::Key_Z, Qt::ControlModifier));
  field->setReadOnly(true);
  // The clipboard still holds "0xabc" from the cut, so it is the read-only field that makes the
  // panel refuse, not a lack of text.
  EXPECT_FALSE(panel.performKeyEquivalent(Qt::Key_V, Qt::ControlModifier));
}

}  // namespace
