/*
 * Turns the four counts into widths in proportion to the total and fills them side by side,
 * clipped to one capsule.
 */
#include "xpage/OutcomeStrip.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QColor faded(const QColor& c, double opacity) {
  QColor f = c;
  f.setAlphaF(static_cast<float>(opacity));
  return f;
}

}  // namespace

std::array<OutcomeStrip::Segment, 4> OutcomeStrip::segments(double width) const {
  // An empty summary still divides by one, so every segment is 0 wide rather than NaN.
  const double total = static_cast<double>(std::max<qint64>(summary.total, 1));
  // With a width of 200 and a total of 50, a count of 20 is 80 wide. Counts that add up to less
  // than the total leave the right end unpainted.
  auto share = [&](qint64 count) { return width * static_cast<double>(count) / total; };
  return {Segment{share(summary.up), mint()}, Segment{share(summary.down), pink()},
          Segment{share(summary.flat), faded(paper(), 0.85)}, Segment{share(summary.unknown), faded(paper(), 0.19)}};
}

void OutcomeStrip::paint(QPainter& p, const QRectF& rect) const {
  const QRectF bar(rect.left(), rect.top(), rect.width(), height);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  capsule.addRoundedRect(bar, height / 2, height / 2);
  // The clip rounds only the outer ends; the edges between segments stay straight.
  p.setClipPath(capsule);
  double x = bar.left();
  for (const Segment& s : segments(bar.width())) {
    p.fillRect(QRectF(x, bar.top(), s.width, height), s.colour);
    x += s.width;
  }
  p.restore();
}
