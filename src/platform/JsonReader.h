#pragma once
// Strict reading of JSON records from outside the app, in the shape a typed decoder expects: a
// missing key and null are both absent; a present value of another type fails the record; keys
// the record does not name are ignored, whatever they hold.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <exception>
#include <optional>
#include <string>

// The decoder's own failure: the text is not JSON, or a value has the wrong type or is missing.
class JsonError : public std::exception {
public:
  explicit JsonError(QString why) : why(std::move(why)), text(this->why.toStdString()) {}
  const char* what() const noexcept override { return text.c_str(); }
  QString why;

private:
  std::string text;
};

namespace JsonReader {

// The object or array the bytes hold, when they are strictly JSON (JsonStream::check): Qt's parser
// alone takes invalid escapes and numbers, and raw control characters, NUL included.
QJsonValue parse(const QByteArray& bytes);

QJsonObject object(const QJsonValue& value);
QJsonArray array(const QJsonValue& value);

std::optional<QString> string(const QJsonObject& object, QStringView key);
// A whole number: 1.0 is one, 1.5 and numbers outside 64 bits are not.
std::optional<qint64> integer(const QJsonObject& object, QStringView key);
std::optional<double> real(const QJsonObject& object, QStringView key);
std::optional<bool> boolean(const QJsonObject& object, QStringView key);
std::optional<QJsonArray> array(const QJsonObject& object, QStringView key);
std::optional<QJsonObject> object(const QJsonObject& object, QStringView key);

QString requiredString(const QJsonObject& object, QStringView key);
qint64 requiredInteger(const QJsonObject& object, QStringView key);
QJsonArray requiredArray(const QJsonObject& object, QStringView key);
QJsonObject requiredObject(const QJsonObject& object, QStringView key);

// An array of arrays of numbers, as candle rows come: anything else in it, null included, fails.
QList<QList<double>> numberRows(const QJsonArray& rows, QStringView key);

// A whole number read from one value, or none when it is not one.
std::optional<qint64> wholeNumber(const QJsonValue& value);

}  // namespace JsonReader
