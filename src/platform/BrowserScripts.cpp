#include "platform/BrowserScripts.h"

#include <QStringList>

namespace BrowserScripts {

QString titleProperty(const QString& browser) {
  return browser == u"Safari" ? QStringLiteral("name") : QStringLiteral("title");
}

QString tabList(const QString& browser) {
  const QString p = titleProperty(browser);
  return QStringList{
      QStringLiteral("with timeout of 5 seconds"),
      QStringLiteral("tell application \"") + browser + u'"',
      QStringLiteral("  set rows to {}"),
      QStringLiteral("  repeat with w in windows"),
      QStringLiteral("    try"),
      QStringLiteral("      set end of rows to {id of w, ") + p +
          QStringLiteral(" of every tab of w, URL of every tab of w}"),
      QStringLiteral("    end try"),
      QStringLiteral("  end repeat"),
      QStringLiteral("  return rows"),
      QStringLiteral("end tell"),
      QStringLiteral("end timeout"),
  }
      .join(u'\n');
}

QString jump(const QString& browser, qint64 window, qint64 index) {
  const QString p = titleProperty(browser);
  const QString i = QString::number(index);
  const QString select = browser == u"Safari" ? QStringLiteral("set current tab of w to tab ") + i + QStringLiteral(" of w")
                                              : QStringLiteral("set active tab index of w to ") + i;
  return QStringList{
      QStringLiteral("on jump(expectedTitle)"),
      QStringLiteral("with timeout of 4 seconds"),
      QStringLiteral("tell application \"") + browser + u'"',
      QStringLiteral("  set w to window id ") + QString::number(window),
      QStringLiteral("  if (") + p + QStringLiteral(" of tab ") + i +
          QStringLiteral(" of w) is not expectedTitle then error \"Changed\""),
      QStringLiteral("  ") + select,
      QStringLiteral("  set index of w to 1"),
      QStringLiteral("  activate"),
      QStringLiteral("end tell"),
      QStringLiteral("end timeout"),
      QStringLiteral("end jump"),
  }
      .join(u'\n');
}

QString frontTabURL(const QString& bundleIdentifier, bool explicitly) {
  const bool safari = bundleIdentifier == u"com.apple.Safari";
  const QString tab = safari ? QStringLiteral("current tab") : QStringLiteral("active tab");
  const QString minimised = safari ? QStringLiteral("miniaturized") : QStringLiteral("minimized");
  const QString front = explicitly ? QString() : QStringLiteral("if not frontmost then return \"\"");
  return QStringLiteral("with timeout of 2 seconds\n  tell application id \"") + bundleIdentifier +
         QStringLiteral("\"\n    ") + front + QStringLiteral("\n    if (count windows) is 0 then return \"\"\n    if ") +
         minimised + QStringLiteral(" of front window then return \"\"\n    return URL of ") + tab +
         QStringLiteral(" of front window\n  end tell\nend timeout");
}

}  // namespace BrowserScripts
