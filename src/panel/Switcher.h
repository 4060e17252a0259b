#pragma once
// The Switch page: the model's result list, one row per entry, the empty-state text and, while
// an app is expanded to its windows and tabs, a header for that app above the list and a strip
// of the other apps below it. Only the rows in view exist as widgets, so a long list costs what
// a screenful does.

#include "model/Item.h"
#include "ui/PageView.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Deck;
class QAbstractButton;
class Model;
class QLabel;
class QScrollArea;
class QHBoxLayout;
class SwitchRow;
class PlainButton;

namespace switcher {
QString emptyText(const QString& query, const QString& section);
// The expanded app, while it is still among the apps.
std::optional<Item> expandedApp(const Model& m);
// The apps of the strip: every app but the expanded one, in order.
QList<Item> stripApps(const Model& m);
// Windows and tabs per app path.
QHash<QString, qint64> windowCounts(const QList<Item>& extra);
// Choosing expands an app with windows or tabs while no search runs; otherwise it opens the entry.
bool chooseExpands(const Model& m, const Item& item);
void choose(Model& m, const Item& item, const std::function<void(const std::function<void()>&)>& animate);
// The list's identity: when it changes, a new list starts at the top.
QString listIdentity(const Model& m);
inline constexpr int rowSpacing = 4;
}  // namespace switcher

class Switcher final : public PageView {
  Q_OBJECT
public:
  Switcher(Deck& deck, QWidget* parent);
  void render() override;

  // The rows that exist now, in list order.
  QList<SwitchRow*> visibleRows() const;
  SwitchRow* rowAt(qint64 index) const;
  QScrollArea* scroller() const { return rows; }
  int rowTop(qint64 index) const;

  QAbstractButton* header;
  QLabel* empty;
  QScrollArea* rows;
  QScrollArea* strip;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void placeRows();
  void renderStrip();
  void scrollToRow(qint64 index);

  Deck& deck;
  QWidget* canvas;
  QWidget* stripContent;
  QHBoxLayout* stripLayout;
  QList<PlainButton*> stripButtons;
  QList<Item> drawnStrip;
  qint64 stripIcons = -1;
  QList<SwitchRow*> pool;
  // What the last rendering drew: the result list and where each row starts.
  QList<Item> items;
  QList<int> tops;
  QHash<QString, qint64> counts;
  std::optional<QString> shownIdentity;
  std::optional<QString> shownQuery;
  std::optional<qint64> shownCursor;
};
