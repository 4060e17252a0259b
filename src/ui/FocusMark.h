#pragma once
// A view that builds its controls anew after each change keeps the keyboard where it was: the
// control that held the focus is found again in the new build by its kind and its name.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct FocusMark {
  QPointer<QWidget> held;
  QByteArray kind;
  QString name;
  qsizetype nth = 0;  // among the controls of that kind and name, in the order they were built
  Qt::FocusReason reason = Qt::OtherFocusReason;

  // The control inside `root` that has the focus, if any.
  static std::optional<FocusMark> take(const QWidget& root);
  // Gives the focus back, to the same control when it survived the build, else to its
  // counterpart inside `fresh`. False when neither is there.
  bool restore(const QWidget& fresh) const;
};
