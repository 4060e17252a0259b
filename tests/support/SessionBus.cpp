/*
 * Runs a private dbus-daemon on a socket in a temporary folder and makes it this process's session
 * bus. `start` sets `address`, which `processOf` needs to question the daemon, so it has to come
 * first. `PausedProcess` works on a process id alone, such as one that `processOf` returned.
 */
#include "support/SessionBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

bool SessionBus::start(const QByteArray& display) {
  if (!dir.isValid()) return false;
  const QString socket = dir.filePath(QStringLiteral("bus"));
  address = "unix:path=" + socket.toUtf8();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
  // The accessibility bus keeps its switch in the desktop settings (dconf): a folder of its own
  // starts it off and keeps the user's settings out of reach.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  if (!child.start(ChildProcess::find("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--address=") + QString::fromUtf8(address)},
                   env))
    return false;
  QElapsedTimer waited;
  waited.start();
  // The socket file appears when the daemon binds its address; a child that has died ends the wait
  // early.
  while (!QFile::exists(socket)) {
    if (waited.elapsed() > 5000 || !child.running()) return false;
    QThread::msleep(20);
  }
  // Set only once the bus is up, so a failed start leaves this process's variable as it was.
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  return true;
}

std::optional<qint64> SessionBus::processOf(const QString& name) const {
  QProcess ask;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Names the bus explicitly, so the query doesn't depend on what this process's own variable
  // holds.
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
  ask.setProcessEnvironment(env);
  ask.start(ChildProcess::find(QStringLiteral("dbus-send")),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), QStringLiteral("string:") + name});
  // dbus-send exits with an error when nobody owns the name, which gives no value here.
  if (!ask.waitForFinished(5000) || ask.exitCode() != 0) return std::nullopt;
  // The reply carries the id as `uint32 1234`, of which the group captures 1234.
  const QRegularExpressionMatch pid =
      QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(QString::fromLatin1(ask.readAllStandardOutput()));
  if (!pid.hasMatch()) return std::nullopt;
  return pid.captured(1).toLongLong();
}

// `kill` takes zero and negative ids as process groups, so only positive ones reach it. A failed
// signal stores 0, which makes `paused` false and the destructor do nothing.
PausedProcess::PausedProcess(qint64 pid) : pid(pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0 ? pid : 0) {}

PausedProcess::~PausedProcess() {
  if (pid > 0) ::kill(pid_t(pid), SIGCONT);
}
