/*
 * Runs a one-server nginx for a test: `start` writes the configuration with `writeFile`, launches
 * the server as a direct child and polls the port through `spinUntil`, which keeps Qt's events
 * moving meanwhile. The server's files, temporary folders and logs stay below the given root.
 * `logLines` reads the access log back, and the destructor ends the child.
 */
#include "support/Nginx.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

using namespace std::chrono_literals;

// `done` is asked before the clock, so a condition that already holds succeeds even with a limit
// of zero.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Nginx::~Nginx() {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

// With the format `$status "$request"`, a line `200 "GET / HTTP/1.1"` becomes `200 `, `GET /
// HTTP/1.1` and an empty last piece. A log that can't be opened gives an empty list.
QList<QStringList> Nginx::logLines(const QString& path) {
  QFile file(path);
  QList<QStringList> out;
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& raw : file.readAll().split('\n'))
    if (!raw.isEmpty()) out.append(QString::fromUtf8(raw).split(u'"'));
  return out;
}

QString Nginx::binary() {
  for (const QString& candidate : {QStringLiteral("/usr/sbin/nginx"), QStandardPaths::findExecutable("nginx")})
    if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable()) return candidate;
  return {};
}

bool Nginx::start(const QString& root, quint16 port, const QString& locations, const QString& logFormat) {
  // nginx heeds `user` only when it runs as root, so the line is left out for everyone else.
  const QString user = geteuid() == 0 ? QStringLiteral("user root root;\n") : QString();
  const QString config =
      QStringLiteral(R"(%1worker_processes 1;
pid %2/nginx.pid;
events { worker_connections 64; }
http {
  types { application/json json; }
  default_type application/json;
  client_body_temp_path %2/tmp/body;
  proxy_temp_path %2/tmp/proxy;
  fastcgi_temp_path %2/tmp/fastcgi;
  uwsgi_temp_path %2/tmp/uwsgi;
  scgi_temp_path %2/tmp/scgi;
  log_format e2e '%5';
  access_log %2/access.log e2e;
  gzip on;
  gzip_types application/json;
  gzip_min_length 256;
  server {
    listen 127.0.0.1:%3%6;
    root %2/www;
%4
  }
}
)")
          .arg(user, root, QString::number(port), locations, logFormat,
               certificate.isEmpty() ? QString()
                                     : QStringLiteral(" ssl;\n    ssl_certificate %1;\n    ssl_certificate_key %2")
                                           .arg(certificate, certificateKey));
  if (!writeFile(root + QStringLiteral("/nginx.conf"), config.toUtf8())) return false;
  // nginx makes only the last level of its temporary folders, so their parent has to exist first.
  QDir().mkpath(root + QStringLiteral("/tmp"));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Runs in the child before nginx does: the kernel then kills it when its parent dies, even if
  // the destructor never ran.
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process.start(binary(), {"-p", root, "-c", root + QStringLiteral("/nginx.conf"), "-e",
                           root + QStringLiteral("/error.log"), "-g", "daemon off; master_process off;"});
  if (!process.waitForStarted(5000)) return false;
  return spinUntil(
      [&] {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(100);
      },
      5s);
}
