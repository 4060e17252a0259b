// Decoding a 5 MB GeckoTerminal pools reply into the token's venues, and one draw of the 72-candle
// plot with a hovered candle at the card's size: medians of 20 runs each. The aims are under
// 25 ms for the decode and under 2 ms for a draw.
#include "Measure.h"
#include "dex/CandlePlot.h"
#include "dex/Pools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times two pieces of work in turn, each on input built in memory beforehand so that neither
// network nor disk enters the figures. The generated JSON body goes through Pools::decode,
// Pools::venue and a sort, and a fixed list of bars is drawn over and over on one image. This
// token is both written into each pool as its base and passed to Pools::venue, so the generator
// and the decoding loop must go on sharing it. Both loops make one pass more than they record.
const QString token = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// Pools in the API's documented shape, with every member it sends, until the body reaches 5 MB.
QByteArray poolsReply(qsizetype bytes) {
  // The size is tested before each pool is added, so the body ends a little past `bytes`, never
  // inside a pool.
  QByteArray out = "{\"data\": [";
  for (int i = 0; out.size() < bytes; ++i) {
    // The padding keeps each address at 42 characters: i = 31 gives "0x", 38 times 'a', then "1f".
    const QByteArray address = "0x" + QByteArray::number(i, 16).rightJustified(40, 'a');
    const QByteArray quote = "0x" + QByteArray::number(i + 7, 16).rightJustified(40, 'b');
    if (i) out += ',';
    out += R"({"id": "robinhood_)" + address + R"(", "type": "pool", "attributes": {"base_token_price_usd": "3012.55",
      "base_token_price_native_currency": "1.0", "quote_token_price_usd": "1.0", "quote_token_price_native_currency": "0.00033",
      "base_token_price_quote_token": "3012.55", "quote_token_price_base_token": "0.00033", "address": ")" +
           address +
           R"(", "name": "WETH / USDC 0.05%", "pool_created_at": "2025-07-01T10:00:00Z", "fdv_usd": "1200000",
      "market_cap_usd": "1000000.5", "price_change_percentage": {"m5": "0", "m15": "0.1", "m30": "0.1", "h1": "0.2", "h6": "-1", "h24": "2.5"},
      "transactions": {"m5": {"buys": 1, "sells": 0, "buyers": 1, "sellers": 0}, "m15": {"buys": 3, "sells": 1, "buyers": 2, "sellers": 1},
        "h1": {"buys": 9, "sells": 4, "buyers": 6, "sellers": 3}, "h24": {"buys": 80, "sells": 71, "buyers": 40, "sellers": 33}},
      "volume_usd": {"m5": "10", "m15": "20", "m30": "40", "h1": "100", "h6": "600", "h24": "2400.75"}, "reserve_in_usd": ")" +
           QByteArray::number(50000 + i) + R"("},
      "relationships": {"base_token": {"data": {"id": "robinhood_)" +
           token.toUtf8() + R"(", "type": "token"}},
        "quote_token": {"data": {"id": "robinhood_)" +
           quote + R"(", "type": "token"}},
        "dex": {"data": {"id": "uniswap-v3-robinhood", "type": "dex"}}}})";
  }
  return out + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin as it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = 20;

  const QByteArray body = poolsReply(5'000'000);
  std::vector<double> decode;
  qsizetype venues = 0;
  for (int i = 0; i < runs + 1; ++i) {
    const double ms = timed([&] {
      // Made inside the timed work, so filling, sorting and freeing the list all count; only its
      // size leaves, for the report.
      QList<Venue> list;
      for (const Pools::Pool& p : Pools::decode(body).data)
        if (auto v = Pools::venue(p, token)) list.append(*v);
      // Largest reserve first, a missing one counting as 0. The body's reserve_in_usd climbs with
      // i, so the sort has the whole order to turn round.
      std::stable_sort(list.begin(), list.end(),
                       [](const Venue& a, const Venue& b) { return a.reserve.value_or(0) > b.reserve.value_or(0); });
      venues = list.size();
    });
    if (i) decode.push_back(ms);  // the first run warms the allocator
  }
  std::printf("DEX pools reply of %.1f MB (%lld venues) decoded: median %.2f ms over %d runs (aim: under 25 ms)\n",
              double(body.size()) / 1e6, static_cast<long long>(venues), median(decode), runs);

  QList<Candle> bars;
  for (int i = 0; i < 72; ++i) {
    const double base = 100 + (i % 12), up = i % 2 == 0;
    // Even bars rise and odd ones fall, within a high and low that enclose both ends: i = 13 has
    // base 101 and runs from 105 to 101, between 106 and 100.
    bars << *Candle::from(
        {1'800'000'000.0 + i * 300, up ? base : base + 4, base + 5, base - 1, up ? base + 4 : base, 1000.0 + 10 * i});
  }
  QImage canvas(380, 220, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> draws;
  for (int i = 0; i < runs + 1; ++i) {
    // Cleared outside the timing, so the figure holds the painter and the plot alone.
    canvas.fill(Qt::black);
    const double ms = timed([&] {
      QPainter p(&canvas);
      CandlePlot::draw(p, QSizeF(canvas.size()), bars, Interval::five, 40);
    });
    if (i) draws.push_back(ms);
  }
  std::printf("72-candle plot with a hovered candle, 380 x 220: median %.3f ms a draw over %d runs (aim: under 2 ms)\n",
              median(draws), runs);
  return 0;
}
