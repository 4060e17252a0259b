#include "platform/DateText.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Thursday 31 December 2026, 15:07:09 UTC.
const Date lastDay = dateFromSeconds(1798729629.0);

// The C library reads TZ again only when asked: after setting it and after putting it back.
struct InUTC {
  std::optional<ScopedEnv> zone{std::in_place, "TZ", QByteArray("UTC")};
  InUTC() { tzset(); }
  ~InUTC() {
    zone.reset();
    tzset();
  }
};

TEST(DateText, SkeletonsAndTheShortTimeFollowTheLocale) {
  InUTC utc;
  struct Case {
    const char* locale;
    const char* skeleton;
    QString text;
  };
  const Case cases[] = {
      {"en_US", "dMMM", "Dec 31"},     {"de_DE", "dMMM", "31. Dez."}, {"en_GB", "dMMM", "31 Dec"},
      {"en_US", "MMM", "Dec"},         {"de_DE", "MMM", "Dez"},       {"en_US", "EEEE", "Thursday"},
      {"de_DE", "EEEE", "Donnerstag"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(skeletonText(lastDay, k.skeleton, k.locale), k.text) << k.locale << " " << k.skeleton;
  // ICU puts a narrow no-break space before the day period.
  EXPECT_EQ(dateText(lastDay, DateStyle::shortTime, "en_US"), QString::fromUtf8("3:07\u202FPM"));
  EXPECT_EQ(dateText(lastDay, DateStyle::shortTime, "de_DE"), "15:07");
  EXPECT_EQ(dateText(lastDay, DateStyle::abbreviated, "en_US"), "Dec 31, 2026");
  // ICU 72's own data, pinned: a newer ICU that moves a space or a mark shows up here.
  const struct {
    const char* locale;
    QString time, dateTime;
  } pinned[] = {
      {"en_US", QStringLiteral("3:07\u202FPM"), QStringLiteral("Dec 31, 2026, 3:07\u202FPM")},
      {"de_DE", "15:07", "31. Dez. 2026, 15:07"},
      {"ar_EG", QStringLiteral("\u0663:\u0660\u0667 \u0645"),
       QStringLiteral("\u0663\u0661 \u062F\u064A\u0633\u0645\u0628\u0631 \u0662\u0660\u0662\u0666\u060C "
                      "\u0663:\u0660\u0667 \u0645")},
      {"ja_JP", "15:07", QStringLiteral("2026\u5E7412\u670831\u65E5 15:07")},
  };
  for (const auto& k : pinned) {
    EXPECT_EQ(dateText(lastDay, DateStyle::shortTime, k.locale), k.time) << k.locale;
    EXPECT_EQ(dateText(lastDay, DateStyle::abbreviatedTime, k.locale), k.dateTime) << k.locale;
  }
}

TEST(DateText, WeekdaysRunFromSundayAndTheWeekStartsWhereTheLocaleSays) {
  EXPECT_EQ(weekdayNames("en_US"),
            QStringList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}));
  EXPECT_EQ(narrowWeekdays("en_US"), QStringList({"S", "M", "T", "W", "T", "F", "S"}));
  EXPECT_EQ(narrowWeekdays("de_DE"), QStringList({"S", "M", "D", "M", "D", "F", "S"}));
  EXPECT_EQ(firstWeekday("en_US"), 1);
  EXPECT_EQ(firstWeekday("de_DE"), 2);
  EXPECT_EQ(firstWeekday("en_GB"), 2);
  EXPECT_EQ(firstWeekday("en"), 1);
}

}  // namespace
