#include "dex/ChartFormats.h"

#include "platform/Numbers.h"
#include "platform/Translation.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>

namespace chart {

QString price(double value, std::optional<double> scale) {
  if (value < 0.00000001) return formatGeneral(value, 3);
  const double s = scale.value_or(value);
  // A scale that is not a number, zero or negative counts as 1e-12.
  const double m = std::isnan(s) ? 1e-12 : std::max(1e-12, s);
  // An infinite scale gives -infinity here and ends at the bound of 2.
  const double d = std::clamp(std::ceil(-std::log10(m)) + 3, 2.0, 12.0);
  return formatFixed(value, int(d));
}

QString dollars(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return QStringLiteral("—");
  const std::pair<double, char16_t> steps[] = {{1e9, u'B'}, {1e6, u'M'}, {1e3, u'K'}};
  for (const auto& [limit, letter] : steps)
    if (*value >= limit) return u'$' + formatFixed(*value / limit, 2) + letter;
  return u'$' + formatFixed(*value, 2);
}

QString stamp(Date date, const QString& format) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString pattern(reinterpret_cast<const UChar*>(format.utf16()), int32_t(format.size()));
  icu::SimpleDateFormat formatter(pattern, icu::Locale(appLanguage().toUtf8().constData()), status);
  if (U_FAILURE(status)) return {};
  // ICU keeps the zone it found first; the user's zone may have changed since.
  formatter.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString out;
  formatter.format(UDate(secondsSince1970(date) * 1000.0), out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString change(double percent) {
  // printf's "+" shows the sign of a negative zero too.
  const QString digits = formatFixed(std::fabs(percent), 2);
  return (std::signbit(percent) ? u'-' : u'+') + digits + u'%';
}

}  // namespace chart
