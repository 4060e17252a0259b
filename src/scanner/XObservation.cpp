#include "scanner/XObservation.h"

#include "platform/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

// Dates are stored as seconds since the start of 2001, the reference date of the former format.
constexpr double kReferenceDate = 978307200;

// Differences are taken in whole nanoseconds first, so that a date keeps its fraction.
Date reference() { return dateFromSeconds(kReferenceDate); }
Date::duration since(double seconds) { return std::chrono::duration_cast<Date::duration>(Seconds(seconds)); }

QStringList texts(const QJsonArray& array) {
  QStringList out;
  for (const QJsonValue& v : array) {
    if (!v.isString()) throw JsonError(QStringLiteral("a post ID is not a string"));
    out.append(v.toString());
  }
  return out;
}

}  // namespace

void XObservation::record(const QString& handle, const QStringList& ids, Date at) {
  if (!aliases.isEmpty() && aliases.front().name.toLower() == handle.toLower()) aliases.front().date = at;
  else aliases.prepend({handle, at});
  if (aliases.size() > maxAliases) aliases.resize(maxAliases);

  const QSet<QString> gone(deleted.begin(), deleted.end());
  QSet<QString> kept;
  QStringList rebuilt;
  const QStringList* lists[] = {&ids, &postIDs};
  for (const QStringList* list : lists)
    for (const QString& id : *list) {
      if (rebuilt.size() == maxPosts) break;
      if (!PublicX::validID(id) || gone.contains(id) || kept.contains(id)) continue;
      kept.insert(id);
      rebuilt.append(id);
    }
  postIDs = std::move(rebuilt);
}

void XObservation::note(PublicX::Availability verdict, const QString& id) {
  const qsizetype at = postIDs.indexOf(id);
  if (at < 0) return;
  postIDs.removeAt(at);
  if (verdict == PublicX::Availability::deleted) {
    deleted.prepend(id);
    if (deleted.size() > maxDeleted) deleted.resize(maxDeleted);
  } else {
    postIDs.append(id);
  }
}

std::optional<QHash<QString, XObservation>> XObservation::decode(const QByteArray& data) {
  QHash<QString, XObservation> out;
  try {
    const QJsonObject all = JsonReader::object(JsonReader::parse(data));
    for (auto it = all.begin(); it != all.end(); ++it) {
      using namespace JsonReader;
      const QJsonObject record = object(it.value());
      XObservation o;
      for (const QJsonValue& a : requiredArray(record, QStringLiteral("aliases"))) {
        const QJsonObject alias = object(a);
        const auto date = real(alias, QStringLiteral("date"));
        // A Date reaches some 290 years either side of 1970; further is no date this record wrote.
        if (!date || std::abs(*date) > 9e9) throw JsonError(QStringLiteral("an alias has no usable date"));
        o.aliases.append({requiredString(alias, QStringLiteral("name")), reference() + since(*date)});
      }
      o.postIDs = texts(requiredArray(record, QStringLiteral("postIDs")));
      o.deleted = texts(requiredArray(record, QStringLiteral("deleted")));
      if (PublicX::validID(it.key())) out.insert(it.key(), o);
    }
  } catch (const JsonError&) {
    return std::nullopt;
  }
  return out;
}

QHash<QString, XObservation> XObservation::load(const SettingsStore& store, bool testing) {
  if (testing) return {};
  const std::optional<QByteArray> data = store.data(storageName);
  if (!data) return {};
  return decode(*data).value_or(QHash<QString, XObservation>());
}

std::optional<QByteArray> XObservation::unreadable(const SettingsStore& store, bool testing) {
  if (testing) return std::nullopt;
  const std::optional<QByteArray> data = store.data(storageName);
  if (!data || decode(*data)) return std::nullopt;
  return data;
}

QByteArray XObservation::encode(const QHash<QString, XObservation>& all) {
  QJsonObject top;
  for (auto it = all.begin(); it != all.end(); ++it) {
    QJsonArray aliases;
    for (const Alias& a : it->aliases)
      aliases.append(QJsonObject{{QStringLiteral("name"), a.name},
                                 {QStringLiteral("date"), Seconds(a.date - reference()).count()}});
    top.insert(it.key(), QJsonObject{{QStringLiteral("aliases"), aliases},
                                     {QStringLiteral("postIDs"), QJsonArray::fromStringList(it->postIDs)},
                                     {QStringLiteral("deleted"), QJsonArray::fromStringList(it->deleted)}});
  }
  return QJsonDocument(top).toJson(QJsonDocument::Compact);
}
