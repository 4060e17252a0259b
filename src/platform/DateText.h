#pragma once
// Dates written for the user by ICU in a locale and the host's time zone, without a time:
// numeric ("5/1/2024" in en_US) or abbreviated ("May 1, 2024"). `locale` is an ICU identifier.

#include "platform/Clock.h"

#include <QString>

enum class DateStyle { numeric, abbreviated };

QString dateText(Date date, DateStyle style, const QString& locale);
