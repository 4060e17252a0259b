#include "ModelFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The id is new on every call, so two sets with one title still differ; keep the object when the
// same set is needed again.
GroupSet named(const QString& title) {
  return GroupSet{QUuid::createUuid(), title, {"/a/" + title}};
}

QStringList titles(const QList<GroupSet>& sets) {
  QStringList out;
  for (const GroupSet& s : sets) out << s.title;
  return out;
}

TEST(Sets, StartOpensTheEditorEmptyOrWithTheSet) {
  ModelFixture f;
  Model& m = f.make();
  m.start();
  EXPECT_EQ(m.draft.get(), QString(""));
  EXPECT_TRUE(m.chosen->isEmpty());
  EXPECT_FALSE(m.editing.get());
  const GroupSet set{QUuid::createUuid(), "Work", {"/b", "/a"}};
  m.start(set);
  EXPECT_EQ(m.draft.get(), QString("Work"));
  EXPECT_EQ(m.chosen.get(), (QSet<QString>{"/a", "/b"}));
  EXPECT_EQ(m.editing.get(), set.id);
}

TEST(Sets, CommitTrimsSortsStoresAndCloses) {
  ModelFixture f;
  Model& m = f.make();
  m.start();
  m.draft = QString("  Work\n");
  m.commit();  // nothing ticked: the editor stays open
  EXPECT_TRUE(m.groups->isEmpty());
  // draft also tells whether the editor is open: it holds a value until a commit succeeds.
  EXPECT_TRUE(m.draft.get());
  m.chosen = QSet<QString>{"/z.desktop", "/a.desktop"};
  m.draft = QString(" \n");
  m.commit();  // a blank name
  EXPECT_TRUE(m.groups->isEmpty());
  m.draft = QString("  Work\n");
  m.commit();
  ASSERT_EQ(m.groups->size(), 1);
  EXPECT_EQ(m.groups->at(0).title, "Work");
  EXPECT_EQ(m.groups->at(0).paths, (QStringList{"/a.desktop", "/z.desktop"}));
  EXPECT_FALSE(m.draft.get());
  EXPECT_EQ(f.store.data("groups"), GroupSet::encode(m.groups.get()));
}

TEST(Sets, EditingKeepsTheIdAndPlaceAddingEndsUndo) {
  ModelFixture f;
  Model& m = f.make();
  m.groups = QList<GroupSet>{named("A"), named("B"), named("C")};
  m.removeSet(m.groups->at(2));
  EXPECT_EQ(m.removedSets->size(), 1);

  const GroupSet b = m.groups->at(1);
  m.start(b);
  m.draft = QString("B2");
  m.commit();
  EXPECT_EQ(titles(m.groups.get()), (QStringList{"A", "B2"}));
  EXPECT_EQ(m.groups->at(1).id, b.id);
  EXPECT_EQ(m.removedSets->size(), 1);  // editing keeps undo

  // Editing a set that was removed meanwhile adds it again, at the end, and ends undo.
  const GroupSet a = m.groups->at(0);
  // The editor still holds the id when the set leaves the list, so commit() finds nothing to
  // replace and appends: A, B2 becomes B2, then B2, A.
  m.start(a);
  m.removeSet(a);
  m.commit();
  EXPECT_EQ(titles(m.groups.get()), (QStringList{"B2", "A"}));
  EXPECT_EQ(m.groups->at(1).id, a.id);
  EXPECT_TRUE(m.removedSets->isEmpty());
}

