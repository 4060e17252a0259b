/*
 * Keeps one constant table of known browsers and answers lookups by scanning it from the top.
 * Matches are exact and case-sensitive, and an unknown key gives a null pointer or an empty
 * string. The label for "Chrome" does not use the table: it is worked out from the desktop-file
 * ids passed in.
 */
#include "platform/Browsers.h"

namespace Browsers {

// Built on the first call and never changed afterwards, so the pointers the lookups return into it
// stay valid until the program ends.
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

// The default handler is asked first, so Chromium as default wins even with Google Chrome
// installed. With "firefox.desktop" as default, installed {"chromium.desktop"} gives "Chromium",
// and adding "google-chrome.desktop" to the list gives "Chrome".
QString chromeLabel(const QString& defaultDesktopID, const QStringList& installedDesktopIDs) {
  static const QStringList chromium{QStringLiteral("chromium.desktop"), QStringLiteral("chromium-browser.desktop")};
  static const QString chrome = QStringLiteral("google-chrome.desktop");
  if (chromium.contains(defaultDesktopID)) return QStringLiteral("Chromium");
  if (defaultDesktopID == chrome || installedDesktopIDs.contains(chrome)) return QStringLiteral("Chrome");
  for (const QString& id : chromium)
    if (installedDesktopIDs.contains(id)) return QStringLiteral("Chromium");
  return QStringLiteral("Chrome");
}

// Several ids can lead to one identifier: "chromium.desktop" gives "com.google.Chrome". Safari's
// id list is empty, so it is never the answer.
QString bundleIdentifierOfDesktopID(const QString& desktopID) {
  for (const KnownBrowser& b : all())
    if (b.desktopIDs.contains(desktopID)) return b.bundleIdentifier;
  return {};
}

}  // namespace Browsers
