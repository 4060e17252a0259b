#pragma once
// The controls inside a view that a screen reader would announce without a name, comma-separated
// by class; empty when there is none. They are the Tab stops that have no name, the buttons that
// have none, shown or hidden (a hidden button stays in the accessibility tree), and the labels
// whose name is only a symbol ("◉"), which a screen reader reads out as the symbol's own name.

#include <QAbstractButton>
#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <string>

inline std::string namelessControls(const QWidget& root) {
  QStringList out;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w);
    const QString name = access ? access->text(QAccessible::Name).trimmed() : QString();
    const QString className = QString::fromLatin1(w->metaObject()->className());
    const bool stop = (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&root) && w->isEnabled();
    if ((stop || qobject_cast<QAbstractButton*>(w)) && name.isEmpty()) {
      out << className;
    } else if (access && access->role() == QAccessible::StaticText && !name.isEmpty() &&
               std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
      out << className + QStringLiteral(" \"") + name + u'"';
    }
  }
  return out.join(QStringLiteral(", ")).toStdString();
}
