#pragma once
// Sets an environment variable for one test and puts the old value back.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class ScopedEnv {
public:
  ScopedEnv(const char* n, std::optional<QByteArray> value) : name(n) {
    if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (old)
      qputenv(name, *old);
    else
      qunsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name;
  std::optional<QByteArray> old;
};
