#pragma once
// One tab of a supported browser, as read by the tab-list script, and the two scripts: the tab
// list and the jump to one tab, which refuses when the tab's title has changed since.

#include "platform/ScriptRunner.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

struct Item;

struct BrowserTab {
  QString browser;  // the application name scripts address: "Safari" or "Google Chrome"
  qint64 window = 0;
  qint64 index = 0;  // from 1
  QString name;      // the title when the list was read
  bool operator==(const BrowserTab&) const = default;

  // Bundle identifier to application name.
  static const QHash<QString, QString>& supported();
  // The property that holds a tab's title: "name" for Safari, "title" for every other browser.
  static QString titleProperty(const QString& browser);

  static QString tabListScript(const QString& browser);
  QString jumpScript() const;

  // The tab entries of every window of `browser`, and whether the list could be read. A tab
  // without a host is detailed by `owner`, the running browser's own name ("Chromium", which
  // scripts address as "Google Chrome"); empty: by `browser`.
  static QCoro::Task<std::pair<QList<Item>, bool>> scan(ScriptRunner* runner, QString browser, QString path,
                                                        QString owner = {});
  // Brings the tab forward; `failure` gets a user text, later on the main thread, when it cannot.
  void focus(ScriptRunner* runner, std::function<void(const QString&)> failure) const;
};
