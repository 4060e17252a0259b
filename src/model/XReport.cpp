/*
 * Maps each report kind to a translated tab title and a symbol name through two switches without a
 * default, so a kind added to the enum needs a case in both.
 */
#include "model/XReport.h"

#include "platform/Translation.h"

QString title(XReport r) {
  QString text;
  switch (r) {
    case XReport::names:
      text = QStringLiteral("Past handles");
      break;
    case XReport::deleted:
      text = QStringLiteral("Deleted posts");
      break;
    case XReport::addresses:
      text = QStringLiteral("Post addresses");
      break;
    case XReport::account:
      text = QStringLiteral("Profile");
      break;
    case XReport::tokens:
      text = QStringLiteral("Token mentions");
      break;
  }
  // One lookup serves every label, so the cases above hold only the English text.
  const QString translated = ::tr(text);
  return translated;
}

QString icon(XReport r) {
  switch (r) {
    case XReport::names:
      return QStringLiteral("clock.arrow.circlepath");
    case XReport::deleted:
      return QStringLiteral("trash");
    case XReport::addresses:
      return QStringLiteral("number");
    case XReport::account:
      return QStringLiteral("person.crop.circle");
    case XReport::tokens:
      return QStringLiteral("dollarsign.circle");
  }
  // Reached only by a value outside the enum, which gets a null string.
  return {};
}
