#pragma once
// Number texts. The fixed formats and the strict readers never follow the process's C locale
// (Qt sets it from the environment, so printf would write "1,50"); the locale-aware formats come
// from ICU and take an ICU locale identifier ("en", "de_DE", "pt-BR").

#include <QString>
#include <QStringView>

#include <optional>

// C's "%.Nf" in the C locale. A negative count of decimals counts as 0.
QString formatFixed(double value, int decimals);
// A change as C's "%+.Nf%%" in the C locale: the sign is the digits' own ("+1.50%", "-95.10%", and
// "-0.00%" for a loss that rounds to nothing, as C writes it), an ASCII hyphen in every locale.
QString signedPercent(double value, int decimals);
// C's "%.Ng" in the C locale. A count of significant digits below 1 counts as 1, as in C.
QString formatGeneral(double value, int significant);

// Strict readers: the whole text is the number, in ASCII, with an optional leading '-' only (no
// '+', no white space). NaN, infinities and values out of range are refused.
std::optional<double> parseDouble(QStringView text);
std::optional<qint64> parseInteger(QStringView text);

// Digit grouping of the locale: "1,234,567" in en, "1.234.567" in de.
QString groupedInteger(qint64 value, const QString& locale);
// ICU's compact short notation with 0 up to `maxFractionDigits` fraction digits ("1.23K", "45.6K",
// "950" with 2 in en). ICU's own default would round to two significant digits ("1.2K").
QString compactNumber(double value, int maxFractionDigits, const QString& locale);
// The same for an amount of US dollars: "$1.23K" in en.
QString compactCurrency(double value, int maxFractionDigits, const QString& locale);
// A fraction as a percent with exactly `fractionDigits` digits ("1.23%" for 0.0123 in en). With
// `signed`, every value carries its sign, and zero, also -0, reads "+0.00%".
QString formatPercent(double fraction, int fractionDigits, bool alwaysSigned, const QString& locale);
