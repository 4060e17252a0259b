// The desktop's https handler, from GIO in the desktop module, as the rest of the app names
// browsers.
#include "platform/Browsers.h"
#include "platform/DesktopModule.h"

#include <QStandardPaths>

QString Browsers::defaultBundleIdentifier() {
  DesktopModule* desktop = DesktopModule::shared();
  if (!desktop) return {};
  return bundleIdentifierOfDesktopID(desktop->defaultForScheme(QStringLiteral("https")));
}

QString Browsers::chromeLabel() {
  QStringList installed;
  for (const char* id : {"google-chrome.desktop", "chromium.desktop", "chromium-browser.desktop"})
    if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QString::fromLatin1(id)).isEmpty())
      installed << QString::fromLatin1(id);
  DesktopModule* desktop = DesktopModule::shared();
  return chromeLabel(desktop ? desktop->defaultForScheme(QStringLiteral("https")) : QString(), installed);
}
