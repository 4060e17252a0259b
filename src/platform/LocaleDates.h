#pragma once
// Calendar dates without a time, in the locale's medium ("Jan 5, 2026") or long ("January 5,
// 2026") style, from ICU in the given locale and this computer's time zone.

#include "platform/Clock.h"

#include <QString>

QString mediumDate(Date date, const QString& locale);
QString longDate(Date date, const QString& locale);
