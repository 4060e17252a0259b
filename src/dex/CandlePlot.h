#pragma once
// The candle chart of the token card: wicks, bodies and volume bars, five grid lines with price
// labels in a gutter at the right, the dashed close line of the focus candle, and up to three
// time labels. The pointer picks a candle into `Market::hover`; the other candles dim. Always
// laid out left to right. The drawing is one function over a painter, so tests draw it offscreen.

#include "dex/Interval.h"
#include "model/Candle.h"
#include "platform/Observable.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <optional>

class Market;
class QPainter;

class CandlePlot final : public QWidget {
  Q_OBJECT
public:
  static constexpr double gutter = 81;

  explicit CandlePlot(Market& market, QWidget* parent = nullptr);

  // The whole chart on a canvas of `size` points.
  static void draw(QPainter& p, QSizeF size, const QList<Candle>& bars, Interval interval, std::optional<qint64> hover);
  // The slot under x on a canvas `width` wide, or none over the gutter and beyond.
  static std::optional<qint64> index(double x, double width, qsizetype count);

  // The geometry `draw` uses, for the tests and the hover rule.
  struct Scale {
    double w, step, lo, hi, range, top, plotHeight, vmax;
    double y(double price) const { return 6 + (top - price) / (1.16 * range) * plotHeight; }
  };
  static Scale scale(QSizeF size, const QList<Candle>& bars);
  // The time-label pattern for the first and last candle.
  static QString timePattern(const Candle& first, const Candle& last, Interval interval);

  QSize sizeHint() const override { return {300, 180}; }
  QSize minimumSizeHint() const override { return {100, 112}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent*) override;

private:
  Market& market;
};
