// The locale's date fields and week as ICU gives them (declared in DateText.h).
#include "platform/DateText.h"

#include <QHash>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// Turns "en-GB" into "en_GB", the form of ICU's own locale ids.
icu::Locale where(const QString& locale) {
  const QByteArray id = QString(locale).replace(u'-', u'_').toUtf8();
  return icu::Locale(id.constData());
}

// QChar and ICU's char16_t have the same layout, so the cast is enough; the QString copies the
// characters and does not depend on `s` afterwards.
QString text(const icu::UnicodeString& s) { return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length()); }

QStringList weekdays(const QString& locale, icu::DateFormatSymbols::DtContextType context,
                     icu::DateFormatSymbols::DtWidthType width) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(where(locale), status);
  QStringList out;
  if (U_FAILURE(status)) return out;
  int32_t count = 0;
  // The names belong to `symbols`, so they are copied out before it goes. `count` is 8 for a
  // seven-day week, and the list returned runs from Sunday at 0.
  const icu::UnicodeString* names = symbols.getWeekdays(count, context, width);
  // ICU's list starts with an empty entry, so that UCAL_SUNDAY (1) indexes Sunday.
  for (int32_t i = 1; i < count; ++i) out << text(names[i]);
  return out;
}

}  // namespace

// The cache and the formatters in it are changed without a lock, so calls must stay on one thread.
QString skeletonText(Date date, const QString& skeleton, const QString& locale) {
  // A formatter per skeleton and locale, made once: building one costs far more than using it.
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> made;
  const QString key = skeleton + u'|' + locale;
  std::shared_ptr<icu::SimpleDateFormat> format = made.value(key);
  if (!format) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale at = where(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(at, status));
    // A failure returns an empty text and stores nothing, so the next call tries again.
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString wanted(reinterpret_cast<const char16_t*>(skeleton.utf16()), int32_t(skeleton.size()));
    // A skeleton only names the wanted fields; the generator gives them the locale's order and
    // punctuation. "yMMMd" becomes "MMM d, y" for en_US.
    const icu::UnicodeString pattern = generator->getBestPattern(wanted, status);
    format = std::make_shared<icu::SimpleDateFormat>(pattern, at, status);
    if (U_FAILURE(status)) return {};
    made.insert(key, format);
  }
  // ICU keeps the zone it found first; the user's zone may have changed since.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (zone && format->getTimeZone() != *zone) format->setTimeZone(*zone);
  icu::UnicodeString out;
  // UDate counts milliseconds since 1970, so 1.5 seconds goes in as 1500.
  format->format(UDate(secondsSince1970(date) * 1000.0), out);
  return text(out);
}

QStringList weekdayNames(const QString& locale) {
  static QHash<QString, QStringList> made;
  // An empty list from a failure is stored as well, so that locale is not tried again.
  if (!made.contains(locale)) made.insert(locale, weekdays(locale, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE));
  return made.value(locale);
}

// Standalone forms are for names that stand by themselves, such as column heads. Narrow ones can
// repeat: English gives S, M, T, W, T, F, S, so use the position, not the text, to tell days
// apart.
QStringList narrowWeekdays(const QString& locale) {
  static QHash<QString, QStringList> made;
  if (!made.contains(locale))
    made.insert(locale, weekdays(locale, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW));
  return made.value(locale);
}

int firstWeekday(const QString& locale) {
  static QHash<QString, int> made;
  if (auto it = made.constFind(locale); it != made.constEnd()) return *it;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(where(locale), status));
  // Days count from 1 for Sunday, so en_US gives 1 and de_DE gives 2. When ICU makes no calendar
  // the week starts on Sunday.
  const int first = U_FAILURE(status) || !calendar ? 1 : int(calendar->getFirstDayOfWeek(status));
  made.insert(locale, first);
  return first;
}
