/*
 * Runs the tab-list script and turns its nested rows into Item entries, each holding a BrowserTab
 * that can later bring its tab forward. focus() uses the stored window, index and title to call
 * the jump script. Both run as coroutines over a ScriptRunner and accept a null one as a failure.
 */
#include "model/BrowserTab.h"

#include "model/Item.h"
#include "platform/BrowserScripts.h"
#include "platform/Task.h"
#include "platform/Translation.h"

#include <QStringList>
#include <QUrl>

const QHash<QString, QString>& BrowserTab::supported() {
  static const QHash<QString, QString> table{{QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")},
                                             {QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome")}};
  return table;
}

QString BrowserTab::titleProperty(const QString& browser) {
  return BrowserScripts::titleProperty(browser);
}

QString BrowserTab::tabListScript(const QString& browser) {
  return BrowserScripts::tabList(browser);
}

QString BrowserTab::jumpScript() const {
  return BrowserScripts::jump(browser, window, index);
}

// The strings are taken by value because the coroutine still needs them after its first
// suspension, when a caller's references may be gone.
QCoro::Task<std::pair<QList<Item>, bool>> BrowserTab::scan(ScriptRunner* runner, QString browser, QString path,
                                                           QString owner) {
  if (!runner) co_return std::pair{QList<Item>{}, false};
  if (owner.isEmpty()) owner = browser;
  const ScriptResult result = co_await runner->run(tabListScript(browser));
  if (result.status != ScriptResult::Status::done || !result.value) co_return std::pair{QList<Item>{}, false};
  const ScriptValue& rows = *result.value;
  QList<Item> entries;
  for (qsizetype r = 1; r <= rows.numberOfItems(); ++r) {
    const ScriptValue row = *rows.item(r);
    const std::optional<ScriptValue> idItem = row.item(1);
    const std::optional<QString> idText = idItem ? idItem->stringValue() : std::nullopt;
    bool ok = false;
    const qint64 windowID = idText ? idText->toLongLong(&ok) : 0;
    // A row whose window id is not a whole number is skipped, and the other windows are still
    // listed.
    if (!ok) continue;
    const std::optional<ScriptValue> titles = row.item(2);
    if (!titles) continue;
    const std::optional<ScriptValue> urls = row.item(3);
    // Script lists count from 1 and j from 0: the third tab of Safari window 12 gets the id
    // "Safari-12-2" but index 3. An untitled tab is skipped without shifting the positions of
    // those after it.
    for (qsizetype j = 0; j < titles->numberOfItems(); ++j) {
      const std::optional<QString> title = titles->item(j + 1)->stringValue();
      if (!title || title->isEmpty()) continue;
      QString host;
      if (urls)
        if (std::optional<ScriptValue> url = urls->item(j + 1))
          if (std::optional<QString> text = url->stringValue()) host = QUrl(*text, QUrl::StrictMode).host();
      Item entry;
      entry.id = browser + u'-' + QString::number(windowID) + u'-' + QString::number(j);
      entry.title = *title;
      entry.detail = host.isEmpty() ? owner + ::tr(QStringLiteral(" · Tab")) : host;
      entry.path = path;
      entry.tab = BrowserTab{browser, windowID, j + 1, *title};
      entries << entry;
    }
  }
  // True with an empty list means the script ran and found no usable tab, unlike the failures
  // above.
  co_return std::pair{entries, true};
}

void BrowserTab::focus(ScriptRunner* runner, std::function<void(const QString&)> failure) const {
  // Copied, since this entry may be gone before the coroutine finishes.
  const BrowserTab tab = *this;
  spawn([tab, runner, failure](CancelToken) -> QCoro::Task<> {
    if (!runner) {
      failure(::tr(QStringLiteral("Tab changed or unavailable. Try again.")));
      co_return;
    }
    // The title travels as a call argument and not inside the script text, so quotes in it need no
    // escaping.
    std::vector<ScriptValue> arguments{ScriptValue::text(tab.name)};
    const ScriptResult result = co_await runner->call(tab.jumpScript(), QStringLiteral("jump"), std::move(arguments));
    if (result.status == ScriptResult::Status::notMade)
      failure(::tr(QStringLiteral("Refresh the tab list.")));
    else if (result.status == ScriptResult::Status::failed)
      failure(::tr(QStringLiteral("Tab changed or unavailable. Try again.")));
  });
}
