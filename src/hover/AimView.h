#pragma once
// The aiming surface of "Find token on screen": a crosshair everywhere over it; a left click
// reports where the pointer is (the global screen space), a right click cancels its window.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class AimView final : public QWidget {
public:
  explicit AimView(QWidget* parent = nullptr);

  std::function<void(QPointF)> choose;
  // The pointer's location now, in the global screen space.
  std::function<QPointF()> pointer;
  // The screen as it was when aiming began: without a compositor nothing shows through a window.
  QImage backdrop;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
