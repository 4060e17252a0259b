#pragma once
// Readers of the two date texts outside services send: an internet date-time (RFC 3339, the
// profile of ISO 8601 that web APIs use) and a fixed-format date read by ICU in a fixed locale,
// as a typed date formatter reads it.

#include "platform/Clock.h"

#include <QString>
#include <QStringView>

#include <optional>

// "2024-05-01T12:00:00Z" or with an offset ("+02:00", "+0200"). The date, the time, the dash and
// colon separators and the zone are required. With `fraction` the seconds must carry a fraction
// (".000"); without it they must not.
std::optional<Date> internetDate(QStringView text, bool fraction);

// The whole text read with an ICU date pattern ("EEE MMM dd HH:mm:ss Z yyyy") in the locale
// given ("en_US_POSIX"), strictly; none when any of it is left over or out of range.
std::optional<Date> patternDate(QStringView text, const QString& pattern, const char* locale);
