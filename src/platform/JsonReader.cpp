#include "platform/JsonReader.h"

#include "platform/JsonStream.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace JsonReader {

namespace {

// Absent for a missing key or null; the value otherwise.
std::optional<QJsonValue> present(const QJsonObject& object, QStringView key) {
  const auto it = object.constFind(key);
  if (it == object.constEnd() || it->isNull() || it->isUndefined()) return std::nullopt;
  return *it;
}

[[noreturn]] void wrongType(QStringView key, const char* wanted) {
  throw JsonError(QStringLiteral("\"%1\" is not %2").arg(key.toString(), QString::fromLatin1(wanted)));
}

[[noreturn]] void missing(QStringView key) {
  throw JsonError(QStringLiteral("\"%1\" is missing").arg(key.toString()));
}

}  // namespace

QJsonValue parse(const QByteArray& bytes) {
  JsonStream::check(bytes);
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) throw JsonError(error.errorString());
  if (document.isArray()) return document.array();
  return document.object();
}

QJsonObject object(const QJsonValue& value) {
  if (!value.isObject()) throw JsonError(QStringLiteral("an object was expected"));
  return value.toObject();
}

QJsonArray array(const QJsonValue& value) {
  if (!value.isArray()) throw JsonError(QStringLiteral("an array was expected"));
  return value.toArray();
}

QList<QList<double>> numberRows(const QJsonArray& rows, QStringView key) {
  QList<QList<double>> out;
  out.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    if (!row.isArray())
      throw JsonError(u'"' + key.toString() + QStringLiteral("\" holds a value that is not an array"));
    QList<double> numbers;
    for (const QJsonValue& v : row.toArray()) {
      if (!v.isDouble())
        throw JsonError(u'"' + key.toString() + QStringLiteral("\" holds a value that is not a number"));
      numbers.append(v.toDouble());
    }
    out.append(std::move(numbers));
  }
  return out;
}

std::optional<qint64> wholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // toInteger gives its default for anything that is not a whole 64-bit number; two defaults
  // that disagree tell that case from a real value.
  const qint64 low = value.toInteger(0), high = value.toInteger(1);
  if (low != high) return std::nullopt;
  return low;
}

std::optional<QString> string(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isString()) wrongType(key, "a string");
  return v->toString();
}

std::optional<qint64> integer(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  const auto n = wholeNumber(*v);
  if (!n) wrongType(key, "a whole number");
  return n;
}

std::optional<double> real(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isDouble()) wrongType(key, "a number");
  return v->toDouble();
}

std::optional<bool> boolean(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isBool()) wrongType(key, "a Boolean");
  return v->toBool();
}

std::optional<QJsonArray> array(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isArray()) wrongType(key, "an array");
  return v->toArray();
}

std::optional<QJsonObject> object(const QJsonObject& object, QStringView key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isObject()) wrongType(key, "an object");
  return v->toObject();
}

QString requiredString(const QJsonObject& object, QStringView key) {
  if (auto v = string(object, key)) return *v;
  missing(key);
}

qint64 requiredInteger(const QJsonObject& object, QStringView key) {
  if (auto v = integer(object, key)) return *v;
  missing(key);
}

QJsonArray requiredArray(const QJsonObject& object, QStringView key) {
  if (auto v = array(object, key)) return *v;
  missing(key);
}

QJsonObject requiredObject(const QJsonObject& object, QStringView key) {
  if (auto v = JsonReader::object(object, key)) return *v;
  missing(key);
}

}  // namespace JsonReader
