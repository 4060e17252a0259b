#include "platform/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace {

constexpr const char* context = "Veltrax";

// Translations ship as Qt resources named ":/i18n/veltrax_<language>.qm".
QStringList offeredLanguages() {
  QStringList offered{QStringLiteral("en")};
  for (const QString& file : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("veltrax_*.qm")})) {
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
    if (name != u"en" && QCoreApplication::instance()) {
      auto* translator = new QTranslator(QCoreApplication::instance());
      if (translator->load(QStringLiteral(":/i18n/veltrax_%1.qm").arg(name)))
        QCoreApplication::installTranslator(translator);
    }
  }
};

const Language& language() {
  static const Language value;  // thread-safe one-time initialisation
  return value;
}

}  // namespace

QString tr(const QString& text) {
  language();
  return QCoreApplication::translate(context, text.toUtf8().constData());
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
