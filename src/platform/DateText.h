#pragma once
// Dates written for the user by ICU in a locale and the host's time zone, without a time:
// numeric ("5/1/2024" in en_US) or abbreviated ("May 1, 2024"). `locale` is an ICU identifier.

#include "platform/Clock.h"

#include <QString>

// `numericTime` adds the locale's short time ("5/1/2024, 3:07 PM").
enum class DateStyle { numeric, abbreviated, numericTime };

QString dateText(Date date, DateStyle style, const QString& locale);
// The same for a time in seconds since 1970, which may lie past the years a Date holds.
QString dateText(double seconds, DateStyle style, const QString& locale);
