#pragma once
// The base of the panel's painted buttons: reachable with Tab, never taking the focus on a click,
// and showing a focus ring only while the keyboard put the focus there.

#include "ui/Theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>

class PanelButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit PanelButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
  }
  bool keyboardFocus() const { return hasFocus() && byKeyboard; }

  // `r` placed for the layout direction: mirrored in a right-to-left interface.
  QRectF visual(const QRectF& r) const { return QRectF(QStyle::visualRect(layoutDirection(), rect(), r.toRect())); }

protected:
  // The look of a card row: dimmed while pressed, `tile` in the theme's curve, the focus ring.
  void paintTile(QPainter& p, bool filled = true) const {
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    if (filled) paintCard(p, QRectF(rect()));
    paintFocusRing(p, curve(ringBox()));
  }

  // The ring that shows the keyboard's focus, drawn along `outline` while the keyboard holds the
  // focus: `ember`, 1.5 points wide, unless the button's fill asks for another.
  void paintFocusRing(QPainter& p, const QPainterPath& outline, const QColor& colour = ember(),
                      double width = 1.5) const {
    if (!keyboardFocus()) return;
    p.save();
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
  }
  // The box the ring runs along: 1 point inside the button's edge.
  QRectF ringBox() const { return QRectF(rect()).adjusted(1, 1, -1, -1); }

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
