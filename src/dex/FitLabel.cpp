/*
 * Keeps the full line apart from the text on show, so each change of line or width fits it afresh
 * from the base font, which must have its size in pixels.
 */
#include "dex/FitLabel.h"

#include <algorithm>
#include <cmath>

FitLabel::FitLabel(const QFont& font, double s, const QColor& colour, QWidget* parent)
    : QLabel(parent), base(font), shrink(s) {
  setTextFormat(Qt::PlainText);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FitLabel::setLine(const QString& text) {
  if (text == full) return;
  full = text;
  setAccessibleName(text);
  fit();
  updateGeometry();
}

QSize FitLabel::minimumSizeHint() const { return {0, QFontMetrics(base).height()}; }

QSize FitLabel::sizeHint() const {
  const QFontMetrics m(base);
  return {m.horizontalAdvance(full) + 1, m.height()};
}

void FitLabel::resizeEvent(QResizeEvent*) { fit(); }

void FitLabel::fit() {
  QFont f = base;
  const double natural = QFontMetricsF(base).horizontalAdvance(full);
  if (shrink < 1 && natural > width() && natural > 0) {
    // At 20 px, share 0.7 and natural width 200, a width of 150 needs 15 px and gets it; a width
    // of 100 needs 10, stops at 14 and is cut.
    const double needed = base.pixelSize() * width() / natural;
    f.setPixelSize(std::max(int(std::floor(base.pixelSize() * shrink)), int(std::floor(needed))));
  }
  setFont(f);
  setText(QFontMetrics(f).elidedText(full, Qt::ElideRight, std::max(0, width())));
}
