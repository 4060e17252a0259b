/*
 * Paints a faint full ring with a 100-degree arc over it, turned by a timer that runs only between
 * the show and hide events. Each 50 ms tick adds 30 degrees, so a turn takes 12 ticks, or 600 ms.
 */
#include "ui/Spinner.h"

#include "ui/Theme.h"

#include <QPainter>

#include <cmath>

Spinner::Spinner(double size, QWidget* parent) : QWidget(parent), diameter(size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  turn.setInterval(50);
  connect(&turn, &QTimer::timeout, this, [this] {
    angle = (angle + 30) % 360;
    update();
  });
}

QSize Spinner::sizeHint() const {
  const int side = int(std::ceil(diameter));
  return {side, side};
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width(), height());
  const QRectF box((width() - side) / 2 + 1.5, (height() - side) / 2 + 1.5, side - 3, side - 3);
  QColor track = paper();
  track.setAlphaF(0.18f);
  p.setPen(QPen(track, 2));
  p.drawEllipse(box);
  p.setPen(QPen(fade(), 2, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes the
  // arc turn clockwise.
  p.drawArc(box, -angle * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent*) {
  turn.start();
}

void Spinner::hideEvent(QHideEvent*) {
  turn.stop();
}
