#pragma once
// The three ways to measure text, kept apart:
//   bytes           utf8Size: what the text takes in UTF-8;
//   UTF-16 units    QString::size();
//   characters      graphemeCount: user-perceived characters (extended grapheme clusters), the unit
//                   of every length limit shown to the user.

#include <QString>
#include <QStringView>

// UTF-8 bytes, as QString::toUtf8() would write them (a lone surrogate becomes '?').
qsizetype utf8Size(QStringView text);
qsizetype graphemeCount(QStringView text);
// The first `count` characters; never splits a cluster or a surrogate pair.
QString truncateGraphemes(const QString& text, qsizetype count);
// The last `count` characters; never splits a cluster or a surrogate pair.
QString lastGraphemes(const QString& text, qsizetype count);
