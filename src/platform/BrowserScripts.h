#pragma once
// The two scripts the app sends to a browser, in one place for the model that writes them and
// the runner that carries them out: the tab list and the jump to one tab, which refuses when the
// tab's title is no longer the expected one (its one argument).

#include <QString>

namespace BrowserScripts {
// The property that holds a tab's title: "name" for Safari, "title" for every other browser.
QString titleProperty(const QString& browser);
QString tabList(const QString& browser);
QString jump(const QString& browser, qint64 window, qint64 index);
}  // namespace BrowserScripts
