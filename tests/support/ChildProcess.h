#pragma once
// A program an end-to-end test starts. It dies with the test process at the latest, and `stop`
// ends it politely first, then for sure; every wait is bounded.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/prctl.h>

class ChildProcess {
public:
  ~ChildProcess() { stop(); }

  bool start(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start();
    return process.waitForStarted(5000);
  }

  void stop() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (process.waitForFinished(5000)) return;
    process.kill();
    process.waitForFinished(5000);
  }

  qint64 pid() const { return process.processId(); }
  bool running() const { return process.state() == QProcess::Running; }

  // The program on PATH, or empty.
  static QString find(const QString& name) { return QStandardPaths::findExecutable(name); }

  QProcess process;
};
