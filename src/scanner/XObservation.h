#pragma once
// What the app remembers locally of one X account: the handles it was seen under, its own post
// IDs seen, and those found deleted. So far the record is only read, once, when the scanner is
// made; recording and saving come with the public X lookup.

#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct XObservation {
  struct Alias {
    QString name;
    Date date;
    bool operator==(const Alias&) const = default;
  };
  QList<Alias> aliases;
  QStringList postIDs;
  QStringList deleted;
  bool operator==(const XObservation&) const = default;

  static inline const QString storageName = QStringLiteral("xObservations.v1");

  // The stored record by X user ID; empty in test mode, when nothing is stored or when the data
  // does not decode. Entries whose key is not a user ID are dropped.
  static QHash<QString, XObservation> load(const SettingsStore& store, bool testing);
};
