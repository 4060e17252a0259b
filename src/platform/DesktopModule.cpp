#include "platform/DesktopModule.h"

#include "platform/Module.h"

namespace {

QString& chosenModule() {
  static QString path;
  return path;
}

}  // namespace

std::unique_ptr<DesktopModule> DesktopModule::fromModule(const QString& path) {
  return std::unique_ptr<DesktopModule>(Module::create<DesktopModule>(path, moduleEntry, moduleVersion));
}

void DesktopModule::useModule(const QString& path) {
  chosenModule() = path;
}

DesktopModule* DesktopModule::shared() {
  // Kept for the rest of the process, as the reader's tree and GIO's state live in the module.
  static DesktopModule* const desktop = fromModule(Module::chosenOrBeside(chosenModule(), moduleName)).release();
  return desktop;
}
