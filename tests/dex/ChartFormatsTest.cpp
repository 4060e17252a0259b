// The chart's number and date texts: fixed printf forms that no locale changes.
#include "dex/ChartFormats.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(ChartFormats, PriceDecimalsFollowTheScale) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::optional<double> scale;
    const char* text;
  };
  // The texts follow one rule for positive values from 0.00000001 up: 3 minus floor(log10(scale))
  // decimals, at least 2, with the value itself as the scale when none is given. So 0.0123 gets 3
  // + 2 = 5 and reads 0.01230, while 100 would get 1 and is raised to 2. Zero, negative and
  // smaller values take a short form of three significant digits, whatever the scale.
  const Case cases[] = {
      {0, {}, "0"},
      {-0.5, {}, "-0.5"},
      {-1234, {}, "-1.23e+03"},
      {0.000000005, {}, "5e-09"},
      {0.00000001, {}, "0.00000001000"},
      {0.0000001234, {}, "0.0000001234"},
      {0.0123, {}, "0.01230"},
      {0.5, {}, "0.5000"},
      {1, {}, "1.000"},
      {2, {}, "2.000"},
      {10, {}, "10.00"},
      {100, {}, "100.00"},
      {1234.5, {}, "1234.50"},
      {1000000, {}, "1000000.00"},
      {3.2, 0.015, "3.20000"},
      {1.5, 0.002, "1.500000"},
      {68000, 120, "68000.00"},
      {3.21, -5, "3.210000000000"},
      {-2, 0.5, "-2"},
      {nan, {}, "nan"},
      {2, nan, "2.000000000000"},
      {2, inf, "2.00"},  // the decimal count cannot be computed: the fewest
      {inf, {}, "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(chart::price(c.value, c.scale), QString::fromUtf8(c.text)) << c.value;
}

TEST(ChartFormats, DollarsStepToThousandsMillionsAndBillions) {
  struct Case {
    std::optional<double> value;
    const char* text;
  };
  // The unit is chosen before rounding, so 999999 is still in thousands and reads $1000.00K.
  // Nothing follows billions, and negative amounts are never shortened. A missing, infinite or NaN
  // value becomes a dash.
  const Case cases[] = {{{}, "—"},
                        {std::numeric_limits<double>::infinity(), "—"},
                        {std::numeric_limits<double>::quiet_NaN(), "—"},
                        {0, "$0.00"},
                        {0.004, "$0.00"},
                        {999.994, "$999.99"},
                        {1000, "$1.00K"},
                        {999999, "$1000.00K"},
                        {1000000, "$1.00M"},
                        {2500000, "$2.50M"},
                        {1000000000, "$1.00B"},
                        {1234567890, "$1.23B"},
                        {1000000000000, "$1000.00B"},
                        {-5000, "$-5000.00"},
                        {-2500000, "$-2500000.00"}};
  for (const Case& c : cases) EXPECT_EQ(chart::dollars(c.value), QString::fromUtf8(c.text));
}

TEST(ChartFormats, ChangesAlwaysCarryTheirSign) {
  EXPECT_EQ(chart::change(3.456), QStringLiteral("+3.46%"));
  EXPECT_EQ(chart::change(-12.5), QStringLiteral("-12.50%"));
  EXPECT_EQ(chart::change(0), QStringLiteral("+0.00%"));
  // The sign comes from the value before rounding, so a tiny loss keeps its minus although its
  // digits are zeros.
  EXPECT_EQ(chart::change(-0.004), QStringLiteral("-0.00%"));
}

TEST(ChartFormats, FixedFormsIgnoreAGermanLocale) {
  // setlocale returns null when the system lacks the locale. Under it plain printf writes a
  // decimal comma, 1,500 for 1.5.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  EXPECT_EQ(chart::price(1.5, std::nullopt), QStringLiteral("1.500"));
  EXPECT_EQ(chart::dollars(2500000), QStringLiteral("$2.50M"));
  EXPECT_EQ(chart::change(1.25), QStringLiteral("+1.25%"));
  // The locale is global to the process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST(ChartFormats, StampsInTheUsersTimeZone) {
  ScopedEnv zone("TZ", "Europe/Berlin");
  // Makes the C library read the changed TZ.
  tzset();
  // 3 March 2027, 13:05 UTC is 14:05 in Berlin.
  const Date date = dateFromSeconds(1804079100);
  EXPECT_EQ(chart::stamp(date), QString::fromUtf8("03 Mar · 14:05"));
  EXPECT_EQ(chart::stamp(date, "HH:mm"), QStringLiteral("14:05"));
  EXPECT_EQ(chart::stamp(date, "dd/MM HH:mm"), QStringLiteral("03/03 14:05"));
  EXPECT_EQ(chart::stamp(date, "dd MMM"), QStringLiteral("03 Mar"));
}

}  // namespace
