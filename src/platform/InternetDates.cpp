#include "platform/InternetDates.h"

#include <QDate>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>

namespace {

// `count` ASCII digits at `at`, or none.
std::optional<int> digits(QStringView text, qsizetype at, int count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const QChar c = text[at + i];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

std::optional<Date> internetDate(QStringView t, bool fraction) {
  const auto year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
  const auto hour = digits(t, 11, 2), minute = digits(t, 14, 2), second = digits(t, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':') return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const QDate date(*year, *month, *day);
  if (!date.isValid()) return std::nullopt;
  qsizetype at = 19;
  double part = 0;
  if (fraction) {
    if (at >= t.size() || t[at] != u'.') return std::nullopt;
    ++at;
    double scale = 0.1;
    const qsizetype start = at;
    while (at < t.size() && t[at] >= u'0' && t[at] <= u'9') {
      part += (t[at].unicode() - u'0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == start) return std::nullopt;
  }
  if (at >= t.size()) return std::nullopt;
  int offset = 0;
  if (t[at] == u'Z') {
    ++at;
  } else if (t[at] == u'+' || t[at] == u'-') {
    const int sign = t[at] == u'-' ? -1 : 1;
    const auto oh = digits(t, at + 1, 2);
    if (!oh) return std::nullopt;
    qsizetype m = at + 3;
    if (m < t.size() && t[m] == u':') ++m;
    const auto om = digits(t, m, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    offset = sign * (*oh * 3600 + *om * 60);
    at = m + 2;
  } else {
    return std::nullopt;
  }
  if (at != t.size()) return std::nullopt;
  const double days = double(date.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
  const double seconds = days * 86400 + *hour * 3600 + *minute * 60 + *second + part - offset;
  return representableDate(seconds);
}

std::optional<Date> patternDate(QStringView text, const QString& pattern, const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString icuPattern(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()));
  icu::SimpleDateFormat format(icuPattern, icu::Locale(locale), status);
  if (U_FAILURE(status)) return std::nullopt;
  format.setLenient(false);
  format.adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
  const icu::UnicodeString input(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
  icu::ParsePosition position(0);
  const UDate ms = format.parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return representableDate(ms / 1000.0);
}
