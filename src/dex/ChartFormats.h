#pragma once
// The chart views' formatters. Numbers are written like C's printf in the
// C locale (a "." and no grouping, whatever the user's locale); dates use the app locale and the
// user's time zone.

#include "platform/Clock.h"

#include <QString>

#include <optional>

namespace chart {

// "%.3g" below 1e-8 (zero and negatives too); else "%.*f" with 3 decimals past the leading
// digit of `scale` (the value itself without one), from 2 to 12.
QString price(double value, std::optional<double> scale);
// "$2.50M", "$1.23B", "$999.99"; "—" for a missing or non-finite amount.
QString dollars(std::optional<double> value);
inline const QString defaultStamp = QStringLiteral("dd MMM · HH:mm");
// The date in an ICU date pattern ("dd MMM · HH:mm", "HH:mm", "dd MMM", "dd/MM HH:mm").
QString stamp(Date date, const QString& format = defaultStamp);
// "%+.2f%%": "+3.46%", "-0.00%".
QString change(double percent);

}  // namespace chart
