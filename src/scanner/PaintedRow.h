#pragma once
// Rows of long lists that draw their texts themselves, so that a list makes and lays out one
// widget a row instead of a label for each text. A screen reader still finds every text and
// control such a row draws as an element of its own, at its place on the screen, and can press
// the controls; the row's real child widgets, if it has any, follow them.

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

namespace PaintedRow {

struct Part {
  QAccessible::Role role = QAccessible::StaticText;
  QString name;
  QRect rect;                   // in the row
  std::function<void()> press;  // a control's action
};

// What a painted row draws, in reading order. A widget that implements it is told to screen
// readers through its parts once `install` has run.
class Parts {
public:
  virtual ~Parts() = default;
  virtual QList<Part> parts() const = 0;
  // The row's own role: a button for a row that takes a press itself.
  virtual QAccessible::Role rowRole() const = 0;
};

void install();

}  // namespace PaintedRow
