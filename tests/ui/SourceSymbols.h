#pragma once
// The symbol names the sources ask the kit for. A quoted name counts where it lands in a place
// named for a symbol ("symbol", "glyph", an `icon`, a control's `leading` or `trailing`): the
// argument of such a function or of such a parameter, a member or variable assigned, the result
// of such a function, or such a field of an aggregate. The names pass through tables and helpers
// of every feature, so no one call finds them all.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct SourceFile {
  QString path;
  QString text;
};

// Each name found, with the places ("path:line") that ask for it.
QMap<QString, QStringList> symbolNames(const QList<SourceFile>& files);
// Every .cpp and .h file under `root`, with paths relative to it.
QList<SourceFile> sourcesUnder(const QString& root);
