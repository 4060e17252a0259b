#include "platform/DesktopModule.h"

#include "platform/Module.h"

#include <QFile>

#include <cstdio>

namespace {

using Entry = DesktopModule* (*)(int);

QString& chosenModule() {
  static QString path;
  return path;
}

}  // namespace

std::unique_ptr<DesktopModule> DesktopModule::fromModule(const QString& path) {
  const auto entry = reinterpret_cast<Entry>(Module::symbolAt(path, moduleEntry));
  std::unique_ptr<DesktopModule> desktop(entry ? entry(moduleVersion) : nullptr);
  if (entry && !desktop)
    std::fprintf(stderr, "Veltrax: %s: built for another version of the app\n", QFile::encodeName(path).constData());
  return desktop;
}

void DesktopModule::useModule(const QString& path) {
  chosenModule() = path;
}

DesktopModule* DesktopModule::shared() {
  // Kept for the rest of the process, as the reader's tree and GIO's state live in the module.
  static DesktopModule* const desktop =
      fromModule(chosenModule().isEmpty() ? Module::besideExecutable(QString::fromLatin1(moduleName)) : chosenModule())
          .release();
  return desktop;
}
