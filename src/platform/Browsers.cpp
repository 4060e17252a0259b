#include "platform/Browsers.h"

namespace Browsers {

const std::vector<KnownBrowser>& all() {
  static const std::vector<KnownBrowser> table{
      {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), {}, {}, {}},
      {QStringLiteral("com.google.Chrome"),
       QStringLiteral("Google Chrome"),
       {QStringLiteral("google-chrome.desktop"), QStringLiteral("chromium.desktop"),
        QStringLiteral("chromium-browser.desktop")},
       {QStringLiteral("chrome"), QStringLiteral("chromium"), QStringLiteral("chromium-browser")},
       {QStringLiteral("google-chrome"), QStringLiteral("chromium")}},
      {QStringLiteral("com.brave.Browser"),
       QStringLiteral("Brave Browser"),
       {QStringLiteral("brave-browser.desktop")},
       {QStringLiteral("brave")},
       {QStringLiteral("BraveSoftware/Brave-Browser")}},
      {QStringLiteral("com.microsoft.edgemac"),
       QStringLiteral("Microsoft Edge"),
       {QStringLiteral("microsoft-edge.desktop")},
       {QStringLiteral("msedge")},
       {QStringLiteral("microsoft-edge")}},
      {QStringLiteral("com.vivaldi.Vivaldi"),
       QStringLiteral("Vivaldi"),
       {QStringLiteral("vivaldi-stable.desktop")},
       {QStringLiteral("vivaldi-bin")},
       {QStringLiteral("vivaldi")}},
  };
  return table;
}

const KnownBrowser* byBundleIdentifier(const QString& bundleIdentifier) {
  for (const KnownBrowser& b : all())
    if (b.bundleIdentifier == bundleIdentifier) return &b;
  return nullptr;
}

const KnownBrowser* byApplicationName(const QString& applicationName) {
  for (const KnownBrowser& b : all())
    if (b.applicationName == applicationName) return &b;
  return nullptr;
}

QString bundleIdentifierOfDesktopID(const QString& desktopID) {
  for (const KnownBrowser& b : all())
    if (b.desktopIDs.contains(desktopID)) return b.bundleIdentifier;
  return {};
}

}  // namespace Browsers
