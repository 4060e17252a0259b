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

std::optional<QList<GroupSet>> GroupSet::decode(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  QList<GroupSet> sets;
  for (const QJsonValue& value : doc.array()) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QStringLiteral("id")), title = o.value(QStringLiteral("title")),
                     paths = o.value(QStringLiteral("paths"));
    if (!id.isString() || !title.isString() || !paths.isArray()) return std::nullopt;
    // Only the canonical 36-character form is a UUID here; QUuid would also take braces.
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    if (idText.size() != 36 || uuid.isNull()) return std::nullopt;
    GroupSet set;
    set.id = uuid;
    set.title = title.toString();
    for (const QJsonValue& p : paths.toArray()) {
      if (!p.isString()) return std::nullopt;
      set.paths << p.toString();
    }
    sets << set;
  }
  return sets;
}
