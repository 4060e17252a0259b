#pragma once
// Debian's nginx as this user, on its own config and folder, in the foreground, on 127.0.0.1;
// stopped with the object. `locations` go inside the one server block; `logFormat` names the
// fields of each access-log line (written to access.log in the root).

#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>

class Nginx {
public:
  ~Nginx();

  static QString binary();
  bool start(const QString& root, quint16 port, const QString& locations, const QString& logFormat);
  QString accessLog() const { return folder + QStringLiteral("/access.log"); }

  QProcess process;

private:
  QString folder;
};

// A port nothing listens on now.
quint16 freeLocalPort();
// Turns the event loop until `done` holds or `limit` passes; false on the latter.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Writes the file, making its folder.
bool writeFile(const QString& path, const QByteArray& bytes);
