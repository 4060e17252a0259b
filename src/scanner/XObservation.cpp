#include "scanner/XObservation.h"

#include "model/PublicX.h"
#include "platform/JsonReader.h"

#include <cmath>

namespace {

// Dates are stored as seconds since the start of 2001, the reference date of the former format.
constexpr double kReferenceDate = 978307200;

QStringList texts(const QJsonArray& array) {
  QStringList out;
  for (const QJsonValue& v : array) {
    if (!v.isString()) throw JsonError(QStringLiteral("a post ID is not a string"));
    out.append(v.toString());
  }
  return out;
}

}  // namespace

QHash<QString, XObservation> XObservation::load(const SettingsStore& store, bool testing) {
  if (testing) return {};
  const std::optional<QByteArray> data = store.data(storageName);
  if (!data) return {};
  QHash<QString, XObservation> out;
  try {
    const QJsonObject all = JsonReader::object(JsonReader::parse(*data));
    for (auto it = all.begin(); it != all.end(); ++it) {
      using namespace JsonReader;
      const QJsonObject record = object(it.value());
      XObservation o;
      for (const QJsonValue& a : requiredArray(record, QStringLiteral("aliases"))) {
        const QJsonObject alias = object(a);
        const auto date = real(alias, QStringLiteral("date"));
        // A Date reaches some 290 years either side of 1970; further is no date this record wrote.
        if (!date || std::abs(*date) > 9e9) throw JsonError(QStringLiteral("an alias has no usable date"));
        o.aliases.append({requiredString(alias, QStringLiteral("name")), dateFromSeconds(*date + kReferenceDate)});
      }
      o.postIDs = texts(requiredArray(record, QStringLiteral("postIDs")));
      o.deleted = texts(requiredArray(record, QStringLiteral("deleted")));
      if (PublicX::validID(it.key())) out.insert(it.key(), o);
    }
  } catch (const JsonError&) {
    return {};
  }
  return out;
}
