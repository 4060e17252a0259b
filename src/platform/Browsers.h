#pragma once
// The browsers the app talks to, under the identifiers the rest of the app uses for them, with
// their Linux forms. Chromium and Google Chrome both stand for "com.google.Chrome"; Safari has no
// Linux form and never runs here.

#include <QString>
#include <QStringList>

#include <vector>

struct KnownBrowser {
  QString bundleIdentifier;  // "com.google.Chrome"
  QString applicationName;   // how scripts address it: "Google Chrome"
  QStringList desktopIDs;    // its desktop-file ids; empty: no Linux form
  QStringList programs;      // file names of its main executable
  QStringList profiles;      // default user-data folders under $XDG_CONFIG_HOME
};

namespace Browsers {
const std::vector<KnownBrowser>& all();
const KnownBrowser* byBundleIdentifier(const QString& bundleIdentifier);
const KnownBrowser* byApplicationName(const QString& applicationName);
// The identifier of the browser a desktop-file id belongs to; empty when it is no known browser.
QString bundleIdentifierOfDesktopID(const QString& desktopID);
// The identifier of the desktop's https handler (GIO's default for the scheme); empty when none is
// set or it is no known browser.
QString defaultBundleIdentifier();
// How a label names the browser that "Chrome" stands for, Chromium or Google Chrome: "Chromium"
// when the desktop's https handler is Chromium, or when Chromium is installed and Google Chrome is
// not; "Chrome" otherwise. The second form takes the handler's and the installed desktop-file ids.
QString chromeLabel();
QString chromeLabel(const QString& defaultDesktopID, const QStringList& installedDesktopIDs);
}  // namespace Browsers
