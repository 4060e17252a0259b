#include "platform/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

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
    QString lang = file.mid(8, file.size() - 8 - 3);
    if (!offered.contains(lang)) offered << lang;
  }
  return offered;
}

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
  static const Language value;  // thread-safe one-time initialisation
  return value;
}

}  // namespace

QString tr(const QString& text) {
  return QCoreApplication::translate(context, text.toUtf8().constData());
}

void installTranslations() {
  static bool installed = false;
  if (installed || !QCoreApplication::instance()) return;
  installed = true;
  installTranslation(appLanguage(), shippedTables);
}

QTranslator* installTranslation(const QString& language, const QString& folder) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || language == u"en") return nullptr;
  auto translator = std::make_unique<QTranslator>(app);
  if (!translator->load(tableFile(folder, language))) return nullptr;
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator.release();
}

const QString& appLanguage() { return language().name; }
const QLocale& appLocale() { return language().locale; }
bool isRTL() { return language().rtl; }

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

QString preferredLocalization(const QStringList& offered, const QStringList& preferred) {
  // Exact match first ("pt-BR"), then the language alone ("de-CH" takes "de").
  for (const QString& wanted : preferred) {
    QString tag = wanted;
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
