#pragma once
// The scripts the app sends to a browser, in one place for the model that writes them and the
// runner that carries them out: the tab list, the jump to one tab, which refuses when the tab's
// title is no longer the expected one (its one argument), and the front tab's URL.

#include <QString>

namespace BrowserScripts {
// The property that holds a tab's title: "name" for Safari, "title" for every other browser.
QString titleProperty(const QString& browser);
QString tabList(const QString& browser);
QString jump(const QString& browser, qint64 window, qint64 index);
// The URL of the front window's front tab of the browser with that bundle identifier, or "" when
// it has no window, its front window is minimised or, unless `explicitly`, it is not frontmost.
QString frontTabURL(const QString& bundleIdentifier, bool explicitly);
}  // namespace BrowserScripts

namespace BrowserScripts {
// The start page of a streaming service in a new window of Safari or Chrome at `bounds` (left,
// top, right, bottom, in top-left screen points); empty for any other browser. The page and the
// browser go in unescaped: callers pass plain host names only.
QString newWindow(const QString& bundleIdentifier, const QString& startPage, const QString& bounds);
}  // namespace BrowserScripts
