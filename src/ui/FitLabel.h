#pragma once
// One line of plain text that never widens its row: it first shrinks its font down to a share of
// its size, then cuts the rest with an ellipsis. As a label, or painted into a box.

#include <QFont>
#include <QLabel>

class QPainter;

// The font `text` is drawn in at `width`: `base` while the text fits, else smaller, down to
// `shrink` of its size.
QFont fittedFont(const QFont& base, const QString& text, double width, double shrink);
// Draws `text` in `box` in its fitted font, cut at the box's width with `align`; returns the width
// of what it drew.
double drawFitted(QPainter& p, const QRectF& box, const QString& text, const QFont& font, double shrink, int align);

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
