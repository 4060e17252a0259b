#pragma once
// One row of the Switch list: an app, a file, a window or a browser tab. App rows carry the pin
// and expand buttons, swipe sideways to pin or unpin, and have a context menu.

#include "model/Item.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class Deck;
class Model;
class PlainButton;
class QMenu;

namespace switchrow {
struct Look {
  bool highlighted = false;
  bool pinned = false;
  bool dragging = false;
  qint64 count = 0;  // the app's windows and tabs
  bool showPin = false;
  QString pinSymbol;
  qint64 pinColor = 0;
  QString pinLabel;
  bool showExpand = false;
  bool showCount = false;
  double offset = 0;
  QString backSymbol;  // uncovered while the row is swiped; empty when it is not
  bool backTrailing = false;
  double backOpacity = 0;
  bool indented = false;  // a row of an expanded app
  double arrowOpacity = 0;
  bool badge = false;  // a tab shows a letter in place of an icon
  QString badgeLetter;
  qint64 badgeColor = 0;
  double titleSize = 15;
  int height = 36;
  bool menu = false;
  bool operator==(const Look&) const = default;
};
// How the row at position `i` looks; `count` is the number of windows and tabs of its app.
Look look(const Model& m, const Item& item, qint64 i, qint64 count);

qint64 badgeColor(qint64 i);
QString badgeLetter(const QString& title);

// A drag becomes a swipe once it has gone 12 points.
bool swipeRecognised(QPointF translation);
// The row's offset for a swipe's translation: only app rows move, only when the drag is more
// sideways than vertical, towards the trailing side up to 72 points to pin, towards the leading
// side to unpin. None leaves the row where it is.
std::optional<double> swipeOffset(bool app, bool pinned, QPointF translation);
void swipeMoved(Model& m, const Item& item, QPointF translation);
// Released more than 43 points out, the pin toggles; the row then snaps back.
void swipeEnded(Model& m, const Item& item);
}  // namespace switchrow

class SwitchRow final : public QWidget {
  Q_OBJECT
public:
  SwitchRow(Deck& deck, QWidget* parent);
  void show(const Item& item, qint64 index, const switchrow::Look& look, qint64 icons);
  const Item& item() const { return entry; }
  qint64 index() const { return position; }
  const switchrow::Look& look() const { return current; }
  // The row's context menu; none for rows that are not apps.
  QMenu* menu();

  QWidget* face;
  QWidget* main;
  PlainButton* pin;
  PlainButton* expand;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void contextMenuEvent(QContextMenuEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void placeParts();
  Deck& deck;
  Item entry;
  qint64 position = -1;
  qint64 iconsDrawn = -1;
  switchrow::Look current;
  std::optional<QPointF> pressedAt;
  bool swiping = false;
};
