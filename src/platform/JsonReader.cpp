#include "platform/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace JsonReader {

namespace {

// Absent for a missing key or null; the value otherwise.
std::optional<QJsonValue> present(const QJsonObject& object, const QString& key) {
  const auto it = object.constFind(key);
  if (it == object.constEnd() || it->isNull() || it->isUndefined()) return std::nullopt;
  return *it;
}

[[noreturn]] void wrongType(const QString& key, const char* wanted) {
  throw JsonError(QStringLiteral("\"%1\" is not %2").arg(key, QString::fromLatin1(wanted)));
}

[[noreturn]] void missing(const QString& key) { throw JsonError(QStringLiteral("\"%1\" is missing").arg(key)); }

}  // namespace

QJsonValue parse(const QByteArray& bytes) {
  if (bytes.contains('\0')) throw JsonError(QStringLiteral("the text holds a NUL byte"));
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

std::optional<qint64> wholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // toInteger gives its default for anything that is not a whole 64-bit number; two defaults
  // that disagree tell that case from a real value.
  const qint64 low = value.toInteger(0), high = value.toInteger(1);
  if (low != high) return std::nullopt;
  return low;
}

std::optional<QString> string(const QJsonObject& object, const QString& key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isString()) wrongType(key, "a string");
  return v->toString();
}

std::optional<qint64> integer(const QJsonObject& object, const QString& key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  const auto n = wholeNumber(*v);
  if (!n) wrongType(key, "a whole number");
  return n;
}

std::optional<double> real(const QJsonObject& object, const QString& key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isDouble()) wrongType(key, "a number");
  return v->toDouble();
}

std::optional<bool> boolean(const QJsonObject& object, const QString& key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isBool()) wrongType(key, "a Boolean");
  return v->toBool();
}

std::optional<QJsonArray> array(const QJsonObject& object, const QString& key) {
  const auto v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->isArray()) wrongType(key, "an array");
  return v->toArray();
}

QString requiredString(const QJsonObject& object, const QString& key) {
  if (auto v = string(object, key)) return *v;
  missing(key);
}

qint64 requiredInteger(const QJsonObject& object, const QString& key) {
  if (auto v = integer(object, key)) return *v;
  missing(key);
}

QJsonArray requiredArray(const QJsonObject& object, const QString& key) {
  if (auto v = array(object, key)) return *v;
  missing(key);
}

}  // namespace JsonReader
