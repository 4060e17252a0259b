#pragma once
// The base of the panel's painted buttons: reachable with Tab, never taking the focus on a click,
// and showing a focus ring only while the keyboard put the focus there.

#include <QAbstractButton>
#include <QFocusEvent>

class PanelButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit PanelButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
  }
  bool keyboardFocus() const { return hasFocus() && byKeyboard; }

protected:
  void focusInEvent(QFocusEvent* e) override {
    byKeyboard = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    byKeyboard = false;
    QAbstractButton::focusOutEvent(e);
  }

private:
  bool byKeyboard = false;
};
