#include "platform/DateText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

QString dateText(Date date, DateStyle style, const QString& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const QByteArray id = QString(locale).replace(u'-', u'_').toUtf8();
  const icu::Locale where(id.constData());
  std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString skeleton = style == DateStyle::numeric ? u"yMd" : u"yMMMd";
  const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
  icu::SimpleDateFormat formatter(pattern, where, status);
  if (U_FAILURE(status)) return {};
  // ICU keeps the zone it found first; the user's zone may have changed since.
  formatter.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString out;
  formatter.format(UDate(secondsSince1970(date) * 1000.0), out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}
