/*
 * Formats a date through ICU for a style and locale; both public functions go through formatted(),
 * which returns an empty string when ICU supplies no formatter.
 */
#include "platform/LocaleDates.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

namespace {

QString formatted(Date date, icu::DateFormat::EStyle style, const QString& locale) {
  const icu::Locale where(locale.toUtf8().constData());
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, where));
  if (!format) return QString();
  icu::UnicodeString out;
  // ICU counts dates in milliseconds since 1970, hence the factor of 1000.
  format->format(secondsSince1970(date) * 1000.0, out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

QString mediumDate(Date date, const QString& locale) {
  return formatted(date, icu::DateFormat::kMedium, locale);
}
QString longDate(Date date, const QString& locale) {
  return formatted(date, icu::DateFormat::kLong, locale);
}
