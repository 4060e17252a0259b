// Sets of apps: the editor, storing, opening, removing and undoing.
#include "model/Model.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kGroups = QStringLiteral("groups");
// Where a stored value that could not be read is kept before the sets overwrite it.
const QString kUnreadableGroups = QStringLiteral("groups.unreadable");
constexpr qsizetype maximumRemoved = 20;
}  // namespace

// An empty title still leaves `draft` set, which is what marks the editor as open for commit() and
// enter(); commit() closes it by setting the draft to none.
void Model::start(const std::optional<GroupSet>& set) {
  draft = set ? set->title : QString();
  chosen = set ? QSet<QString>(set->paths.begin(), set->paths.end()) : QSet<QString>();
  editing = set ? std::optional<QUuid>(set->id) : std::nullopt;
}

void Model::commit() {
  if (!draft.get()) return;
  const QString title = draft.get()->trimmed();
  if (title.isEmpty() || chosen->isEmpty()) return;
  GroupSet set;
  if (editing.get()) set.id = *editing.get();
  set.title = title;
  set.paths = QStringList(chosen->begin(), chosen->end());
  // A QSet has no defined order, so sorting makes the stored list the same for the same choice of
  // apps.
  std::sort(set.paths.begin(), set.paths.end());

  QList<GroupSet> list = groups.get();
  // A known id is replaced in place and keeps its position; any other id is appended.
  auto same = std::find_if(list.begin(), list.end(), [&](const GroupSet& g) { return g.id == set.id; });
  if (same != list.end()) {
    *same = set;
  } else {
    // Undo ends once a set is added.
    removedSets = {};
    list << set;
  }
  groups = list;
  storeSets();
  draft = std::nullopt;
}

// std::exchange empties `unreadableGroups`, so the old value is set aside once, before the first
// overwrite, and later calls write only the sets.
void Model::storeSets() {
  // One unreadable record made the whole stored value unreadable; keep it rather than erase it.
  if (unreadableGroups) save(*std::exchange(unreadableGroups, std::nullopt), kUnreadableGroups);
  save(GroupSet::encode(groups.get()), kGroups);
}

void Model::restore(const GroupSet& set) {
  app.dismiss();
  QPointer<Model> self(this);
  for (const QString& path : set.paths)
    Item::application(path, false).open(desktop, [self](const QString& text) {
      if (!self) return;
      self->app.openPage(Page::sets);
      self->info(text);
    });
}

void Model::removeSet(const GroupSet& set) {
  QList<GroupSet> list = groups.get();
  auto it = std::find_if(list.begin(), list.end(), [&](const GroupSet& g) { return g.id == set.id; });
  if (it == list.end()) return;
  // The copy and the index are taken before erase() invalidates the iterator.
  const GroupSet removed = *it;
  const qint64 index = qint64(it - list.begin());
  if (selectedSet.get() == removed.id) selectedSet = std::nullopt;
  list.erase(it);
  groups = list;
  auto undo = removedSets.get();
  undo.append({index, removed});
  while (undo.size() > maximumRemoved) undo.removeFirst();
  removedSets = undo;
  storeSets();
}

void Model::undoRemoveSet() {
  if (removedSets->isEmpty()) return;
  auto undo = removedSets.get();
  // The newest removal comes back first, so the indexes still fit: from A, B, C, removing B and
  // then C records 1 and 1, and undoing puts C at 1, then B at 1.
  const auto [index, set] = undo.takeLast();
  removedSets = undo;
  QList<GroupSet> list = groups.get();
  if (std::any_of(list.begin(), list.end(), [&](const GroupSet& g) { return g.id == set.id; })) return;
  // The index is clamped to the end: a set removed at 3 goes to 2 when only two sets are left.
  list.insert(std::min<qsizetype>(index, list.size()), set);
  groups = list;
  storeSets();
}
