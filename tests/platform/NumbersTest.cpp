/*
 * Checks number formatting and parsing against two references: C's printf for the fixed formats,
 * and literal texts for the parsers and the locale-aware formats. Since printf follows the
 * process's numeric locale, its reference texts are made while that locale is held at "C". The
 * same values are then formatted under a German locale, where a decimal comma would give away any
 * dependence on it. The parsers must take a whole text or return nothing, including when a value
 * does not fit its type.
 */
#include "platform/Numbers.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Sets the process's numeric C locale for one scope.
class NumericLocale {
public:
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  explicit NumericLocale(const char* name) : previous(std::setlocale(LC_NUMERIC, nullptr)) {
    // An unknown or uninstalled name yields null and leaves the locale as it was; the caller must
    // look at `ok`.
    ok = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, previous.c_str()); }
  bool ok = false;

private:
  std::string previous;
};

// Assembles the format at run time: "f%%" with precision 2 and flag "+" becomes "%+.2f%%". The
// conversion must take exactly one double. The buffer holds the longest case, the largest double
// in %f with 5 decimals: 309 digits, a sign, a point and the decimals.
QString cFormat(const char* conversion, int precision, double value, const char* flags = "") {
  char buffer[512];
  const std::string format = std::string("%") + flags + "." + std::to_string(precision) + conversion;
  std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  return QString::fromLatin1(buffer);
}

