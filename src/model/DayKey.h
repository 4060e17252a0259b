#pragma once
// The key under which active time is counted per day.

#include "platform/Clock.h"

#include <QString>

// The start of the date's day in the user's time zone, as whole seconds since 1970 in decimal.
QString dayKey(Date date);
