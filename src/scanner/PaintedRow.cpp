/*
 * Gives assistive technology the texts and symbols a row paints itself, as if they were child
 * widgets. Once install has registered the factory, Qt gets a RowAccess for a widget that is also
 * a Parts. RowAccess lists the drawn parts first and the real child widgets after them, and makes
 * a PartAccess for a part when it is first asked for. A PartAccess holds only its row and an index
 * and reads the part anew on each call, so it must not outlive the row's interface, which deletes
 * it.
 */
#include "scanner/PaintedRow.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace PaintedRow {
namespace {

class RowAccess;

// One drawn part: read from the row each time, so it follows what the row draws now.
class PartAccess final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  PartAccess(RowAccess* row, int index) : row(row), index(index) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? part().name : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return part().role; }
  QAccessible::State state() const override;
  // A part without a press offers no action interface, so it is not presented as something that
  // can be activated.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface && part().press ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return part().press ? QStringList{pressAction()} : QStringList(); }
  void doAction(const QString& name) override {
    // Works on a copy of the part, so the function stays alive while it runs even if the press
    // changes what the row draws.
    if (name == pressAction())
      if (const Part p = part(); p.press) p.press();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  Part part() const;
  RowAccess* row;
  int index;
};

class RowAccess final : public QAccessibleWidget {
public:
  RowAccess(QWidget* w, const Parts* parts) : QAccessibleWidget(w, parts->rowRole()), parts(parts) {}
  ~RowAccess() override {
    // The parts were registered with QAccessible, so they are deleted through its cache by id; a
    // plain delete would leave a stale entry there.
    for (PartAccess* p : made)
      if (p) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p));
  }

  // `parts` points into the widget itself, so it is read only while the widget exists; after that
  // the row has no parts.
  QList<Part> now() const { return isValid() ? parts->parts() : QList<Part>(); }
  QWidget* row() const { return widget(); }

  int childCount() const override { return int(now().size()) + QAccessibleWidget::childCount(); }
  // With 3 drawn parts and 2 child widgets, indexes 0 to 2 are parts and index 3 is the first
  // widget. indexOfChild adds the same offset back.
  QAccessibleInterface* child(int i) const override {
    const int drawn = int(now().size());
    if (i < 0) return nullptr;
    if (i >= drawn) return QAccessibleWidget::child(i - drawn);
    // `made` grows but never shrinks, so an index keeps its interface while the row draws fewer
    // parts; until the part is back, that interface reports itself invalid.
    if (made.size() <= i) made.resize(i + 1, nullptr);
    if (!made[i]) {
      made[i] = new PartAccess(const_cast<RowAccess*>(this), i);
      QAccessible::registerAccessibleInterface(made[i]);
    }
    return made[i];
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int i = 0; i < made.size(); ++i)
      if (made[i] && static_cast<const QAccessibleInterface*>(made[i]) == c) return i;
    const int widgetAt = QAccessibleWidget::indexOfChild(c);
    return widgetAt < 0 ? -1 : widgetAt + int(now().size());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Real widgets win over drawn parts. The point comes in screen coordinates, while the parts'
    // rectangles are in the row's own, hence the mapping; where parts overlap, the first one is
    // taken.
    if (QAccessibleInterface* w = QAccessibleWidget::childAt(x, y)) return w;
    const QPoint at = row()->mapFromGlobal(QPoint(x, y));
    const QList<Part> drawn = now();
    for (int i = 0; i < drawn.size(); ++i)
      if (drawn[i].rect.contains(at)) return child(i);
    return nullptr;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    // Put first, ahead of the actions the base class offers, for a row that is itself a button.
    if (qobject_cast<QAbstractButton*>(row())) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (auto* button = qobject_cast<QAbstractButton*>(row()); button && name == pressAction())
      button->click();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  const Parts* parts;
  mutable QList<PartAccess*> made;
};

bool PartAccess::isValid() const {
  return row->isValid() && index < row->now().size();
}
QWindow* PartAccess::window() const {
  return row->window();
}
QAccessibleInterface* PartAccess::parent() const {
  return row;
}
Part PartAccess::part() const {
  const QList<Part> all = row->now();
  // An index past the current parts gives an empty part: no name, no press.
  return index < all.size() ? all[index] : Part{};
}
QRect PartAccess::rect() const {
  const QRect r = part().rect;
  return row->isValid() ? QRect(row->row()->mapToGlobal(r.topLeft()), r.size()) : QRect();
}
QAccessible::State PartAccess::state() const {
  QAccessible::State s;
  s.invisible = !row->isValid() || !row->row()->isVisible();
  return s;
}

QAccessibleInterface* rowAccess(const QString&, QObject* object) {
  // Returning null leaves the object to Qt's other factories. The widget check also makes the
  // static_cast below valid.
  if (!object || !object->isWidgetType()) return nullptr;
  const auto* parts = dynamic_cast<const Parts*>(object);
  return parts ? new RowAccess(static_cast<QWidget*>(object), parts) : nullptr;
}

}  // namespace

void install() {
  // A static local is initialised once, so repeated calls to install add the factory a single
  // time; the comma expression only supplies a value to store.
  static const bool installed = (QAccessible::installFactory(rowAccess), true);
  (void)installed;
}

}  // namespace PaintedRow
