/*
 * Starts this same executable as a child, filtered to one test and pointed at an X server.
 * `shotOnDisplay` adds an Xvfb of its own and passes a file path in the environment, through which
 * the child's picture comes back.
 */
#include "support/RunOnDisplay.h"

#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

int runOnDisplay(const QByteArray& display, const QString& test, const QList<std::pair<QString, QString>>& extra,
                 std::chrono::milliseconds limit) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Inserted last, so `extra` can also replace the two variables set above.
  for (const auto& [name, value] : extra) env.insert(name, value);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
  if (!child.waitForFinished(int(limit.count()))) {
    child.kill();
    child.waitForFinished(5000);
    return -1;
  }
  // A crashed child has no meaningful exit code, so it counts as -1, like one that timed out.
  return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

QImage shotOnDisplay(const QString& test, const QString& fileName, const QString& outVariable,
                     QList<std::pair<QString, QString>> extra, QSize screen, std::chrono::milliseconds limit) {
  XvfbServer server;
  if (!server.start(screen)) return {};
  const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
  // A picture of an earlier run must not pass for this one's.
  QFile::remove(out);
  extra.append({outVariable, out});
  if (runOnDisplay(server.name, test, extra, limit) != 0) return {};
  // A child that skipped its test also exits with 0; with no file written, this image is null.
  return QImage(out);
}

// `pixel` values become opaque colours here, so a translucent `colour` matches nothing.
int pixelsOfColour(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == colour;
  return count;
}
