// The desktop's https handler, from GIO in the desktop module, as the rest of the app names
// browsers.
#include "platform/Browsers.h"
#include "platform/DesktopModule.h"

QString Browsers::defaultBundleIdentifier() {
  DesktopModule* desktop = DesktopModule::shared();
  if (!desktop) return {};
  return bundleIdentifierOfDesktopID(desktop->defaultForScheme(QStringLiteral("https")));
}
