#pragma once
// The page of one saved set on the Sets page: its name and size, a menu to edit or remove it,
// and its apps and files as rows that open them. It changes no set itself.

#include "model/GroupSet.h"
#include "model/Item.h"
#include "ui/PageView.h"

#include <QList>

class Deck;
class QAbstractButton;
class Model;
class PlainButton;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace workspace {
// The set's paths as entries, in the set's order.
QList<Item> entries(const GroupSet& set);
QString countText(const GroupSet& set);  // "· " and the number of paths
void back(Model& m);
void edit(Model& m, const GroupSet& set);
void remove(Model& m, const GroupSet& set);
}  // namespace workspace

class WorkspacePage final : public PageView {
  Q_OBJECT
public:
  WorkspacePage(Deck& deck, QWidget* parent);
  void render() override;
  QMenu* menu() const { return actions; }

  PlainButton* back;
  QLabel* name;
  QLabel* count;
  PlainButton* more;
  QLabel* headerCount;
  QList<QAbstractButton*> rows;

private:
  Deck& deck;
  QMenu* actions;
  QVBoxLayout* list;
  GroupSet shown;
  qint64 shownIcons = -1;
  bool drawn = false;
};
