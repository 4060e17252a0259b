#include "platform/DateText.h"

#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// A formatter per style and locale, made once: building one costs far more than using it.
icu::SimpleDateFormat* formatter(DateStyle style, const QString& locale) {
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> made;
  const QString key = QString::number(int(style)) + u'|' + locale;
  if (auto it = made.constFind(key); it != made.constEnd()) return it->get();
  UErrorCode status = U_ZERO_ERROR;
  const QByteArray id = QString(locale).replace(u'-', u'_').toUtf8();
  const icu::Locale where(id.constData());
  std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
  if (U_FAILURE(status)) return nullptr;
  const icu::UnicodeString skeleton = style == DateStyle::numeric       ? u"yMd"
                                      : style == DateStyle::abbreviated ? u"yMMMd"
                                                                        : u"yMdjmm";
  const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
  auto out = std::make_shared<icu::SimpleDateFormat>(pattern, where, status);
  if (U_FAILURE(status)) return nullptr;
  made.insert(key, out);
  return out.get();
}

}  // namespace

QString dateText(Date date, DateStyle style, const QString& locale) {
  return dateText(secondsSince1970(date), style, locale);
}

QString dateText(double seconds, DateStyle style, const QString& locale) {
  icu::SimpleDateFormat* format = formatter(style, locale);
  if (!format) return {};
  // ICU keeps the zone it found first; the user's zone may have changed since.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (zone && format->getTimeZone() != *zone) format->setTimeZone(*zone);
  icu::UnicodeString out;
  format->format(UDate(seconds * 1000.0), out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}
