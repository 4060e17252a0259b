/*
 * Starts an Xvfb on a display number that looks free, and reports success once a client can
 * connect to it. A number that fails is given up for the next, so start() may launch several
 * processes one after another, with stop() clearing up between them.
 */
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>

namespace {
constexpr int waitMs = 5000;
}

bool XvfbServer::installed() {
  return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool XvfbServer::start(QSize screen, QSize second) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  // The process id spreads parallel test runs over different numbers: 12345 gives base 445, then
  // 456, 467 and so on up to 544.
  const int base = 100 + int(QCoreApplication::applicationPid() % 400);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int number = base + attempt * 11;
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    if (!displayFree(number, socket)) continue;
    process.setProgram(program);
    QStringList arguments{QStringLiteral(":%1").arg(number),
                          QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"),
                          QStringLiteral("-noreset"),
                          QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())};
    if (second.isValid())
      arguments << QStringLiteral("-screen") << QStringLiteral("1")
                << QStringLiteral("%1x%2x24").arg(second.width()).arg(second.height());
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before Xvfb is executed; the setting survives that and has the kernel kill
    // the server when its parent dies, even in a crash where no destructor runs.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start();
    if (!process.waitForStarted(waitMs)) continue;
    const QByteArray displayName = ":" + QByteArray::number(number);
    QElapsedTimer waited;
    waited.start();
    // Polls for the server's socket; an Xvfb that lost the number to another server exits.
    while (waited.elapsed() < 10000 && !process.waitForFinished(10)) {
      // The socket file alone does not show that the server answers, so a real connection is tried
      // before the name is published.
      if (!QFileInfo::exists(socket)) continue;
      if (Display* probe = XOpenDisplay(displayName.constData())) {
        XCloseDisplay(probe);
        name = displayName;
        return true;
      }
    }
    stop();
  }
  return false;
}

void XvfbServer::stop() {
  // Makes the call harmless before a start, after a failed one and from the destructor.
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (process.waitForFinished(waitMs)) return;
  process.kill();
  process.waitForFinished(waitMs);
}

// Free: no lock, or a lock left by a server that is gone (Xvfb replaces those itself).
bool XvfbServer::displayFree(int number, const QString& socket) {
  QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
  // With no readable lock, an existing socket still marks the number as taken.
  if (!lock.open(QIODevice::ReadOnly)) return !QFileInfo::exists(socket);
  bool ok = false;
  const long owner = lock.readAll().trimmed().toLong(&ok);
  // Signal 0 delivers nothing and just tests for the process. ESRCH means it is gone, while EPERM
  // means it lives under another user, so the number is in use.
  return ok && owner > 0 && ::kill(pid_t(owner), 0) != 0 && errno == ESRCH;
}
