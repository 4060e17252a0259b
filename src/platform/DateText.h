#pragma once
// Dates written for the user by ICU in a locale and the host's time zone, without a time:
// numeric ("5/1/2024" in en_US) or abbreviated ("May 1, 2024"). `locale` is an ICU identifier.

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

// `numericTime` adds the locale's short time ("5/1/2024, 3:07 PM"), `abbreviatedTime` adds it to
// the abbreviated date ("May 1, 2024, 3:07 PM"); `shortTime` is that time alone ("3:07 PM").
enum class DateStyle { numeric, abbreviated, numericTime, abbreviatedTime, shortTime };

QString dateText(Date date, DateStyle style, const QString& locale);
// The same for a time in seconds since 1970, which may lie past the years a Date holds.
QString dateText(double seconds, DateStyle style, const QString& locale);

// The fields of an ICU skeleton in the locale's order and form: "dMMM" gives "Dec 31" in en_US
// and "31. Dez." in de_DE, "MMM" the month alone, "EEEE" the weekday's full name.
QString skeletonText(Date date, const QString& skeleton, const QString& locale);

// The weekday names from Sunday on: full ("Sunday"), and narrow standalone ("S"), seven each.
QStringList weekdayNames(const QString& locale);
QStringList narrowWeekdays(const QString& locale);
// The day that heads the week where the locale is at home: 1 = Sunday … 7 = Saturday.
int firstWeekday(const QString& locale);
