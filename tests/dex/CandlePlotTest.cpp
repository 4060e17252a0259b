// The candle plot drawn offscreen and read back at pixels its own scale computes, and the
// pointer's pick of a candle.
#include "dex/CandlePlot.h"
#include "dex/ChartFormats.h"
#include "dex/Market.h"
#include "support/OfflineHttpClient.h"
#include "support/QtPrinters.h"
#include "ui/Theme.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr double W = 481, H = 200;  // a plot 400 points wide

// Twelve candles: even ones rise, odd ones fall; volume grows with the index.
QList<Candle> candles(int n = 12, double start = 1'800'000'000, double step = 300) {
  QList<Candle> out;
  for (int i = 0; i < n; ++i) {
    const double base = 10 + i % 4;
    const bool up = i % 2 == 0;
    out << *Candle::from(
        {start + i * step, up ? base : base + 2, base + 3, base - 1, up ? base + 2 : base, 100.0 + 50 * i});
  }
  return out;
}

QImage draw(const QList<Candle>& bars, std::optional<qint64> hover = std::nullopt, Interval interval = Interval::five) {
  QImage image(int(W), int(H), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  CandlePlot::draw(p, QSizeF(W, H), bars, interval, hover);
  return image;
}

QColor at(const QImage& image, double x, double y) {
  return image.pixelColor(int(x), int(y));
}

QColor over(const QColor& c, double alpha) {
  return QColor(int(std::lround(c.red() * alpha)), int(std::lround(c.green() * alpha)),
                int(std::lround(c.blue() * alpha)));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(CandlePlot, DrawsGridBodiesAndVolumeWhereItsScalePutsThem) {
  const QList<Candle> bars = candles();
  const QImage image = draw(bars);
  const CandlePlot::Scale s = CandlePlot::scale(QSizeF(W, H), bars);
  EXPECT_DOUBLE_EQ(s.w, 400);
  EXPECT_DOUBLE_EQ(s.plotHeight, H - 58);
  // The top of the scale lies at y = 6 and its bottom at H - 52.
  EXPECT_DOUBLE_EQ(s.y(s.top), 6);
  EXPECT_DOUBLE_EQ(s.y(s.top - 1.16 * s.range), H - 52);

  // Grid lines run across the plot at five even heights; between two candles nothing covers them.
  for (int i = 0; i < 5; ++i) {
    const double y = 6 + i * s.plotHeight / 4;
    EXPECT_EQ(at(image, s.step * 3, y), hexColor(0x262629)) << "grid " << i;
    EXPECT_EQ(at(image, s.step * 3, y + 2), QColor(Qt::black)) << "grid " << i;
  }
  // Bodies at most 15 points wide (slots are 33.3 points), in gain or loss by their direction;
  // these four stand clear of the close line.
  for (int i : {0, 1, 5, 11}) {
    const Candle& c = bars[i];
    const double x = s.step * (i + 0.5);
    const QColor colour = c.close >= c.open ? gain() : loss();
    EXPECT_EQ(at(image, x, (s.y(c.open) + s.y(c.close)) / 2), colour) << "body " << i;
    EXPECT_EQ(at(image, x + 6, (s.y(c.open) + s.y(c.close)) / 2), colour) << "body " << i;
    EXPECT_EQ(at(image, x + 9, (s.y(c.open) + s.y(c.close)) / 2), QColor(Qt::black)) << "body " << i;
    // The wick reaches above the body to the high.
    EXPECT_EQ(at(image, x, s.y(c.high) + 1), colour) << "wick " << i;
    // The volume bar, at 0.42 of the colour, rises from H - 20 by the volume's share of 28 points.
    const double vh = c.volume / s.vmax * 28;
    EXPECT_TRUE(near(at(image, x, H - 20 - vh / 2), over(colour, 0.42))) << "volume " << i;
    EXPECT_EQ(at(image, x, H - 20 - vh - 2), QColor(Qt::black)) << "volume " << i;
  }
  // The dashed close line of the last candle crosses the plot in its colour at 0.64.
  const double yFocus = s.y(bars.last().close);
  int dashed = 0;
  for (int x = 0; x < int(s.w); ++x)
    if (near(image.pixelColor(x, int(yFocus)), over(loss(), 0.64), 4)) ++dashed;
  EXPECT_GT(dashed, 60);
  // Price labels stand in the gutter.
  int labelled = 0;
  for (int y = 0; y < int(H); ++y)
    for (int x = int(s.w) + 2; x < int(W); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::black)) ++labelled;
  EXPECT_GT(labelled, 100);
}

TEST(CandlePlot, AHoveredCandleStaysBrightAndTheOthersDim) {
  const QList<Candle> bars = candles();
  const CandlePlot::Scale s = CandlePlot::scale(QSizeF(W, H), bars);
  const QImage image = draw(bars, 4);
  const auto body = [&](int i) {
    return at(image, s.step * (i + 0.5) + 3, (s.y(bars[i].open) + s.y(bars[i].close)) / 2);
  };
  EXPECT_EQ(body(4), gain());
  EXPECT_TRUE(near(body(7), over(loss(), 0.54)));
  EXPECT_TRUE(near(body(2), over(gain(), 0.54)));
  // The dashed line through it, in white at 0.52, from the top down to H - 18.
  int marks = 0;
  for (int y = 0; y < int(H) - 18; ++y)
    if (near(image.pixelColor(int(s.step * 4.5), y), over(paper(), 0.52), 4)) ++marks;
  EXPECT_GT(marks, 30);
  // A hover outside the list counts as none.
  EXPECT_EQ(draw(bars, 12), draw(bars));
  EXPECT_EQ(draw(bars, -1), draw(bars));
}

TEST(CandlePlot, EdgeCases) {
  EXPECT_EQ(draw({}), [] {
    QImage blank(int(W), int(H), QImage::Format_RGB32);
    blank.fill(Qt::black);
    return blank;
  }());
  // One candle stands in the middle of the plot, its body 15 points wide.
  const QList<Candle> one = candles(1);
  const QImage single = draw(one);
  const CandlePlot::Scale s = CandlePlot::scale(QSizeF(W, H), one);
  const double y = (s.y(one[0].open) + s.y(one[0].close)) / 2;
  EXPECT_EQ(at(single, 200, y + 3), gain());
  EXPECT_EQ(at(single, 207, y + 3), gain());
  EXPECT_EQ(at(single, 209, y + 3), QColor(Qt::black));
  // A flat series: range of a ten-thousandth of the price, bodies 1.3 points tall.
  QList<Candle> flat;
  for (int i = 0; i < 3; ++i) flat << *Candle::from({1'800'000'000.0 + i * 60, 5, 5, 5, 5, 0});
  const CandlePlot::Scale f = CandlePlot::scale(QSizeF(W, H), flat);
  EXPECT_DOUBLE_EQ(f.range, 5 * 0.0001);
  const QImage flatImage = draw(flat);
  int lit = 0;
  for (int y = int(f.y(5)) - 1; y <= int(f.y(5)) + 2; ++y)
    if (flatImage.pixelColor(int(f.step * 1.5) + 3, y) == gain()) ++lit;
  EXPECT_GE(lit, 1);
  EXPECT_LE(lit, 2);
  // 300 candles in 400 points: slots of 1.33 draw bodies 1 point wide.
  EXPECT_NO_FATAL_FAILURE(draw(candles(300)));
}

TEST(CandlePlot, TimePatterns) {
  const Candle a = *Candle::from({1'800'000'000, 1, 1, 1, 1, 0});
  const Candle sameDay = *Candle::from({1'800'000'000 + 600, 1, 1, 1, 1, 0});
  const Candle nextDay = *Candle::from({1'800'000'000 + 86400, 1, 1, 1, 1, 0});
  EXPECT_EQ(CandlePlot::timePattern(a, a, Interval::day), QStringLiteral("HH:mm"));
  EXPECT_EQ(CandlePlot::timePattern(a, sameDay, Interval::five), QStringLiteral("HH:mm"));
  EXPECT_EQ(CandlePlot::timePattern(a, nextDay, Interval::day), QStringLiteral("dd MMM"));
  EXPECT_EQ(CandlePlot::timePattern(a, nextDay, Interval::hour), QStringLiteral("dd/MM HH:mm"));
}

TEST(CandlePlot, ThePointerPicksTheSlotUnderIt) {
  struct Case {
    double x;
    std::optional<qint64> index;
  };
  for (const Case& c :
       {Case{0, 0}, Case{33.2, 0}, Case{33.4, 1}, Case{399.9, 11}, Case{400, {}}, Case{470, {}}, Case{-1, {}}})
    EXPECT_EQ(CandlePlot::index(c.x, W, 12), c.index) << c.x;
  EXPECT_EQ(CandlePlot::index(5, W, 0), std::nullopt);

  OfflineHttpClient offline;
  Market market(MarketParts{&offline, nullptr, QUrl("http://127.0.0.1:9"), {}});
  market.bars = candles();
  CandlePlot plot(market);
  plot.resize(int(W), int(H));
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  QTest::mouseMove(&plot, QPoint(100, 50));
  EXPECT_EQ(market.hover.get(), 3);
  QTest::mouseMove(&plot, QPoint(450, 50));
  EXPECT_EQ(market.hover.get(), std::nullopt);
  QTest::mouseMove(&plot, QPoint(10, 50));
  EXPECT_EQ(market.hover.get(), 0);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&plot, &leave);
  EXPECT_EQ(market.hover.get(), std::nullopt);
}

}  // namespace
