#include "support/SessionBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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
  while (!QFile::exists(socket)) {
    if (waited.elapsed() > 5000 || !child.running()) return false;
    QThread::msleep(20);
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  return true;
}
