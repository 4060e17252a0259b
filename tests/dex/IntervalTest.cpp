// Candle lengths, the candle plausibility rules, and pools turned into venues.
#include "dex/Interval.h"
#include "dex/Pools.h"
#include "model/Candle.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Kept in lower case because Pools::venue needs it so: an address in a pool's ID matches in either
// case, but the token passed in is compared as it stands.
const QString token = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// Each row of the table is checked in both directions, from the case to its minutes and from the
// minutes back to the case, so a length added on one side alone fails here.
TEST(Interval, CasesQueriesAndTitles) {
  struct Case {
    Interval interval;
    int minutes;
    const char* query;
    const char* fallback;
  };
  const Case cases[] = {
      {Interval::minute, 1, "minute?aggregate=1", "1m"},     {Interval::five, 5, "minute?aggregate=5", "5m"},
      {Interval::fifteen, 15, "minute?aggregate=15", "15m"}, {Interval::hour, 60, "hour?aggregate=1", "1h"},
      {Interval::fourHours, 240, "hour?aggregate=4", "4h"},  {Interval::day, 1440, "day?aggregate=1", "1D"}};
  // Fatal on purpose: the loop indexes allCases() by the table's positions, so a list of another
  // length must end the test first. The order of the cases is part of the check.
  ASSERT_EQ(Interval::allCases().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(Interval::allCases()[i], c.interval);
    EXPECT_EQ(c.interval.rawValue(), c.minutes);
    EXPECT_EQ(Interval::fromRawValue(c.minutes), c.interval);
    EXPECT_EQ(c.interval.query(), QString::fromLatin1(c.query));
    EXPECT_EQ(c.interval.fallbackTitle(), QString::fromLatin1(c.fallback));
    // In English ICU's narrow units give the short forms, without spaces.
    const QString title = c.interval.title();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_LE(title.size(), 5);
    EXPECT_FALSE(title.contains(u' ')) << title;
  }
  // The loop checks a title only by its shape, as the wording comes from the locale data; these
  // two lines pin the exact English text for a minute and an hour length.
  EXPECT_EQ(Interval(Interval::five).title(), QStringLiteral("5m"));
  EXPECT_EQ(Interval(Interval::fourHours).title(), QStringLiteral("4h"));
  // A number of minutes without a case gives nothing, not the nearest length: 30 and 120 lie
  // between cases, and 1441 is one more than a day.
  for (int other : {0, 2, 30, 120, 1441, -5}) EXPECT_FALSE(Interval::fromRawValue(other)) << other;
}

// A row reads time, open, high, low, close, volume. The first case is a good row, and most others
// change one number of it, so a failure points to a single rule.
TEST(Candle, RefusesMalformedAndImplausibleRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    QList<double> row;
    bool made;
  };
  // Both sides of each limit are listed. The time 4102444799 passes and 4102444800 does not, so
  // the upper bound is exclusive. With open 2 and close 2.5, a high of 2.5 passes and 2.4 fails. A
  // volume of 0 is a quiet candle and passes, while a low of 0 is refused.
  const Case cases[] = {
      {{1700000000, 2, 3, 1, 2.5, 10}, true},
      {{1700000000, 2, 3, 1, 2.5}, false},           // five numbers
      {{1700000000, 2, 3, 1, 2.5, 10, 99}, true},    // a seventh is ignored
      {{1700000000, 2, 3, 1, 2.5, 10, nan}, false},  // but must be finite
      {{1700000000, nan, 3, 1, 2.5, 10}, false},
      {{1700000000, 2, inf, 1, 2.5, 10}, false},
      {{0, 2, 3, 1, 2.5, 10}, false},
      {{-1, 2, 3, 1, 2.5, 10}, false},
      {{4102444800, 2, 3, 1, 2.5, 10}, false},
      {{4102444799, 2, 3, 1, 2.5, 10}, true},
      {{1700000000, 2, 3, 0, 2.5, 10}, false},    // low 0
      {{1700000000, 2, 3, 2.1, 2.5, 10}, false},  // low above open
      {{1700000000, 2, 3, 1, 0.5, 10}, false},    // low above close
      {{1700000000, 2, 2.5, 1, 2.5, 10}, true},   // high equal to the larger
      {{1700000000, 2, 2.4, 1, 2.5, 10}, false},
      {{1700000000, 2, 1e100, 1, 2.5, 10}, false},
      {{1700000000, 2, 3, 1, 2.5, 0}, true},
      {{1700000000, 2, 3, 1, 2.5, -1}, false},
      {{1700000000, 4, 4, 4, 4, 0}, true},  // flat
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Candle::from(cases[i].row).has_value(), cases[i].made) << "row " << i;
  // The half second must survive the conversion to a date, and the seventh number must not shift
  // the other fields.
  const Candle c = *Candle::from({1700000000.5, 2, 3, 1, 2.5, 10, 7});
  EXPECT_DOUBLE_EQ(secondsSince1970(c.date), 1700000000.5);
  EXPECT_EQ(std::tie(c.open, c.high, c.low, c.close, c.volume), std::make_tuple(2.0, 3.0, 1.0, 2.5, 10.0));
}

