#pragma once
// One line of plain text that never widens its row: it first shrinks its font down to a share
// of its size, then cuts the rest with an ellipsis.

#include <QFont>
#include <QLabel>

class FitLabel final : public QLabel {
public:
  FitLabel(const QFont& font, double shrink, const QColor& colour, QWidget* parent = nullptr);
  void setLine(const QString& text);
  const QString& line() const { return full; }
  // The font size it draws at for its current width.
  double drawnSize() const { return font().pixelSize(); }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void fit();
  QFont base;
  double shrink;
  QString full;
};
