#include "platform/JsonStrings.h"

#include "platform/JsonStream.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Members written in the text. With string values only, every colon outside a string
// separates one key from its value.
qsizetype writtenMembers(const QByteArray& bytes) {
  qsizetype colons = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : bytes) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == ':') {
      ++colons;
    }
  }
  return colons;
}

}  // namespace

std::optional<QMap<QString, QString>> jsonStringObject(const QByteArray& bytes) {
  // Qt's parser takes invalid escapes, reading {"as\set": …} as "asset", and raw control
  // characters, NUL included.
  try {
    JsonStream::check(bytes);
  } catch (const JsonError&) {
    return std::nullopt;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  QMap<QString, QString> members;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it.value().isString()) return std::nullopt;
    members.insert(it.key(), it.value().toString());
  }
  if (writtenMembers(bytes) != members.size()) return std::nullopt;
  return members;
}
