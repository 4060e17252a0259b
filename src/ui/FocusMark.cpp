/*
 * Remembers the focused control before a rebuild and finds it or its counterpart afterwards.
 * `take` must run while the old controls still exist, `restore` once the new ones are built.
 */
#include "ui/FocusMark.h"

#include "ui/PanelButton.h"

#include <QAccessible>
#include <QApplication>

namespace {

QString nameOf(QWidget* w) {
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w);
  return access ? access->text(QAccessible::Name) : QString();
}

QList<QWidget*> alike(const QWidget& root, const QByteArray& kind, const QString& name) {
  QList<QWidget*> out;
  for (QWidget* w : root.findChildren<QWidget*>())
    if (w->metaObject()->className() == kind && nameOf(w) == name) out << w;
  return out;
}

}  // namespace

std::optional<FocusMark> FocusMark::take(const QWidget& root) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !root.isAncestorOf(focus)) return std::nullopt;
  FocusMark mark;
  mark.held = focus;
  mark.kind = focus->metaObject()->className();
  mark.name = nameOf(focus);
  // Tells apart controls that share a kind and a name: the third such button has index 2 and is
  // matched with the third one in the new build. If only two are left, `restore` returns false.
  mark.nth = alike(root, mark.kind, mark.name).indexOf(focus);
  // A painted button shows its ring only for the keyboard's focus.
  if (auto* button = qobject_cast<PanelButton*>(focus); button && button->keyboardFocus())
    mark.reason = Qt::TabFocusReason;
  return mark;
}

bool FocusMark::restore(const QWidget& fresh) const {
  // The QPointer is null once the control is deleted; one that is hidden or in another window is
  // passed over as well.
  if (held && held->isVisible() && held->window() == fresh.window()) {
    if (!held->hasFocus()) held->setFocus(reason);
    return true;
  }
  const QList<QWidget*> found = alike(fresh, kind, name);
  if (nth < 0 || nth >= found.size()) return false;
  found[nth]->setFocus(reason);
  return true;
}
