/*
 * Runs internetDate over a table of texts and compares the result, in seconds since 1970, with an
 * expected value or with no date at all.
 */
#include "platform/InternetDates.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(InternetDate, ReadsOnlyTheInternetForm) {
  const double noon = 1714564800;  // 2024-05-01T12:00:00Z
  struct Case {
    const char* text;
    bool fractional;
    std::optional<double> seconds;
  };
  // An offset is subtracted to get UTC: 14:00:00+02:00 is noon, and 12:00:00+0200, accepted
  // without the colon, is 10:00 UTC, so noon - 7200. The fractional flag demands one form: a text
  // with .250 fails when it is false, and one without a fraction fails when it is true.
  const Case cases[] = {
      {"2024-05-01T12:00:00Z", false, noon},
      {"2024-05-01T14:00:00+02:00", false, noon},
      {"2024-05-01T07:30:00-04:30", false, noon},
      {"2024-05-01T12:00:00.250Z", true, noon + 0.25},
      {"2024-05-01T12:00:00.250Z", false, std::nullopt},
      {"2024-05-01T12:00:00Z", true, std::nullopt},
      {"2024-05-01T12:00:00.Z", true, std::nullopt},
      {"2024-05-01 12:00:00", false, std::nullopt},
      {"2024-05-01T12:00:00", false, std::nullopt},
      {"2024-05-01t12:00:00z", false, std::nullopt},
      {"2024-05-01T12:00Z", false, std::nullopt},
      {"1714564800", false, std::nullopt},
      {"2024-02-30T12:00:00Z", false, std::nullopt},
      {"2024-13-01T12:00:00Z", false, std::nullopt},
      {"2024-05-01T24:00:00Z", false, std::nullopt},
      {"2024-05-01T12:60:00Z", false, std::nullopt},
      {"2024-05-01T12:00:60Z", false, std::nullopt},
      {"2024-05-01T12:00:00+24:00", false, std::nullopt},
      {"2024-05-01T12:00:00+0200", false, noon - 7200},
      {" 2024-05-01T12:00:00Z", false, std::nullopt},
      {"2024-05-01T12:00:00Z ", false, std::nullopt},
      {"2024-02-29T00:00:00Z", false, 1709164800},
      {"1970-01-01T00:00:00Z", false, 0},
      {"9999-12-31T23:59:59Z", false, std::nullopt},  // beyond what a date holds
  };
  for (const Case& c : cases) {
    const std::optional<Date> date = internetDate(QString::fromLatin1(c.text), c.fractional);
    // Stops the test on a mismatch, so *c.seconds below is read only when it holds a value.
    ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
    if (date) {
      EXPECT_DOUBLE_EQ(secondsSince1970(*date), *c.seconds) << c.text;
    }
  }
}

}  // namespace
