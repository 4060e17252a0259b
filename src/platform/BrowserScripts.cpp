/*
 * Builds AppleScript source as text for a caller to run. Names, identifiers, pages and bounds are
 * spliced in as they come, so they must hold no quotes or line breaks; the title a jump expects is
 * instead an argument of the script's handler. Safari uses other terms than the other browsers for
 * titles, current tabs and minimised windows, so the builders choose the wording by browser name
 * or bundle identifier. Each script sets a timeout on its commands, which limits the wait for a
 * browser that does not answer.
 */
#include "platform/BrowserScripts.h"

#include <QStringList>

namespace BrowserScripts {

QString titleProperty(const QString& browser) {
  return browser == u"Safari" ? QStringLiteral("name") : QStringLiteral("title");
}

// A row is {window id, titles, URLs}, both lists in tab order, so entry n of each belongs to tab
// n. The inner `try` leaves out a window that cannot be read and keeps the rest.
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

// `index` counts from 1, as AppleScript does. For Google Chrome and tab 3 the check compares
// `title of tab 3 of w`. It comes before the selection, so when the tabs have moved the script
// stops with "Changed" and the browser stays as it was.
QString jump(const QString& browser, qint64 window, qint64 index) {
  const QString p = titleProperty(browser);
  const QString i = QString::number(index);
  const QString select = browser == u"Safari"
                             ? QStringLiteral("set current tab of w to tab ") + i + QStringLiteral(" of w")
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
  // Windows are counted before `front window` is used, which is an error when there are none. With
  // `explicitly` the frontmost test is just a blank line.
  return QStringLiteral("with timeout of 2 seconds\n  tell application id \"") + bundleIdentifier +
         QStringLiteral("\"\n    ") + front +
         QStringLiteral("\n    if (count windows) is 0 then return \"\"\n    if ") + minimised +
         QStringLiteral(" of front window then return \"\"\n    return URL of ") + tab +
         QStringLiteral(" of front window\n  end tell\nend timeout");
}

}  // namespace BrowserScripts

namespace BrowserScripts {

QString newWindow(const QString& bundleIdentifier, const QString& startPage, const QString& bounds) {
  QStringList body;
  if (bundleIdentifier == u"com.apple.Safari") {
    // Safari may open the document as a tab in an existing window. The window count then has not
    // grown, and the script returns before `window 1` is moved, so a window that was already there
    // keeps its bounds.
    body = {QStringLiteral("    set priorWindowCount to count windows"),
            QStringLiteral("set movieDocument to make new document with properties {URL:\"") + startPage +
                QStringLiteral("\"}"),
            QStringLiteral("if (count windows) ≤ priorWindowCount then"),
            QStringLiteral("  activate"),
            QStringLiteral("  return \"opened\""),
            QStringLiteral("end if"),
            QStringLiteral("set movieWindow to window 1")};
  } else if (bundleIdentifier == u"com.google.Chrome") {
    body = {QStringLiteral("    set movieWindow to make new window"),
            QStringLiteral("set URL of active tab of movieWindow to \"") + startPage + u'"'};
  } else {
    return {};
  }
  QStringList lines{QStringLiteral("with timeout of 4 seconds"),
                    QStringLiteral("  tell application id \"") + bundleIdentifier + u'"'};
  lines << body;
  // Placing the window is optional: if setting the bounds fails, the `try` also skips `activate`,
  // and the script still returns "opened".
  lines << QStringLiteral("    try") << QStringLiteral("      set bounds of movieWindow to {") + bounds + u'}'
        << QStringLiteral("      activate") << QStringLiteral("    end try") << QStringLiteral("    return \"opened\"")
        << QStringLiteral("  end tell") << QStringLiteral("end timeout");
  return lines.join(u'\n');
}

}  // namespace BrowserScripts
