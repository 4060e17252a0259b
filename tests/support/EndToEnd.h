#pragma once
// What the end-to-end tests share: a missing tool skips them on a developer's machine and fails
// them in CI, where tools/setup must have installed it.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#define REQUIRE_TOOL(path, name)                                                  \
  do {                                                                            \
    if ((path).isEmpty()) {                                                       \
      if (qEnvironmentVariableIsSet("CI")) FAIL() << name << " is not installed"; \
      GTEST_SKIP() << name << " is not installed (tools/setup installs it)";      \
    }                                                                             \
  } while (false)

// A port nobody listens on at this moment.
inline quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The environment of a copy of the app whose home, settings and runtime folder are in `home`; the
// runtime folder is made, private. The display and the bus are this process's.
inline QProcessEnvironment appHomeEnvironment(const QTemporaryDir& home) {
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
  env.remove(QStringLiteral("VELTRAX_DEMO"));
  return env;
}
