#include "scanner/XObservation.h"

#include "platform/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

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

namespace {

void quoted(QByteArray& out, const QString& text) {
  out += '"';
  for (char c : text.toUtf8()) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void texts(QByteArray& out, const QStringList& list) {
  out += '[';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    quoted(out, list[i]);
  }
  out += ']';
}

}  // namespace

// Written by hand: the saved accounts are encoded after every change on the main thread, and a
// general encoder takes several times as long for the same compact text.
QByteArray XObservation::encode(const QHash<QString, XObservation>& all) {
  QByteArray out;
  out.reserve(all.size() * 6000);
  out += '{';
  bool first = true;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (!std::exchange(first, false)) out += ',';
    quoted(out, it.key());
    out += R"(:{"aliases":[)";
    for (qsizetype i = 0; i < it->aliases.size(); ++i) {
      if (i) out += ',';
      out += R"({"name":)";
      quoted(out, it->aliases[i].name);
      out += R"(,"date":)";
      char number[32];
      const auto end = std::to_chars(number, number + sizeof number, Seconds(it->aliases[i].date - reference()).count()).ptr;
      out.append(number, end - number);
      out += '}';
    }
    out += R"(],"postIDs":)";
    texts(out, it->postIDs);
    out += R"(,"deleted":)";
    texts(out, it->deleted);
    out += '}';
  }
  out += '}';
  return out;
}
