#include "platform/InternetDate.h"

#include <chrono>

namespace {

// Reads `count` ASCII digits at `at`, moving past them.
std::optional<int> digits(QStringView text, qsizetype& at, int count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const QChar c = text[at + i];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  at += count;
  return value;
}

bool take(QStringView text, qsizetype& at, char16_t c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<Date> internetDate(QStringView text, bool fractional) {
  using namespace std::chrono;
  qsizetype at = 0;
  const auto year = digits(text, at, 4);
  if (!year || !take(text, at, u'-')) return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || !take(text, at, u'-')) return std::nullopt;
  const auto day = digits(text, at, 2);
  if (!day || !take(text, at, u'T')) return std::nullopt;
  const auto hour = digits(text, at, 2);
  if (!hour || !take(text, at, u':')) return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute || !take(text, at, u':')) return std::nullopt;
  const auto second = digits(text, at, 2);
  if (!second) return std::nullopt;

  double fraction = 0;
  if (fractional) {
    if (!take(text, at, u'.')) return std::nullopt;
    double scale = 0.1;
    const qsizetype first = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
      fraction += (text[at].unicode() - u'0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }

  int offset = 0;  // minutes east of UTC
  if (take(text, at, u'Z')) {
  } else if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    const int sign = text[at] == u'+' ? 1 : -1;
    ++at;
    const auto zoneHours = digits(text, at, 2);
    if (!zoneHours || !take(text, at, u':')) return std::nullopt;
    const auto zoneMinutes = digits(text, at, 2);
    if (!zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59) return std::nullopt;
    offset = sign * (*zoneHours * 60 + *zoneMinutes);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;

  const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                            std::chrono::day(unsigned(*day))};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const double seconds = double(sys_days(date).time_since_epoch().count()) * 86400.0 + *hour * 3600.0 +
                         *minute * 60.0 + *second + fraction - offset * 60.0;
  // A Date counts nanoseconds in 64 bits: about 292 years either side of 1970.
  if (seconds < -9.0e9 || seconds > 9.0e9) return std::nullopt;
  return dateFromSeconds(seconds);
}
