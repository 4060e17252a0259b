/*
 * Stream operators that let GoogleTest print Qt values in failure messages. They stand in the
 * global namespace beside Qt's own types, so argument-dependent lookup finds them from inside
 * GoogleTest.
 */
#pragma once
// Readable GoogleTest output for the Qt types the tests compare.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << '"' << s.toStdString() << '"';
}
// The `b` prefix tells bytes from a string with the same text.
inline std::ostream& operator<<(std::ostream& os, const QByteArray& b) {
  return os << "b\"" << b.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& l) {
  os << '[';
  for (qsizetype i = 0; i < l.size(); ++i) os << (i ? ", " : "") << l[i];
  return os << ']';
}
inline std::ostream& operator<<(std::ostream& os, const QUrl& u) {
  return os << u.toString().toStdString();
}

#include <QColor>
// Alpha comes first, as in `#80ff0000`, so colours that differ only in opacity print differently.
inline std::ostream& operator<<(std::ostream& os, const QColor& c) {
  return os << c.name(QColor::HexArgb).toStdString();
}

#include <QRect>
#include <QRectF>
inline std::ostream& operator<<(std::ostream& os, const QRectF& r) {
  return os << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}
// `QRect(1, 2, 3, 4)` prints as `(1, 2, 3 x 4)`.
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << QRectF(r);
}
