#pragma once
// Strict reading of decode-only wire records. A key that is missing or null is absent; a
// required key that is absent, or any value of another JSON type, fails the whole document
// with JsonDecodeError. Elements of arrays are never skipped.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>
#include <string>

class JsonDecodeError : public std::exception {
public:
  explicit JsonDecodeError(QString why) : why(std::move(why)), text(this->why.toStdString()) {}
  const char* what() const noexcept override { return text.c_str(); }
  QString why;

private:
  std::string text;
};

namespace json {

// The document's top level, which must be an object (or an array).
QJsonObject documentObject(const QByteArray& body);
QJsonArray documentArray(const QByteArray& body);

// Absent for a missing key or null; the value otherwise, which must have the type asked for.
std::optional<QString> optionalString(const QJsonObject& o, QStringView key);
std::optional<double> optionalNumber(const QJsonObject& o, QStringView key);
std::optional<QJsonObject> optionalObject(const QJsonObject& o, QStringView key);
std::optional<QJsonArray> optionalArray(const QJsonObject& o, QStringView key);

QString string(const QJsonObject& o, QStringView key);
QJsonObject object(const QJsonObject& o, QStringView key);
QJsonArray array(const QJsonObject& o, QStringView key);
// An element that must be an object.
QJsonObject object(const QJsonValue& element);

}  // namespace json
