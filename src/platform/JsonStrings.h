#pragma once
// Reads small JSON messages from outside the app: one object whose values are all strings.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The members of `bytes` when they are one JSON object of string values; none otherwise.
// A key written twice refuses the text: QJsonDocument would silently keep the last one, so the
// member count that callers check would no longer match what the sender wrote.
std::optional<QMap<QString, QString>> jsonStringObject(const QByteArray& bytes);
