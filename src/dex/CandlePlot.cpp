/*
 * Turns the market's candles into a painted chart and the pointer's position into a candle index.
 * Painting and picking take the same gutter and the same minimum width off the widget, so the slot
 * under the pointer is the candle drawn there. The pointer writes only `Market::hover`; the
 * market's change signal then schedules a repaint, which reads bars, interval and hover afresh.
 */
#include "dex/CandlePlot.h"

#include "dex/ChartFormats.h"
#include "dex/Market.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Scales the colour's own alpha instead of replacing it, so factors combine: a dimmed volume bar
// keeps 0.42 * 0.54, about 0.23 of it.
QColor faded(QColor c, double alpha) {
  c.setAlphaF(float(c.alphaF() * alpha));
  return c;
}

void line(QPainter& p, QPointF from, QPointF to, const QColor& color, bool dashed = false) {
  QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  if (dashed) pen.setDashPattern({3, 3});  // in units of the 1-point width
  p.setPen(pen);
  p.drawLine(from, to);
}

QFont labelFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(10);
  f.setWeight(QFont::Medium);
  return f;
}

enum class Anchor { leading, centre, trailing };

void label(QPainter& p, const QString& text, double x, double y, Anchor anchor, const QColor& color = fade()) {
  static const QFont font = labelFont();
  p.setFont(font);
  p.setPen(color);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  const double left = anchor == Anchor::leading ? x : anchor == Anchor::trailing ? x - width : x - width / 2;
  // The position is at half the text's height.
  const double baseline = y - metrics.height() / 2 + metrics.ascent();
  p.drawText(QPointF(left, baseline), text);
}

}  // namespace

CandlePlot::CandlePlot(Market& m, QWidget* parent) : QWidget(parent), market(m) {
  // Without tracking, move events would arrive only while a button is held.
  setMouseTracking(true);
  setLayoutDirection(Qt::LeftToRight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // update() only queues the paint, so it runs after the signal's sender has finished and reads
  // the new values.
  connect(&market, &ObservableObject::objectWillChange, this, [this] { update(); });
}

// On a 381 x 178 canvas with 60 bars, w is 300, step 5 and plotHeight 120. The 58 points taken off
// the height are 6 above the plot and 52 below it, for the volume bars and time labels.
CandlePlot::Scale CandlePlot::scale(QSizeF size, const QList<Candle>& bars) {
  Scale s{};
  s.w = std::max(10.0, size.width() - gutter);
  s.step = s.w / double(std::max<qsizetype>(1, bars.size()));
  s.lo = bars.isEmpty() ? 0 : bars.first().low;
  s.hi = bars.isEmpty() ? 0 : bars.first().high;
  double top = 0;
  for (const Candle& c : bars) {
    s.lo = std::min(s.lo, c.low);
    s.hi = std::max(s.hi, c.high);
    top = std::max(top, c.volume);
  }
  // Flat candles would give a range of zero and a division by it in y(); a high and low of 2 give
  // 0.0002 instead.
  s.range = std::max(s.hi - s.lo, s.hi * 0.0001);
  // With the 1.16 in y(), this leaves 8% of the range free above the highest price and below the
  // lowest.
  s.top = s.hi + 0.08 * s.range;
  s.plotHeight = std::max(10.0, size.height() - 58);
  // Keeps the volume division defined when no candle has any volume.
  s.vmax = std::max(top, 1e-15);
  return s;
}

QString CandlePlot::timePattern(const Candle& first, const Candle& last, Interval interval) {
  const auto day = [](const Candle& c) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970(c.date) * 1000))).date();
  };
  if (day(first) == day(last)) return QStringLiteral("HH:mm");
  return interval == Interval::day ? QStringLiteral("dd MMM") : QStringLiteral("dd/MM HH:mm");
}

// With width 381 and 60 candles, x = 12 gives 12 / 300 * 60 = 2.4, so candle 2; x = 300 gives 60,
// which is past the end.
std::optional<qint64> CandlePlot::index(double x, double width, qsizetype count) {
  const double w = std::max(10.0, width - gutter);
  const double slot = x / w * double(count);
  // Tested before truncation: -0.4 would otherwise become slot 0, and casting a non-finite value
  // to an integer is undefined.
  if (!std::isfinite(slot) || slot < 0) return std::nullopt;
  const qint64 i = qint64(std::trunc(slot));
  if (i >= count) return std::nullopt;
  return i;
}

