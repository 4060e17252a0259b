/*
 * Writes app groups to compact JSON and reads them back, keeping the order of sets and paths.
 * encode writes ids without braces, the only form that uuidOf accepts for decode. Decoding is all
 * or nothing, so a caller never gets part of a stored list.
 */
#include "model/GroupSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray GroupSet::encode(const QList<GroupSet>& sets) {
  QJsonArray array;
  for (const GroupSet& s : sets) {
    QJsonObject o;
    o[QStringLiteral("id")] = s.id.toString(QUuid::WithoutBraces).toUpper();
    o[QStringLiteral("title")] = s.title;
    o[QStringLiteral("paths")] = QJsonArray::fromStringList(s.paths);
    array.append(o);
  }
  return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

namespace {

// The canonical text: 8-4-4-4-12 hexadecimal digits, either case. QUuid reads braces too, and
// answers the nil UUID, which is a valid id, as it answers a text it cannot read.
std::optional<QUuid> uuidOf(const QString& text) {
  if (text.size() != 36) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    const char16_t c = text[i].unicode();
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (hyphen ? c != u'-' : !hex) return std::nullopt;
  }
  // The shape is fully checked by now, so a nil answer can only mean that the text was the nil
  // UUID.
  return QUuid::fromString(text);
}

}  // namespace

std::optional<QList<GroupSet>> GroupSet::decode(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  // An empty array is valid and gives an empty list, which differs from the absent result for
  // unreadable data.
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  QList<GroupSet> sets;
  for (const QJsonValue& value : doc.array()) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QStringLiteral("id")), title = o.value(QStringLiteral("title")),
                     paths = o.value(QStringLiteral("paths"));
    if (!id.isString() || !title.isString() || !paths.isArray()) return std::nullopt;
    const std::optional<QUuid> uuid = uuidOf(id.toString());
    if (!uuid) return std::nullopt;
    // The fresh id that a new GroupSet makes for itself is replaced by the stored one at once.
    GroupSet set;
    set.id = *uuid;
    set.title = title.toString();
    for (const QJsonValue& p : paths.toArray()) {
      if (!p.isString()) return std::nullopt;
      set.paths << p.toString();
    }
    sets << set;
  }
  return sets;
}
