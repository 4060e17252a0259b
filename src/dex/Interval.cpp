/*
 * Maps a candle length in minutes to its picker title and its request text; title() tries ICU
 * first and drops to the fixed form on any failure.
 */
#include "dex/Interval.h"

#include "platform/Text.h"
#include "platform/Translation.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <memory>

std::optional<Interval> Interval::fromRawValue(int minutes) {
  for (Interval i : allCases())
    if (i.rawValue() == minutes) return i;
  return std::nullopt;
}

const std::array<Interval, 6>& Interval::allCases() {
  static const std::array<Interval, 6> all{minute, five, fifteen, hour, fourHours, day};
  return all;
}

QString Interval::fallbackTitle() const {
  // The day comes first because 1440 also passes the test for hours and would read "24h".
  if (value == day) return QStringLiteral("1D");
  if (value >= 60) return QString::number(value / 60) + u'h';
  return QString::number(value) + u'm';
}

QString Interval::title() const {
  // One unit only, in the locale's narrow style; a formatter per call shares nothing between threads.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(appLanguage().toUtf8().constData());
  icu::MeasureFormat format(locale, UMEASFMT_WIDTH_NARROW, status);
  QString text;
  if (U_SUCCESS(status)) {
    std::unique_ptr<icu::MeasureUnit> unit;
    double amount = value;
    if (value == day) {
      unit.reset(icu::MeasureUnit::createDay(status));
      amount = 1;
    } else if (value >= 60) {
      unit.reset(icu::MeasureUnit::createHour(status));
      // Whole division is exact here, as the hour cases are 60 and 240, giving 1 and 4.
      amount = value / 60;
    } else {
      unit.reset(icu::MeasureUnit::createMinute(status));
    }
    if (U_SUCCESS(status) && unit) {
      // The measure takes ownership of the unit, hence release(). Each ICU step also passes on the
      // status of the one before.
      icu::Measure measure(icu::Formattable(amount), unit.release(), status);
      icu::UnicodeString out;
      icu::FieldPosition position;
      format.formatMeasures(&measure, 1, out, position, status);
      // The length is given because ICU's buffer need not end in a zero; QString copies it before
      // out goes away.
      if (U_SUCCESS(status)) text = QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    }
  }
  text.remove(u' ');
  if (!text.isEmpty() && graphemeCount(text) <= 5) return text;
  return fallbackTitle();
}

QString Interval::query() const {
  // Tested before the hours, or a day would ask for "hour?aggregate=24".
  if (value == day) return QStringLiteral("day?aggregate=1");
  if (value >= 60) return QStringLiteral("hour?aggregate=") + QString::number(value / 60);
  return QStringLiteral("minute?aggregate=") + QString::number(value);
}
