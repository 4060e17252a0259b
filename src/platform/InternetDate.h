#pragma once
// The internet date-time form of ISO 8601 (RFC 3339), read strictly: "2024-05-01T12:34:56Z" or
// with a numeric zone "+02:00". Nothing is guessed: a lower-case "t" or "z", a space for the "T",
// a missing zone, a value out of its range (month 13, 31 April, hour 24, second 60) all give none.

#include "platform/Clock.h"

#include <QStringView>

#include <optional>

// With `fractional`, the seconds must carry a fraction (".250"); without, they must not.
std::optional<Date> internetDate(QStringView text, bool fractional = false);
