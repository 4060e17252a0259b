/*
 * Turns numbers into text and back along two routes. The fixed formats and the strict readers use
 * std::to_chars and std::from_chars, which ignore the locale. The locale-aware formats build an
 * ICU formatter on each call and check one UErrorCode at the end; on failure they fall back to
 * locale-free text, so the caller still gets a number to show.
 */
#include "platform/Numbers.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

QString toChars(double value, std::chars_format format, int precision) {
  // The longest fixed text of a double is its 309 integer digits plus the decimals.
  std::string buffer(size_t(precision) + 330, '\0');
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  if (ec != std::errc()) return {};
  return QString::fromLatin1(buffer.data(), end - buffer.data());
}

// The text as ASCII bytes, or nothing when it holds any other character (so that no digit of
// another script and no look-alike reaches the reader).
std::optional<std::string> asciiOnly(QStringView text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (QChar c : text) {
    if (c.unicode() > 0x7F) return std::nullopt;
    out.push_back(char(c.unicode()));
  }
  return out;
}

// A '-' marks a language tag such as "pt-BR", which has its own parser; "en", "de_DE" and a tag
// that parser rejects go to the plain constructor.
icu::Locale icuLocale(const QString& name) {
  const QByteArray id = name.toUtf8();
  if (name.contains(u'-')) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(id.constData(), status);
    if (U_SUCCESS(status)) return tagged;
  }
  return icu::Locale(id.constData());
}

// ICU calls do nothing once `status` holds a failure, so the one check here also covers the
// formatting call before it. Callers test the same `status` to choose their fallback.
QString formatted(const icu::number::FormattedNumber& number, UErrorCode& status) {
  icu::UnicodeString text = number.toString(status);
  if (U_FAILURE(status)) return {};
  // The length is passed because ICU's buffer need not end in a zero; the text is copied, as
  // `text` dies here.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

QString formatFixed(double value, int decimals) {
  // Beyond 1100 decimals C only writes further zeros; a bound keeps the buffer sane.
  return toChars(value, std::chars_format::fixed, std::clamp(decimals, 0, 1100));
}

// `value` is already in percent: 1.5 gives "+1.50%" with 2 decimals, whereas formatPercent takes
// 0.015 for that.
QString signedPercent(double value, int decimals) {
  const QString digits = formatFixed(value, decimals);
  return (digits.startsWith(u'-') ? digits : u'+' + digits) + u'%';
}

// Large values turn to exponent form: 1234.5 with 3 digits gives "1.23e+03".
QString formatGeneral(double value, int significant) {
  return toChars(value, std::chars_format::general, std::clamp(significant, 1, 1100));
}

std::optional<double> parseDouble(QStringView text) {
  auto ascii = asciiOnly(text);
  if (!ascii || ascii->empty()) return std::nullopt;
  const char* first = ascii->data();
  const char* last = first + ascii->size();
  double value = 0;
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars stops quietly at the first character it cannot use, so "12px" is caught only by
  // `end != last`. It also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<qint64> parseInteger(QStringView text) {
  auto ascii = asciiOnly(text);
  if (!ascii || ascii->empty()) return std::nullopt;
  const char* first = ascii->data();
  const char* last = first + ascii->size();
  long long value = 0;
  auto [end, ec] = std::from_chars(first, last, value, 10);
  // "0x10" reads as 0 and stops at the 'x', so it is refused; a value beyond 64 bits sets `ec`.
  if (ec != std::errc() || end != last) return std::nullopt;
  return qint64(value);
}

QString groupedInteger(qint64 value, const QString& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto number = icu::number::NumberFormatter::withLocale(icuLocale(locale)).formatInt(value, status);
  QString text = formatted(number, status);
  return U_SUCCESS(status) ? text : QString::number(value);
}

namespace {

// A minimum of 0 fraction digits drops trailing zeros: 1200 with 2 gives "1.2K" in en. The clamp
// keeps a negative count from becoming an ICU error. The fallback text carries no unit.
QString compact(double value, int maxFractionDigits, const QString& locale, const icu::MeasureUnit& unit) {
  UErrorCode status = U_ZERO_ERROR;
  auto number = icu::number::NumberFormatter::withLocale(icuLocale(locale))
                    .notation(icu::number::Notation::compactShort())
                    .precision(icu::number::Precision::minMaxFraction(0, std::clamp(maxFractionDigits, 0, 15)))
                    .unit(unit)
                    .formatDouble(value, status);
  QString text = formatted(number, status);
  return U_SUCCESS(status) ? text : formatGeneral(value, 3);
}

}  // namespace

QString compactNumber(double value, int maxFractionDigits, const QString& locale) {
  // A default MeasureUnit has no dimension, so nothing is added to the number.
  return compact(value, maxFractionDigits, locale, icu::MeasureUnit());
}

QString compactCurrency(double value, int maxFractionDigits, const QString& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::CurrencyUnit dollars(u"USD", status);
  if (U_FAILURE(status)) return formatGeneral(value, 3);
  return compact(value, maxFractionDigits, locale, dollars);
}

QString formatPercent(double fraction, int fractionDigits, bool alwaysSigned, const QString& locale) {
  // -0 would keep its minus under the sign-always display.
  if (fraction == 0) fraction = 0;
  UErrorCode status = U_ZERO_ERROR;
  // The percent unit only adds the sign; without the scale by 10^2, 0.0123 would read "0.01%".
  auto number = icu::number::NumberFormatter::withLocale(icuLocale(locale))
                    .unit(icu::MeasureUnit::getPercent())
                    .scale(icu::number::Scale::powerOfTen(2))
                    .precision(icu::number::Precision::fixedFraction(std::clamp(fractionDigits, 0, 15)))
                    .sign(alwaysSigned ? UNUM_SIGN_ALWAYS : UNUM_SIGN_AUTO)
                    .formatDouble(fraction, status);
  QString text = formatted(number, status);
  // formatFixed does not scale, so the fallback multiplies by 100 itself.
  return U_SUCCESS(status) ? text : formatFixed(fraction * 100, fractionDigits) + u'%';
}
