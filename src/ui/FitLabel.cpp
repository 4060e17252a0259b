/*
 * Fits a line of text to a width by shrinking the font first and eliding second. FitLabel keeps
 * the full text and the base font, and fits again from those after each new line or resize, so it
 * can grow back.
 */
#include "ui/FitLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QFont fittedFont(const QFont& base, const QString& text, double width, double shrink) {
  QFont font = base;
  const double natural = QFontMetricsF(base).horizontalAdvance(text);
  // Text without width returns here too, which keeps the division below from dividing by zero.
  if (natural <= width || natural <= 0) return font;
  // Text 100 wide in a 20 pixel font, with a shrink of 0.75, gets 16 pixels in a width of 80. In a
  // width of 50 it stops at 15, and the caller has to cut it.
  const double scale = std::max(shrink, width / natural);
  // Whole pixel sizes, as the fonts are set; a font set in points scales exactly.
  if (base.pixelSize() > 0)
    font.setPixelSize(std::max(1, int(std::floor(base.pixelSize() * scale))));
  else
    font.setPointSizeF(base.pointSizeF() * scale);
  return font;
}

double drawFitted(QPainter& p, const QRectF& box, const QString& text, const QFont& font, double shrink, int align) {
  const QFont fitted = fittedFont(font, text, box.width(), shrink);
  const QFontMetricsF metrics(fitted);
  const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
  p.setFont(fitted);
  p.drawText(box, align, shown);
  return metrics.horizontalAdvance(shown);
}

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

QSize FitLabel::minimumSizeHint() const {
  return {0, QFontMetrics(base).height()};
}

QSize FitLabel::sizeHint() const {
  // Measured with the base font: the fitted one would hold the label at its shrunken size.
  const QFontMetrics m(base);
  return {m.horizontalAdvance(full) + 1, m.height()};
}

void FitLabel::resizeEvent(QResizeEvent*) {
  fit();
}

void FitLabel::fit() {
  const QFont f = fittedFont(base, full, width(), shrink);
  setFont(f);
  setText(QFontMetrics(f).elidedText(full, Qt::ElideRight, std::max(0, width())));
}