// Builds a pool in which every figure is present, so a figure missing from the venue was left out
// by Pools::venue. The default address is in upper case to show that the venue lowers it.
Pools::Pool pool(QString base, QString quote,
                 QString address = QStringLiteral("0xAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")) {
  Pools::Pool p;
  p.address = std::move(address);
  p.name = QStringLiteral("A / B");
  p.reserve_in_usd = QStringLiteral("1000.5");
  p.market_cap_usd = QStringLiteral("200");
  p.price_change_h24 = QStringLiteral("-3.5");
  p.volume_usd_h24 = QStringLiteral("12");
  p.base_token = std::move(base);
  p.quote_token = std::move(quote);
  p.dex = QStringLiteral("uniswap-v3-robinhood");
  return p;
}

TEST(Venue, SideAddressAndExchange) {
  const QString key = "robinhood_" + token;
  const QString other = QStringLiteral("robinhood_0x1111111111111111111111111111111111111111");
  const auto base = Pools::venue(pool(key, other), token);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->side, QStringLiteral("base"));
  EXPECT_EQ(base->pool, QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
  // The trailing "-robinhood" is dropped, the rest is split at its hyphens and each word is
  // capitalised: "uniswap-v3-robinhood" becomes "Uniswap V3".
  EXPECT_EQ(base->exchange, QStringLiteral("Uniswap V3"));
  EXPECT_EQ(base->reserve, 1000.5);
  EXPECT_EQ(base->cap, 200);
  EXPECT_EQ(base->change, -3.5);
  EXPECT_EQ(base->url(), QUrl("https://geckoterminal.com/robinhood/pools/0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));

  // With the token on both sides of the pool, base wins.
  EXPECT_EQ(Pools::venue(pool(key, key), token)->side, QStringLiteral("base"));
  const auto quote = Pools::venue(pool(other, key.toUpper()), token);
  ASSERT_TRUE(quote);
  EXPECT_EQ(quote->side, QStringLiteral("quote"));
  // A pool's market cap and price change describe its base token, so a venue on the quote side
  // leaves them empty. Reserve and volume belong to the whole pool and stay.
  EXPECT_EQ(quote->cap, std::nullopt);
  EXPECT_EQ(quote->change, std::nullopt);
  EXPECT_EQ(quote->reserve, 1000.5);
  EXPECT_EQ(quote->volume, 12);
  EXPECT_FALSE(Pools::venue(pool(other, other), token));
  // The reverse of the upper-case key above: here the token itself is in upper case, and it finds
  // no side.
  EXPECT_FALSE(Pools::venue(pool(key, other), token.toUpper().replace("0X", "0x")));

  // A pool's ID may also be 64 hexadecimal digits long, not just the 40 of an address.
  for (const char* address : {"0x"
                              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
    EXPECT_TRUE(Pools::venue(pool(key, other, address), token));
  // Refused for a length that is neither of the two, for a missing "0x", and for a letter that is
  // no hexadecimal digit.
  for (const char* address :
       {"0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag"})
    EXPECT_FALSE(Pools::venue(pool(key, other, address), token)) << address;

  struct Dex {
    const char* id;
    const char* name;
  };
  // An ID without the suffix is used whole, one that is nothing but the suffix leaves an empty
  // name, and capitals inside a word are lowered.
  for (const Dex& d :
       {Dex{"pancake-swap", "Pancake Swap"}, Dex{"-robinhood", ""}, Dex{"ALPHA-beta-robinhood", "Alpha Beta"}}) {
    Pools::Pool p = pool(key, other);
    p.dex = d.id;
    EXPECT_EQ(Pools::venue(p, token)->exchange, QString::fromLatin1(d.name)) << d.id;
  }
}

// Texts that C's strtod reads as NaN or infinity would reach `reserve`, and sorting by a NaN is
// undefined: they count as absent, like any text that does not read in full.
TEST(Venue, FiguresReadOnlyFromPlainDecimalTexts) {
  const QString key = "robinhood_" + token;
  // "1e999" is well formed but too large for a double, so it would turn into infinity. The texts
  // with spaces, a comma or a dollar sign show that nothing is trimmed or skipped to reach a
  // number.
  for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "1e999", "1,000", " 12", "$12", "12 ", ""}) {
    Pools::Pool p = pool(key, QStringLiteral("robinhood_0x1111111111111111111111111111111111111111"));
    p.reserve_in_usd = QString::fromLatin1(text);
    p.volume_usd_h24 = QString::fromLatin1(text);
    const auto v = Pools::venue(p, token);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->reserve, std::nullopt) << text;
    EXPECT_EQ(v->volume, std::nullopt) << text;
  }
  Pools::Pool p = pool(key, QStringLiteral("robinhood_0x1111111111111111111111111111111111111111"));
  // A negative reserve is a plain decimal text and passes through: the reading checks the form of
  // the text, not whether the figure makes sense.
  p.reserve_in_usd = QStringLiteral("-5");
  p.volume_usd_h24.reset();
  EXPECT_EQ(Pools::venue(p, token)->reserve, -5);
  EXPECT_EQ(Pools::venue(p, token)->volume, std::nullopt);
}

}  // namespace
