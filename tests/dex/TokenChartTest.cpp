// The token card: which content and texts the market object's state gives, and the card drawn
// offscreen with its plot read back at computed pixels.
#include "dex/CandlePlot.h"
#include "dex/ChartFormats.h"
#include "dex/DEXArtworkCache.h"
#include "dex/Market.h"
#include "dex/TokenChart.h"
#include "platform/fake/FakeClock.h"
#include "support/OfflineHttpClient.h"
#include "support/QtPrinters.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Look = TokenChart::Look;

const QString token = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// Even candles rise by 2 and odd ones fall by 2, from a base that cycles through 10 to 13. Candle
// 2 opens at 12, closes at 14 and has volume 102; candle 11, the last by default, opens at 15,
// closes at 13 and has volume 111. The expected texts below rest on these numbers.
QList<Candle> bars(int n = 12) {
  QList<Candle> out;
  for (int i = 0; i < n; ++i) {
    const double base = 10 + i % 4;
    const bool up = i % 2 == 0;
    // The row runs time, open, high, low, close, volume. The result is dereferenced unchecked, so
    // a row must make a valid candle; high and low enclose the body for that.
    out << *Candle::from(
        {1'800'000'000.0 + i * 300, up ? base : base + 2, base + 3, base - 1, up ? base + 2 : base, 100.0 + i});
  }
  return out;
}

Venue venue(std::optional<double> change = 3.456, std::optional<double> cap = 2'500'000) {
  return {
      QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "base", "Uniswap V3", 50000.25, 2400, cap, change};
}

// The client and clock come first because market and cache are built from them, and members are
// destroyed in reverse order. The quote source yields nothing, so a quote is there only when a
// test assigns one.
struct Card : ::testing::Test {
  FakeClock clock;
  OfflineHttpClient offline;
  Market market{
      MarketParts{&offline, &clock, QUrl("http://127.0.0.1:9"),
                  [](QString, CancelToken) -> QCoro::Task<std::optional<DEXQuote>> { co_return std::nullopt; }}};
  DEXArtworkCache cache{offline, clock};
  // Collects the addresses the card asks to open, in place of a browser.
  QList<QUrl> opened;
};

TEST_F(Card, ChartTextsFollowTheFocusCandle) {
  market.bars = bars();
  market.venue = venue();
  market.pair = QStringLiteral("WETH / USDC");
  // A Look is a snapshot of the market at the time of the call, so it is taken again after each
  // change of state.
  Look l = TokenChart::look(market);
  EXPECT_EQ(l.content, Look::Content::chart);
  EXPECT_EQ(l.pair, QStringLiteral("WETH / USDC"));
  EXPECT_EQ(l.exchange, QStringLiteral("Uniswap V3"));
  EXPECT_EQ(l.price, QStringLiteral("$13.00"));  // the last candle's close
  EXPECT_EQ(l.change, QStringLiteral("24h +3.46%"));
  EXPECT_FALSE(l.changeLoss);
  EXPECT_EQ(l.when, QStringLiteral("Last candle · ") + chart::stamp(bars().last().date));
  EXPECT_EQ(l.volume, QStringLiteral("Vol $111.00"));
  ASSERT_EQ(l.stats.size(), 3);
  EXPECT_EQ(l.stats[0].title, QStringLiteral("Liquidity"));
  EXPECT_EQ(l.stats[0].value, QStringLiteral("$50.00K"));
  EXPECT_EQ(l.stats[1].value, QStringLiteral("$2.40K"));
  EXPECT_EQ(l.stats[2].title, QStringLiteral("MCap"));
  EXPECT_EQ(l.stats[2].value, QStringLiteral("$2.50M"));
  EXPECT_EQ(l.pool, QUrl("https://geckoterminal.com/robinhood/pools/0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));

  // The pointer over the third candle: its close and time, no change label, no prefix.
  market.hover = 2;
  l = TokenChart::look(market);
  EXPECT_EQ(l.price, QStringLiteral("$14.00"));
  EXPECT_FALSE(l.change);
  EXPECT_EQ(l.when, chart::stamp(bars()[2].date));
  EXPECT_EQ(l.volume, QStringLiteral("Vol $102.00"));
}

TEST_F(Card, ChangeLabelsAndStatCells) {
  market.bars = bars();
  struct Case {
    std::optional<double> change;
    std::optional<QString> text;
    bool loss;
  };
  // The sign comes from the value and not from the rounded text: -0.004 prints as -0.00 and still
  // counts as a loss, while 0 gets a plus. NaN and no value both leave the label out.
  const Case cases[] = {{3.456, "24h +3.46%", false},
                        {-12.5, "24h -12.50%", true},
                        {0, "24h +0.00%", false},
                        {-0.004, "24h -0.00%", true},
                        {std::numeric_limits<double>::quiet_NaN(), {}, false},
                        {{}, {}, false}};
  for (const Case& c : cases) {
    market.venue = venue(c.change);
    const Look l = TokenChart::look(market);
    EXPECT_EQ(l.change, c.text);
    if (c.text) {
      EXPECT_EQ(l.changeLoss, c.loss) << *c.text;
    }
  }
  // A missing, zero or negative cap drops the third cell for a venue. A quote behaves differently
  // and shows its zero, as the next test checks.
  for (std::optional<double> cap : {std::optional<double>(), std::optional<double>(0), std::optional<double>(-1)}) {
    market.venue = venue(1, cap);
    EXPECT_EQ(TokenChart::look(market).stats.size(), 2);
  }
  // A missing reserve keeps its cell and shows a dash, so the cells after it don't move.
  Venue bare = venue();
  bare.reserve.reset();
  market.venue = bare;
  EXPECT_EQ(TokenChart::look(market).stats[0].value, QStringLiteral("—"));
}

TEST_F(Card, QuoteAndPlaceholderStates) {
  // Candles without a venue count as none.
  market.bars = bars();
  EXPECT_EQ(TokenChart::look(market).content, Look::Content::placeholder);
  market.bars = QList<Candle>{};

  market.busy = true;
  Look l = TokenChart::look(market);
  EXPECT_EQ(l.content, Look::Content::placeholder);
  EXPECT_TRUE(l.loadingRow);
  EXPECT_FALSE(l.retry);
  EXPECT_EQ(l.refresh, Look::Refresh::progress);
  EXPECT_FALSE(l.refreshEnabled);

  market.busy = false;
  l = TokenChart::look(market);
  EXPECT_FALSE(l.loadingRow);
  EXPECT_TRUE(l.retry);
  EXPECT_TRUE(l.refreshEnabled);

  // Waiting and the issue stay set for the quote checks further down, which is why the quote's
  // retry is first seen held back.
  market.waiting = true;
  market.issue = QStringLiteral("GeckoTerminal rate limit. Retrying in a minute.");
  l = TokenChart::look(market);
  EXPECT_FALSE(l.loadingRow);
  EXPECT_FALSE(l.retry);
  EXPECT_EQ(l.refresh, Look::Refresh::clock);
  EXPECT_FALSE(l.refreshEnabled);
  EXPECT_EQ(l.issue, QStringLiteral("GeckoTerminal rate limit. Retrying in a minute."));

  // This moment falls in January 2027 in every time zone, so the search for "2027" below really
  // shows that the year is left out.
  const Date seen = dateFromSeconds(1'800'000'000);
  market.quote = DEXQuote{QStringLiteral("WETH / USDC"), 900, 12, std::nullopt, 0, 3012.55, seen};
  l = TokenChart::look(market);
  EXPECT_EQ(l.content, Look::Content::quote);
  EXPECT_EQ(l.exchange, QStringLiteral("DEX Screener"));
  EXPECT_EQ(l.price, QStringLiteral("$3012.55"));
  EXPECT_FALSE(l.change);
  ASSERT_EQ(l.stats.size(), 3);  // a cap of 0 is shown here
  EXPECT_EQ(l.stats[2].value, QStringLiteral("$0.00"));
  EXPECT_TRUE(l.lastSeen.startsWith(QStringLiteral("Last seen · ")));
  EXPECT_FALSE(l.lastSeen.contains(QStringLiteral("2027")));
  EXPECT_FALSE(l.quoteRetry);  // held back
  market.waiting = false;
  market.busy = true;
  l = TokenChart::look(market);
  EXPECT_TRUE(l.quoteProgress);
  EXPECT_FALSE(l.quoteRetry);
  market.busy = false;
  EXPECT_TRUE(TokenChart::look(market).quoteRetry);
}

// Compares channel by channel, since a blended colour can be off by a step or so from rounding.
bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(Card, DrawnOffscreenWithThePlotWhereItsScaleSays) {
  market.bars = bars();
  market.venue = venue();
  market.pair = QStringLiteral("WETH / USDC");
  TokenChart card(market, token, cache, [this](const QUrl& u) { opened << u; });
  // Black adds nothing to a translucent colour drawn over it, so a volume bar should read as 0.42
  // of the candle's colour. Another background would spoil that sum.
  card.setPalette([] {
    QPalette p;
    p.setColor(QPalette::Window, Qt::black);
    return p;
  }());
  card.setAutoFillBackground(true);
  card.resize(396, 520);
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  QTest::qWait(20);
  auto* plot = card.findChild<CandlePlot*>();
  ASSERT_TRUE(plot && plot->isVisible());
  EXPECT_GE(plot->height(), 112);
  const QImage image = card.grab().toImage();
  const QPoint origin = plot->mapTo(&card, QPoint(0, 0));
  // Taken from the plot's own scale at its real size, so the probes follow the layout and not
  // fixed coordinates.
  const CandlePlot::Scale s = CandlePlot::scale(QSizeF(plot->size()), market.bars.get());
  const double ratio = image.devicePixelRatio();
  // Takes plot coordinates, shifts them to the card and turns them into image pixels: at a ratio
  // of 2, card x 10 is column 20.
  const auto pixel = [&](double x, double y) {
    return image.pixelColor(int((origin.x() + x) * ratio), int((origin.y() + y) * ratio));
  };
  // A grid line between two candles, a gain and a loss body, and a volume bar.
  EXPECT_EQ(pixel(s.step * 3, 6), hexColor(0x262629));
  // Candle 0 goes from 10 to 12, a gain, and candle 1 from 13 to 11, a loss.
  for (int i : {0, 1}) {
    const Candle& c = market.bars.get()[i];
    const QColor colour = c.close >= c.open ? gain() : loss();
    EXPECT_EQ(pixel(s.step * (i + 0.5), (s.y(c.open) + s.y(c.close)) / 2), colour) << i;
    // A volume equal to vmax gives a bar 28 high, standing 20 above the plot's bottom edge; the
    // probe hits the middle of it.
    const double vh = c.volume / s.vmax * 28;
    const QColor bar = pixel(s.step * (i + 0.5), plot->height() - 20 - vh / 2);
    EXPECT_TRUE(near(bar, QColor(int(colour.red() * 0.42), int(colour.green() * 0.42), int(colour.blue() * 0.42)), 4))
        << i;
  }

  // Hovering the plot changes the price row; the interval buttons only ask for an interval.
  QTest::mouseMove(plot, QPoint(int(s.step * 2.5), 40));
  // Two and a half steps in is the middle of the third slot, hence index 2.
  EXPECT_EQ(market.hover.get(), 2);
  QTest::qWait(5);
  // Hidden labels are skipped, since their text isn't what the user sees.
  QStringList texts;
  for (QLabel* label : card.findChildren<QLabel*>())
    if (label->isVisible()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("$14.00"))) << texts;
  QList<QAbstractButton*> buttons = card.findChildren<QAbstractButton*>();
  QAbstractButton* hour = nullptr;
  QAbstractButton* gecko = nullptr;
  for (QAbstractButton* b : buttons) {
    if (b->text() == Interval(Interval::hour).title()) hour = b;
    if (b->text() == QStringLiteral("GeckoTerminal")) gecko = b;
  }
  ASSERT_TRUE(hour && gecko);
  hour->click();
  EXPECT_EQ(market.wantedInterval(), Interval::hour);
  EXPECT_FALSE(hour->isChecked());  // the highlight waits for the hour's candles
  gecko->click();
  // Exactly one address is expected, so this also shows that the interval button opened nothing.
  EXPECT_EQ(opened, QList<QUrl>{venue().url()});
}

}  // namespace