TEST(Sets, RemovalKeepsTwentyAndUndoRestoresNewestFirst) {
  ModelFixture f;
  Model& m = f.make();
  QList<GroupSet> sets;
  for (int i = 0; i < 22; ++i) sets << named(QString::number(i));
  m.groups = sets;
  m.selectedSet = sets[0].id;
  // Every pass removes the head, so each undo entry records index 0. Of 22 sets one is left, and
  // 21 removals leave 20 entries because the list is capped.
  for (int i = 0; i < 21; ++i) m.removeSet(m.groups->at(0));
  EXPECT_FALSE(m.selectedSet.get());  // the shown set was removed
  EXPECT_EQ(m.removedSets->size(), 20);
  EXPECT_EQ(titles(m.groups.get()), QStringList{"21"});
  m.removeSet(sets[0]);  // no longer there: nothing happens
  EXPECT_EQ(m.removedSets->size(), 20);

  m.undoRemoveSet();  // "20" had index 0
  m.undoRemoveSet();  // "19" had index 0 as well
  EXPECT_EQ(titles(m.groups.get()), (QStringList{"19", "20", "21"}));

  // A set whose id is back already only drops the undo entry.
  m.groups = m.groups.get() + QList<GroupSet>{m.removedSets->last().second};
  // Counted with the duplicate already in: four sets before and after, while the undo entries go
  // from 18 to 17.
  const qsizetype before = m.groups->size();
  m.undoRemoveSet();
  EXPECT_EQ(m.groups->size(), before);
  EXPECT_EQ(m.removedSets->size(), 17);

  // A former index beyond the end puts the set last.
  m.groups = QList<GroupSet>{};
  // Index 5 is outside an empty list, where QList can't insert, so undo has to limit it to the
  // size, here 0.
  m.removedSets = QList<std::pair<qint64, GroupSet>>{{5, named("far")}};
  m.undoRemoveSet();
  EXPECT_EQ(titles(m.groups.get()), QStringList{"far"});
}

TEST(Sets, RestoreOpensEveryAppAndReportsEachFailureOnTheSetsPage) {
  ModelFixture f;
  Model& m = f.make();
  f.workspace.failingOpens = {"/b.desktop"};
  m.restore(GroupSet{QUuid::createUuid(), "Three", {"/a.desktop", "/b.desktop", "/c.desktop"}});
  EXPECT_EQ(f.workspace.opened, (QStringList{"/a.desktop", "/b.desktop", "/c.desktop"}));
  EXPECT_EQ(f.app.dismissals, 1);
  EXPECT_TRUE(f.app.pages.isEmpty());
  f.workspace.finishOpens();
  EXPECT_EQ(f.app.dismissals, 1);
  EXPECT_EQ(f.app.pages, QList<Page>{Page::sets});
  EXPECT_EQ(m.notice.get(), "Couldn’t open this app.");
}

TEST(Sets, AnUnreadableStoredValueIsKeptBeforeTheFirstOverwrite) {
  // The first value is well-formed JSON whose id is no UUID, the second is text instead of bytes.
  // Both load as an empty list and must be kept unchanged, type included.
  for (const SettingValue& bad :
       {SettingValue(QByteArray("[{\"id\":\"x\",\"title\":\"a\",\"paths\":[]}]")), SettingValue(QString("not data"))}) {
    ModelFixture f;
    f.store.set("groups", bad);
    Model& m = f.make();
    EXPECT_TRUE(m.groups->isEmpty());
    EXPECT_FALSE(f.store.object("groups.unreadable"));  // loading writes nothing
    m.start();
    m.draft = QString("New");
    m.chosen = QSet<QString>{"/a.desktop"};
    m.commit();
    EXPECT_EQ(f.store.object("groups.unreadable"), bad);
    EXPECT_EQ(GroupSet::decode(*f.store.data("groups")), m.groups.get());
    // Kept once: later saves leave it alone.
    f.store.set("groups.unreadable", QString("moved by the user"));
    m.storeSets();
    EXPECT_EQ(f.store.string("groups.unreadable"), "moved by the user");
  }
}

TEST(Sets, TestModeStoresNothing) {
  ModelFixture f;
  f.store.set("groups", QByteArray("broken"));
  Model& m = f.make(true);
  m.start();
  m.draft = QString("Work");
  m.chosen = QSet<QString>{"/a"};
  m.commit();
  m.removeSet(m.groups->at(0));
  // The test's own set() above isn't counted, so 0 means that the model wrote neither the groups
  // nor a copy of the broken value.
  EXPECT_EQ(f.store.writes, 0);
}

}  // namespace
