#pragma once
// Debian's nginx as this user, on 127.0.0.1, on its own config and folder, in the foreground; it
// is stopped with the test (and dies with the test process at the latest). Every wait is bounded.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class Nginx {
public:
  ~Nginx();

  // The executable, or empty when nginx is not installed.
  static QString binary();

  // Serves `root`/www on the port with the given server-block `locations`, logging each request
  // to `root`/access.log in `logFormat` (nginx log_format variables); true once it accepts
  // connections.
  bool start(const QString& root, quint16 port, const QString& locations, const QString& logFormat);
  // Set before `start`: the port speaks TLS with this certificate chain and key (PEM files).
  QString certificate, certificateKey;
  // The lines of an access log, each split at its double quotes: the unquoted fields first, then
  // each quoted value at the odd places.
  static QList<QStringList> logLines(const QString& path);

  QProcess process;
};

// Turns the event loop until `done` holds or `limit` passes; false on the latter.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Writes the file, making its folder; false when it could not be written whole.
bool writeFile(const QString& path, const QByteArray& bytes);
