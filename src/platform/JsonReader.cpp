#include "platform/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QJsonDocument parse(const QByteArray& body) {
  // Qt's parser stops at a NUL byte and accepts whatever came before it.
  if (body.contains('\0')) throw JsonDecodeError(QStringLiteral("NUL in the document"));
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError) throw JsonDecodeError(error.errorString());
  return document;
}

std::optional<QJsonValue> present(const QJsonObject& o, QStringView key) {
  const auto it = o.constFind(key);
  if (it == o.constEnd() || it->isNull()) return std::nullopt;
  return *it;
}

[[noreturn]] void wrongType(QStringView key, const char* expected) {
  throw JsonDecodeError(key.toString() + QStringLiteral(": expected ") + QString::fromLatin1(expected));
}

QJsonValue required(const QJsonObject& o, QStringView key) {
  const auto v = present(o, key);
  if (!v) throw JsonDecodeError(key.toString() + QStringLiteral(": missing"));
  return *v;
}

}  // namespace

namespace json {

QJsonObject documentObject(const QByteArray& body) {
  const QJsonDocument d = parse(body);
  if (!d.isObject()) throw JsonDecodeError(QStringLiteral("the document is not an object"));
  return d.object();
}

QJsonArray documentArray(const QByteArray& body) {
  const QJsonDocument d = parse(body);
  if (!d.isArray()) throw JsonDecodeError(QStringLiteral("the document is not an array"));
  return d.array();
}

std::optional<QString> optionalString(const QJsonObject& o, QStringView key) {
  const auto v = present(o, key);
  if (!v) return std::nullopt;
  if (!v->isString()) wrongType(key, "a string");
  return v->toString();
}

std::optional<double> optionalNumber(const QJsonObject& o, QStringView key) {
  const auto v = present(o, key);
  if (!v) return std::nullopt;
  if (!v->isDouble()) wrongType(key, "a number");
  return v->toDouble();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& o, QStringView key) {
  const auto v = present(o, key);
  if (!v) return std::nullopt;
  if (!v->isObject()) wrongType(key, "an object");
  return v->toObject();
}

std::optional<QJsonArray> optionalArray(const QJsonObject& o, QStringView key) {
  const auto v = present(o, key);
  if (!v) return std::nullopt;
  if (!v->isArray()) wrongType(key, "an array");
  return v->toArray();
}

QString string(const QJsonObject& o, QStringView key) {
  const QJsonValue v = required(o, key);
  if (!v.isString()) wrongType(key, "a string");
  return v.toString();
}

QJsonObject object(const QJsonObject& o, QStringView key) {
  const QJsonValue v = required(o, key);
  if (!v.isObject()) wrongType(key, "an object");
  return v.toObject();
}

QJsonArray array(const QJsonObject& o, QStringView key) {
  const QJsonValue v = required(o, key);
  if (!v.isArray()) wrongType(key, "an array");
  return v.toArray();
}

QJsonObject object(const QJsonValue& element) {
  if (!element.isObject()) throw JsonDecodeError(QStringLiteral("an element is not an object"));
  return element.toObject();
}

}  // namespace json
