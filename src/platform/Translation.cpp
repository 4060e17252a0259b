/*
 * Settles the interface language once per run, from the shipped tables and the system's language
 * list, then answers text lookups from that language's table with built-in English wordings behind
 * it. Until a table is installed, `tr` yields English, and installing needs a living application
 * object. The locale for the user's own formats comes separately from the C library, so it can
 * differ from the interface language.
 */
#include "platform/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTranslator>

#include <clocale>
#include <memory>

namespace {

constexpr const char* context = "Veltrax";

// Translations ship as Qt resources named ":/i18n/veltrax_<language>.qm".
const QString shippedTables = QStringLiteral(":/i18n");

QString tableFile(const QString& folder, const QString& language) {
  return folder + QStringLiteral("/veltrax_") + language + QStringLiteral(".qm");
}

QStringList offeredLanguages() {
  QStringList offered{QStringLiteral("en")};
  for (const QString& file : QDir(shippedTables).entryList({QStringLiteral("veltrax_*.qm")})) {
    // Cuts the 8 characters of "veltrax_" and the 3 of ".qm": "veltrax_de.qm" has 13, which leaves
    // the 2 of "de".
    QString lang = file.mid(8, file.size() - 8 - 3);
    if (!offered.contains(lang)) offered << lang;
  }
  return offered;
}

// Name, locale and direction are derived together from one choice, so they cannot disagree.
struct Language {
  QString name;
  QLocale locale;
  bool rtl = false;
  Language() {
    name = preferredLocalization(offeredLanguages(), QLocale::system().uiLanguages());
    locale = QLocale(name);
    rtl = isRightToLeft(name);
  }
};

const Language& language() {
  // Later changes to the system's languages have no effect until the next run.
  static const Language value;  // thread-safe one-time initialisation
  return value;
}

// Keys that name a sentence instead of being one. No table ships for English, so their English
// wording lives here; a table's own entry wins.
const QHash<QString, QString>& wordings() {
  static const QHash<QString, QString> table{
      {QStringLiteral("Top notice"),
       QStringLiteral("Follower figures come from DorEREd for the account on show and are kept for 30 minutes.")},
      {QStringLiteral("Provider notice"),
       QStringLiteral("Paid readers load posts with your own key. Keys stay in memory and are forgotten when "
                      "Veltrax quits.")},
      {QStringLiteral("Post link hint"), QStringLiteral("Paste a link to an X post to open its author here.")},
      {QStringLiteral("Deletion notice"),
       QStringLiteral("A post counts as deleted when X no longer shows a post seen before on this computer.")},
      {QStringLiteral("DEX drop hint"),
       QStringLiteral("Drop a contract, $ticker or link on the screen edge to open it in DEX.")},
      {QStringLiteral("Hover privacy"),
       QStringLiteral(
           "Only the text under the pointer is read, on this computer; nothing is sent until you click DEX.")},
      {QStringLiteral("Window privacy"),
       QStringLiteral("A chosen window is read only while it is topmost under the pointer.")},
      // Texts that name the other platform's places keep their keys, so that tables keep their
      // entries; the English shows what Linux has instead.
      {QStringLiteral("Open Apple Music"), QStringLiteral("Open music player")},
      {QStringLiteral("Connect Apple Music"), QStringLiteral("Connect music player")},
      {QStringLiteral("Allow Music in Automation"), QStringLiteral("Music player not answering")},
      {QStringLiteral("Allow Calendar in Settings"), QStringLiteral("Add a calendar in GNOME Calendar")},
  };
  return table;
}

}  // namespace

QString tr(const QString& text) {
  // `translate` hands back its source text when no installed table has the key, so equality counts
  // as a miss. A table entry identical to its key therefore also falls through to `wordings`.
  const QString shown = QCoreApplication::translate(context, text.toUtf8().constData());
  if (shown != text) return shown;
  return wordings().value(text, text);
}

void installTranslations() {
  static bool installed = false;
  // Returning before the flag is set lets a call made without an application object be repeated
  // later with effect.
  if (installed || !QCoreApplication::instance()) return;
  installed = true;
  installTranslation(appLanguage(), shippedTables);
}

QTranslator* installTranslation(const QString& language, const QString& folder) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || language == u"en") return nullptr;
  auto translator = std::make_unique<QTranslator>(app);
  // On this and the next failure the unique_ptr deletes the translator, which also detaches it
  // from the application.
  if (!translator->load(tableFile(folder, language))) return nullptr;
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  // The application is the translator's parent and deletes it, so the caller must not take
  // ownership.
  return translator.release();
}

const QString& appLanguage() {
  return language().name;
}
const QLocale& appLocale() {
  return language().locale;
}
bool isRTL() {
  return language().rtl;
}
QString userLocale() {
  // "de_DE.UTF-8@euro" names the ICU locale "de_DE".
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const QString name = QString::fromLatin1(current ? current : "").section(u'.', 0, 0).section(u'@', 0, 0);
  // "C.UTF-8" has already been cut to "C" here, so it gives "en" as well.
  if (name.isEmpty() || name == u"C" || name == u"POSIX") return QStringLiteral("en");
  return name;
}

// Scans the format only, never the output. With one value "3", "%@ of %@" gives "3 of %@":
// placeholders without a value stay as written, and surplus values are dropped.
QString fill(const QString& format, const QStringList& values) {
  QString out;
  out.reserve(format.size());
  qsizetype next = 0, from = 0;
  for (;;) {
    qsizetype at = format.indexOf(QStringLiteral("%@"), from);
    if (at < 0 || next >= values.size()) break;
    out += QStringView(format).mid(from, at - from);
    out += values[next++];
    from = at + 2;
  }
  out += QStringView(format).mid(from);
  return out;
}

// The user's order outranks the kind of match: with "en" and "de" offered, the list "de-CH", "en"
// gives "de", although "en" would match exactly. The result keeps the spelling used in `offered`.
QString preferredLocalization(const QStringList& offered, const QStringList& preferred) {
  // Exact match first ("pt-BR"), then the language alone ("de-CH" takes "de").
  for (const QString& wanted : preferred) {
    QString tag = wanted;
    // System names may use underscores, so "de_CH" is compared as "de-CH".
    tag.replace(u'_', u'-');
    for (const QString& o : offered)
      if (o.compare(tag, Qt::CaseInsensitive) == 0) return o;
    const QString base = tag.section(u'-', 0, 0);
    for (const QString& o : offered)
      if (o.compare(base, Qt::CaseInsensitive) == 0) return o;
  }
  return QStringLiteral("en");
}

bool isRightToLeft(const QString& language) {
  return QLocale(language).textDirection() == Qt::RightToLeft;
}
