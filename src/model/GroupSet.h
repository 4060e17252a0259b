#pragma once
// A named set of apps that open together, stored as one JSON array under "groups".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

struct GroupSet {
  QUuid id = QUuid::createUuid();
  QString title;
  QStringList paths;
  bool operator==(const GroupSet&) const = default;

  // The stored form: compact JSON, one object per set, ids upper-case.
  static QByteArray encode(const QList<GroupSet>& sets);
  // Every object needs "id" (a UUID text), "title" and "paths" of the right JSON types; one bad
  // object makes the whole value unreadable.
  static std::optional<QList<GroupSet>> decode(const QByteArray& data);
};