void CandlePlot::draw(QPainter& p, QSizeF size, const QList<Candle>& bars, Interval interval,
                      std::optional<qint64> hover) {
  if (bars.isEmpty()) return;
  const qsizetype n = bars.size();
  const double W = size.width(), H = size.height();
  const Scale s = scale(size, bars);
  // A range that underflowed to zero has no finite mapping: nothing is drawn.
  if (!(s.range > 0) || !std::isfinite(s.range)) return;
  const auto y = [&s](double price) { return s.y(price); };

  // The bars may have been replaced by a shorter list since the hover was set; a stale index falls
  // back to the last candle.
  if (hover && (*hover < 0 || *hover >= n)) hover.reset();
  const Candle& focus = hover ? bars[*hover] : bars.last();
  const QColor focusColour = focus.close >= focus.open ? gain() : loss();
  const double yFocus = y(focus.close);

  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 5; ++i) {
    const double yi = 6 + i * s.plotHeight / 4;
    // The inverse of Scale::y for this grid line: i = 0 gives the top price, i = 4 the price at
    // the plot's bottom edge.
    const double pi = s.top - 1.16 * s.range * i / 4;
    line(p, {0, yi}, {s.w, yi}, chartGrid());
    // A label within 14 points of the focus price would collide with it in the gutter, and the
    // bottom margin can reach below zero.
    if (std::fabs(yi - yFocus) > 14 && pi > 0) label(p, chart::price(pi, s.range), W, yi, Anchor::trailing);
  }

  for (qsizetype i = 0; i < n; ++i) {
    const Candle& c = bars[i];
    const double x = s.step * (double(i) + 0.5);
    // 68% of the slot, held between 1 and 15: a step of 5 gives 3.4, a step of 30 gives 15.
    const double bw = std::max(1.0, std::min(15.0, 0.68 * s.step));
    const QColor colour = c.close >= c.open ? gain() : loss();
    const double alpha = !hover || i == *hover ? 1.0 : 0.54;
    line(p, {x, y(c.high)}, {x, y(c.low)}, faded(colour, alpha));
    // A candle that closes where it opened still shows as a thin bar.
    const double bodyHeight = std::max(1.3, std::fabs(y(c.open) - y(c.close)));
    p.fillRect(QRectF(x - bw / 2, y(std::max(c.open, c.close)), bw, bodyHeight), faded(colour, alpha));
    // The largest volume is 28 points high, standing 20 above the bottom edge; half of it gives
    // 14.
    const double vh = c.volume / s.vmax * 28;
    p.fillRect(QRectF(x - bw / 2, H - 20 - vh, bw, vh), faded(colour, 0.42 * alpha));
    if (hover && i == *hover) line(p, {x, 0}, {x, H - 18}, faded(paper(), 0.52), true);
  }

  line(p, {0, yFocus}, {s.w, yFocus}, faded(focusColour, 0.64), true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  label(p, chart::price(focus.close, s.range), W, yFocus, Anchor::trailing, focusColour);

  const Candle& first = bars.first();
  const QString pattern = timePattern(first, bars.last(), interval);
  label(p, chart::stamp(first.date, pattern), 0, H - 5, Anchor::leading);
  // The longer patterns need more than 280 points for three labels to fit side by side.
  if (n > 10 && (pattern == u"HH:mm" || s.w > 280))
    label(p, chart::stamp(bars[n / 2].date, pattern), s.w / 2, H - 5, Anchor::centre);
  if (n > 1) label(p, chart::stamp(bars.last().date, pattern), s.w, H - 5, Anchor::trailing);
  p.restore();
}

void CandlePlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  draw(p, QSizeF(size()), market.bars.get(), market.interval.get(), market.hover.get());
}

void CandlePlot::mouseMoveEvent(QMouseEvent* event) {
  // Written only when the slot changes, so moves within one candle leave the market untouched.
  const auto picked = index(event->position().x(), width(), market.bars->size());
  if (picked != market.hover.get()) market.hover = picked;
}

void CandlePlot::leaveEvent(QEvent*) {
  if (market.hover.get()) market.hover = std::nullopt;
}
