/*
 * Turns mouse presses into a choice or a cancel, and paints the backdrop under a faint tint.
 */
#include "hover/AimView.h"

#include "platform/LensWindow.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

AimView::AimView(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
}

void AimView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) {
    // Does nothing unless the surface sits in a LensWindow with a cancel action set.
    if (auto* lens = dynamic_cast<LensWindow*>(window()); lens && lens->cancel) lens->cancel();
    return;
  }
  // The place is read from pointer() because the event's own position is relative to the widget.
  if (event->button() == Qt::LeftButton && choose && pointer) choose(pointer());
}

void AimView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!backdrop.isNull()) p.drawImage(rect(), backdrop);
  // About 5% opaque (13 / 255), so the screen stays readable.
  p.fillRect(rect(), withAlpha(ink(), 13 / 255.0));
}
