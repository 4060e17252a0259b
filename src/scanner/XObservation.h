#pragma once
// What the app remembers locally of one X account: the handles it was seen under, its own post
// IDs seen, and those found deleted. The scanner feeds and saves the records; this type keeps
// their limits and their stored form.

#include "model/PublicX.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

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
  // Where bytes that no longer decode are kept before the first save replaces them.
  static inline const QString unreadableName = QStringLiteral("xObservations.v1.unreadable");

  static constexpr qsizetype maxAliases = 40;
  static constexpr qsizetype maxPosts = 60;
  static constexpr qsizetype maxDeleted = 60;

  // The account was just seen under `handle` with its own posts `ids`, most recent first. Only
  // the newest alias is compared, without letter case; the post IDs are rebuilt new ones first,
  // without invalid, deleted or repeated IDs.
  void record(const QString& handle, const QStringList& ids, Date at);
  // One deletion verdict: a deleted post moves to the front of `deleted`, any other verdict to
  // the back of `postIDs`; an ID no longer tracked is left alone.
  void note(PublicX::Availability verdict, const QString& id);

  // The stored record by X user ID; empty in test mode, when nothing is stored or when the data
  // does not decode. Entries whose key is not a user ID are dropped.
  static QHash<QString, XObservation> load(const SettingsStore& store, bool testing);
  // The stored bytes when they are there but do not decode; none in test mode.
  static std::optional<QByteArray> unreadable(const SettingsStore& store, bool testing);
  // Each record's text as last encoded, so that a save encodes only the records that changed.
  using EncodeCache = QHash<QString, std::pair<XObservation, QByteArray>>;
  // The records as compact JSON, dates in seconds since the start of 2001.
  static QByteArray encode(const QHash<QString, XObservation>& all, EncodeCache* cache = nullptr);
  // The records of `data`; none when it does not decode.
  static std::optional<QHash<QString, XObservation>> decode(const QByteArray& data);
};
