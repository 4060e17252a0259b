#pragma once
// The translation hook. Keys are the English texts; a missing entry gives the key back unchanged.
//
// Every call is written `::tr(...)`, and tools/check-deps refuses any other: inside a QObject
// subclass a bare call finds QObject's own static `tr`, which never reaches this hook.

#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

QString tr(const QString& text);

// Puts the table of appLanguage() in place, once; later calls do nothing. The entry point calls it
// right after the application object is made: `tr` installs nothing itself, so no early call can
// leave a run untranslated.
void installTranslations();
// Installs the table of `language` found in `folder` into the application and returns it (owned
// by the application); none for English or a language without a table.
QTranslator* installTranslation(const QString& language, const QString& folder);

// The interface language: the first offered localization the user prefers, "en" when none matches.
const QString& appLanguage();
const QLocale& appLocale();
bool isRTL();

// The user's own formats, as an ICU identifier ("de_DE"): the C library's numeric locale, which
// the application object takes from the environment (LC_ALL, LC_NUMERIC, LANG); "en" under C or
// POSIX. Figures and dates written as the user's own follow it, not the interface language.
QString userLocale();

// Fills each "%@" of a translated text with the next value, in order. Values are inserted as
// they are, so a value that itself holds "%@" is not expanded again.
QString fill(const QString& format, const QStringList& values);

// How appLanguage is chosen: `offered` are the languages the app ships (English always),
// `preferred` the user's languages in order (BCP 47 names such as "de-CH").
QString preferredLocalization(const QStringList& offered, const QStringList& preferred);
// Whether the language of a locale identifier is written right to left.
bool isRightToLeft(const QString& language);
