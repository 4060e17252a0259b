#pragma once
// What the end-to-end tests share: a missing tool skips them on a developer's machine and fails
// them in CI, where tools/setup must have installed it.

#include <QString>
#include <QTcpServer>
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
