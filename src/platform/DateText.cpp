/*
 * Writes dates and times through ICU in a given locale. Each text call picks a cached formatter by
 * skeleton or by the short time style, then has it print seconds since 1970 in the host's current
 * time zone. The formatters are shared and their zone is reset in place without a lock, so calls
 * must stay on one thread. Weekday names and the first day of the week are read from ICU afresh on
 * each call. When ICU fails, texts and lists come back empty and the week starts on Sunday.
 */
#include "platform/DateText.h"

#include <QHash>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

QString qt(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale where(const QString& locale) {
  const QByteArray id = QString(locale).replace(u'-', u'_').toUtf8();
  return icu::Locale(id.constData());
}

// A formatter per pattern and locale, made once: building one costs far more than using it.
// `skeleton` false takes the locale's short time style instead of a skeleton.
icu::SimpleDateFormat* formatter(const icu::UnicodeString& skeleton, bool isSkeleton, const QString& locale) {
  // Entries are never removed, and a growing hash moves only the shared pointers, so the raw
  // pointers handed out stay valid.
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> made;
  // Keys look like "yMMMd|en_US" or "short time|en_US". The locale is used as given, so "en-US"
  // and "en_US" get separate formatters.
  const QString key = (isSkeleton ? qt(skeleton) : QStringLiteral("short time")) + u'|' + locale;
  if (auto it = made.constFind(key); it != made.constEnd()) return it->get();
  UErrorCode status = U_ZERO_ERROR;
  std::shared_ptr<icu::SimpleDateFormat> out;
  if (isSkeleton) {
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where(locale), status));
    if (U_FAILURE(status)) return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    out = std::make_shared<icu::SimpleDateFormat>(pattern, where(locale), status);
  } else {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, where(locale)));
    // The factory promises only a DateFormat. Ownership passes to `out` after the cast has
    // succeeded; until then `format` still frees the object, also on the early return.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return nullptr;
    format.release();
    out.reset(simple);
  }
  // Only a formatter that was built without error is stored, so a failed one is tried again next
  // time.
  if (U_FAILURE(status)) return nullptr;
  made.insert(key, out);
  return out.get();
}

QString written(icu::SimpleDateFormat* format, double seconds) {
  // A null formatter means that building it failed.
  if (!format) return {};
  // ICU keeps the zone it found first; the user's zone may have changed since.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (zone && format->getTimeZone() != *zone) format->setTimeZone(*zone);
  icu::UnicodeString out;
  format->format(UDate(seconds * 1000.0), out);
  return qt(out);
}

QStringList weekdays(const QString& locale, icu::DateFormatSymbols::DtContextType context,
                     icu::DateFormatSymbols::DtWidthType width) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(where(locale), status);
  if (U_FAILURE(status)) return {};
  int32_t count = 0;
  const icu::UnicodeString* names = symbols.getWeekdays(count, context, width);
  QStringList out;
  // ICU's list leaves index 0 empty and runs from Sunday at 1.
  for (int32_t i = 1; i < count; ++i) out << qt(names[i]);
  return out;
}

}  // namespace

QString dateText(Date date, DateStyle style, const QString& locale) {
  return dateText(secondsSince1970(date), style, locale);
}

// Seconds go to ICU without passing through a Date, so this form can also write times outside a
// Date's 292 years either side of 1970.
QString dateText(double seconds, DateStyle style, const QString& locale) {
  if (style == DateStyle::shortTime) return written(formatter({}, false, locale), seconds);
  // "j" asks for the hour as the locale prefers it: "yMMMdjm" gives a 12-hour time with AM or PM
  // in en_US and a 24-hour time in de_DE. Any style not named here gets the numeric date with the
  // time.
  const icu::UnicodeString skeleton = style == DateStyle::numeric           ? u"yMd"
                                      : style == DateStyle::abbreviated     ? u"yMMMd"
                                      : style == DateStyle::abbreviatedTime ? u"yMMMdjm"
                                                                            : u"yMdjmm";
  return written(formatter(skeleton, true, locale), seconds);
}

QString skeletonText(Date date, const QString& skeleton, const QString& locale) {
  // The length is passed along, and the characters are copied into `fields`.
  const icu::UnicodeString fields(reinterpret_cast<const char16_t*>(skeleton.utf16()), int32_t(skeleton.size()));
  return written(formatter(fields, true, locale), secondsSince1970(date));
}

// Sunday comes first whatever the locale's first weekday is; a caller that starts the week
// elsewhere must rotate the list.
QStringList weekdayNames(const QString& locale) {
  return weekdays(locale, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
}

QStringList narrowWeekdays(const QString& locale) {
  return weekdays(locale, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
}

int firstWeekday(const QString& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(where(locale), status));
  if (U_FAILURE(status) || !calendar) return 1;
  const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
  // ICU counts from Sunday as 1, so Monday is 2 and Saturday 7; subtract 1 to index the weekday
  // lists.
  return U_FAILURE(status) ? 1 : int(first);
}