// Rounding halves, negatives, tiny, huge, zero and -0, infinities.
// clang-format off
const double kValues[] = {
    0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 2.675, 0.045, -0.001, 0.1, 1.0 / 3, 99999.5,
    123456.789, 1e15 + 0.3, 9.9999949999, 1e-5, 1e-300, 5e-324, 1e21, 1e300,
    std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
// clang-format on

void expectAgreementWithC() {
  for (double v : kValues) {
    for (int decimals : {0, 1, 2, 5}) {
      // Agreement includes ties, decided on the exact binary value: 2.5 with 0 decimals gives "2"
      // and 0.125 with 2 gives "0.12". 2.675 is stored slightly below its decimal form and gives
      // "2.67".
      EXPECT_EQ(formatFixed(v, decimals), cFormat("f", decimals, v)) << v;
      EXPECT_EQ(signedPercent(v, decimals), cFormat("f%%", decimals, v, "+")) << v;
    }
    for (int significant : {1, 3, 5, 17}) EXPECT_EQ(formatGeneral(v, significant), cFormat("g", significant, v)) << v;
  }
}

TEST(Numbers, FixedAndGeneralFormatsEqualCPrintfInTheCLocale) {
  NumericLocale c("C");
  ASSERT_TRUE(c.ok);
  expectAgreementWithC();
  EXPECT_EQ(formatFixed(1.5, 2), "1.50");
  EXPECT_EQ(formatGeneral(0.000123456, 5), "0.00012346");
  EXPECT_EQ(formatGeneral(1234567.0, 5), "1.2346e+06");
  EXPECT_EQ(formatGeneral(2.5, 0), "2");  // C reads a precision of 0 as 1
  // A negative number of decimals counts as 0, and the tie then goes to the even digit.
  EXPECT_EQ(formatFixed(2.5, -3), "2");
  EXPECT_EQ(signedPercent(-95.1, 2), "-95.10%");
  EXPECT_EQ(signedPercent(0, 1), "+0.0%");
}

TEST(Numbers, FixedFormatsIgnoreAGermanCLocale) {
  QStringList expected;
  {
    // The scope ends before the German locale is set, so the expected texts carry points and each
    // guard restores what it found.
    NumericLocale c("C");
    for (double v : kValues) expected << cFormat("f", 2, v) << cFormat("g", 5, v);
  }

  NumericLocale german("de_DE.UTF-8");
  if (!german.ok) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  // Proves that the locale has really taken hold; without that the comparison below could pass for
  // nothing.
  ASSERT_EQ(cFormat("f", 2, 1.5), "1,50");  // the trap these formats avoid
  QStringList actual;
  // Must append in the same order as the expected list, fixed then general for each value, as the
  // lists are compared whole.
  for (double v : kValues) actual << formatFixed(v, 2) << formatGeneral(v, 5);
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(parseDouble(u"1.5"), 1.5);
  EXPECT_EQ(parseDouble(u"1,5"), std::nullopt);
}

TEST(Numbers, ParseDoubleIsStrict) {
  struct Case {
    const char16_t* text;
    std::optional<double> expected;
  };
  // The range is judged after rounding: 5e-324, the smallest positive double, is accepted, while
  // 1e-400 would become zero and is refused like the overflowing 1e400.
  const Case cases[] = {
      {u"0", 0.0},
      {u"1.5", 1.5},
      {u"-1.5", -1.5},
      {u".5", 0.5},
      {u"1e10", 1e10},
      {u"1E-5", 1e-5},
      {u"0.1", 0.1},
      {u"5e-324", 5e-324},
      {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u" 1", std::nullopt},
      {u"1 ", std::nullopt},
      {u"\t1", std::nullopt},
      {u"+1", std::nullopt},
      {u"--1", std::nullopt},
      {u"1,5", std::nullopt},
      {u"1.5.2", std::nullopt},
      {u"1e", std::nullopt},
      {u"0x10", std::nullopt},
      {u"nan", std::nullopt},
      {u"NaN", std::nullopt},
      {u"-nan", std::nullopt},
      {u"inf", std::nullopt},
      {u"-INF", std::nullopt},
      {u"Infinity", std::nullopt},
      {u"infinity", std::nullopt},
      {u"1e400", std::nullopt},
      {u"-1e400", std::nullopt},
      {u"1e-400", std::nullopt},  // underflows to zero
      {u"\u0661", std::nullopt},  // ARABIC-INDIC DIGIT ONE
      {u"\uFF11", std::nullopt},  // FULLWIDTH DIGIT ONE
  };
  for (const Case& c : cases) EXPECT_EQ(parseDouble(c.text), c.expected) << QString::fromUtf16(c.text);
  // -0 keeps its sign; an embedded NUL does not end the text.
  EXPECT_TRUE(std::signbit(parseDouble(u"-0").value()));
  // The literal is split because "\02" would be read as a single octal escape. The explicit length
  // of 3 keeps the NUL and the 2 in the view.
  EXPECT_EQ(parseDouble(QStringView(u"1\0"
                                    "2",
                                    3)),
            std::nullopt);
}

TEST(Numbers, ParseIntegerIsStrictAndCovers64Bits) {
  struct Case {
    const char16_t* text;
    std::optional<qint64> expected;
  };
  // The negative range reaches one further than the positive, so the minimum cannot be parsed as a
  // positive qint64 and then negated. Leading zeros do not mean octal: "007" is 7.
  const Case cases[] = {
      {u"0", 0},
      {u"-0", 0},
      {u"007", 7},
      {u"9223372036854775807", std::numeric_limits<qint64>::max()},
      {u"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {u"9223372036854775808", std::nullopt},
      {u"-9223372036854775809", std::nullopt},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"+1", std::nullopt},
      {u" 1", std::nullopt},
      {u"1 ", std::nullopt},
      {u"1.0", std::nullopt},
      {u"1e3", std::nullopt},
      {u"0x1", std::nullopt},
      {u"\u0663", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.expected) << QString::fromUtf16(c.text);
}

TEST(Numbers, LocaleFormatsComeFromIcu) {
  struct Case {
    QString actual, expected;
  };
  // The minimum is included because its absolute value does not fit in a qint64. A language alone
  // and a language with a region must both work as locale names.
  const Case cases[] = {
      {groupedInteger(1234567, "en"), "1,234,567"},
      {groupedInteger(-1234567, "en"), "-1,234,567"},
      {groupedInteger(999, "en"), "999"},
      {groupedInteger(std::numeric_limits<qint64>::min(), "en"), "-9,223,372,036,854,775,808"},
      {groupedInteger(1234567, "de"), "1.234.567"},
      {groupedInteger(1234567, "de-DE"), "1.234.567"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Numbers, PercentsTakeExactlyTheirDigitsAndZeroReadsPlus) {
  struct Case {
    double fraction;
    bool alwaysSigned;
    const char* locale;
    QString text;
  };
  // The input is a fraction, so 0.0123 reads 1.23%. Negative zero must not show its sign bit: with
  // signs on, it reads "+0.00%" like plain zero. German puts a no-break space before the percent
  // sign.
  const Case cases[] = {
      {0.0123, false, "en", "1.23%"},
      {0.5, false, "en", "50.00%"},
      {0.021, true, "en", "+2.10%"},
      {-0.021, true, "en", "-2.10%"},
      {0.0, true, "en", "+0.00%"},
      {-0.0, true, "en", "+0.00%"},
      {0.0123, false, "de", QString::fromUtf8("1,23\u00a0%")},
  };
  for (const Case& c : cases) EXPECT_EQ(formatPercent(c.fraction, 2, c.alwaysSigned, c.locale), c.text) << c.fraction;
}

TEST(Numbers, CompactFormsTakeTheirFractionDigits) {
  struct Case {
    double value;
    int maxFractionDigits;
    const char* locale;
    QString number, dollars;
  };
  // The digit count is a maximum, so 45600 gives "45.6K" without a trailing zero, and -1 acts as
  // 0. Rounding can move a value up a unit: 999999 is 999.999 thousand, which rounds to 1000
  // thousand and is written "1M". In German the dollar sign comes last, after a no-break space.
  const Case cases[] = {
      {1234, 2, "en", "1.23K", "$1.23K"},
      {1234567, 2, "en", "1.23M", "$1.23M"},
      {12345.678, 2, "en", "12.35K", "$12.35K"},
      {45600, 2, "en", "45.6K", "$45.6K"},
      {1500, 2, "en", "1.5K", "$1.5K"},
      {2000000, 2, "en", "2M", "$2M"},
      {2300000, 2, "en", "2.3M", "$2.3M"},
      {950, 2, "en", "950", "$950"},
      {999, 2, "en", "999", "$999"},
      {999999, 2, "en", "1M", "$1M"},
      {0.5, 2, "en", "0.5", "$0.5"},
      {0, 2, "en", "0", "$0"},
      {-1234, 2, "en", "-1.23K", "-$1.23K"},
      {2.5e9, 2, "en", "2.5B", "$2.5B"},
      {1234, 1, "en", "1.2K", "$1.2K"},
      {12345.678, 1, "en", "12.3K", "$12.3K"},
      {1234, 0, "en", "1K", "$1K"},
      {1234, -1, "en", "1K", "$1K"},
      {1500, 2, "en_US", "1.5K", "$1.5K"},
      {2300000, 2, "de", QString::fromUtf8("2,3\u00A0Mio."), QString::fromUtf8("2,3\u00A0Mio.\u00A0$")},
      {1234567, 2, "de-DE", QString::fromUtf8("1,23\u00A0Mio."), QString::fromUtf8("1,23\u00A0Mio.\u00A0$")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.maxFractionDigits << " in " << c.locale);
    // Both forms are checked from the same row, so the currency form has to round and pick its
    // unit just as the plain number does.
    EXPECT_EQ(compactNumber(c.value, c.maxFractionDigits, c.locale), c.number);
    EXPECT_EQ(compactCurrency(c.value, c.maxFractionDigits, c.locale), c.dollars);
  }
}

}  // namespace
