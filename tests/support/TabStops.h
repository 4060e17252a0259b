#pragma once
// The classes of the controls Tab stops at inside a view that a screen reader would announce
// without a name, comma-separated; empty when every stop has one.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <string>

inline std::string namelessTabStops(const QWidget& root) {
  QStringList out;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&root) || !w->isEnabled()) continue;
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w);
    if (!access || access->text(QAccessible::Name).trimmed().isEmpty()) out << w->metaObject()->className();
  }
  return out.join(QStringLiteral(", ")).toStdString();
}
