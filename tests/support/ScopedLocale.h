#pragma once
// Sets every category of the process's C locale for one test and puts the former ones back.
// `ok` is false where the locale is not installed (tools/setup makes de_DE.UTF-8).
// `ScopedQtLocale` does the same for Qt's default locale, which texts in the user's locale follow.

#include <QLocale>

#include <clocale>
#include <string>

class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) : previous(std::setlocale(LC_ALL, nullptr)) {
    ok = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, previous.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool ok = false;

private:
  std::string previous;
};

class ScopedQtLocale {
public:
  explicit ScopedQtLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
  ~ScopedQtLocale() { QLocale::setDefault(previous); }
  ScopedQtLocale(const ScopedQtLocale&) = delete;
  ScopedQtLocale& operator=(const ScopedQtLocale&) = delete;

private:
  QLocale previous;
};
