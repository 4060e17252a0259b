#include "support/RunOnDisplay.h"

#include <QCoreApplication>
#include <QProcess>

int runOnDisplay(const QByteArray& display, const QString& test, const QList<std::pair<QString, QString>>& extra,
                 std::chrono::milliseconds limit) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  for (const auto& [name, value] : extra) env.insert(name, value);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
  if (!child.waitForFinished(int(limit.count()))) {
    child.kill();
    child.waitForFinished(5000);
    return -1;
  }
  return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
