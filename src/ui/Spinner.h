#pragma once
// The small indeterminate progress indicator of the panel's views: an arc that turns while shown.

#include <QTimer>
#include <QWidget>

class Spinner final : public QWidget {
public:
  explicit Spinner(double size = 16, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  double diameter;
  int angle = 0;
  QTimer turn;
};
