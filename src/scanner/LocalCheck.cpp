// Addresses and cashtags in pasted text, and their prices on Robinhood Chain.
#include "platform/Text.h"
#include "scanner/KOLPrices.h"
#include "scanner/ScannerModel.h"

void ScannerModel::clearLocal() {
  localInput = QString();
  // Cancelled before the fields are reset, so that a running price lookup can't write its result
  // into the cleared state.
  if (localTask) localTask->cancel();
  local = std::nullopt;
  localTags = {};
  localPrices = {};
  localLoading = false;
  localUnread = false;
}

void ScannerModel::analyzeInput() {
  const QString text = localInput.get();
  // Empties localInput too, which is why the text is copied first.
  clearLocal();
  // Bounded before any pattern runs.
  if (utf8Size(text) > 64000) {
    // An empty list, not nullopt: the input counts as analysed, with localUnread telling why
    // nothing was found.
    local = QStringList();
    localUnread = true;
    return;
  }
  local = PostAddress::extract(text).mid(0, 100);
  const QStringList tags = XResult::Post{QString(), std::nullopt, text, std::nullopt}.tags();
  // The set drops repeated tags but has no fixed order, hence the sort.
  QStringList distinct(QSet<QString>(tags.begin(), tags.end()).values());
  distinct.sort();
  localTags = distinct;
}

void ScannerModel::checkLocal() {
  if (!local.get() || localLoading.get()) return;
  QList<AssetKey> keys;
  for (const QString& address : *local.get())
    if (auto k = AssetKey::make(QStringLiteral("robinhood"), address)) keys.append(*k);
  localLoading = true;
  localTask = spawn([owner = self(), keys](CancelToken token) -> QCoro::Task<> {
    const Quotes found = co_await owner->prices->latest(keys, token);
    // localLoading is left alone here: clearLocal has already reset it, and a newer lookup may
    // have set it again.
    if (token.cancelled()) co_return;
    owner->localPrices = found;
    owner->localLoading = false;
  });
}
