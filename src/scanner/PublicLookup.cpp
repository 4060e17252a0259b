// The public X lookup's share of the scanner, so far what the scan relies on: its switch,
// forgetting a scan's reports, stopping the lookup, and its entry. The FxTwitter client comes with
// the lookup; until then a lookup ends at once as unavailable.
#include "scanner/ScannerModel.h"

#include "platform/Translation.h"

void ScannerModel::freeXChanged() {
  if (!testing) store.set(QStringLiteral("fxPublicX"), freeX.get());
  if (feedSource.get()) return;
  if (!freeX.get()) {
    cancelPublic();
    // Archive reports stay; only what the lookup itself placed goes.
    if (publicReport.get()) resetReports();
  } else if (!handle->isEmpty() && !showingSample.get()) {
    fetchPublic(std::nullopt, std::nullopt, false);
  }
}

void ScannerModel::resetReports() {
  historyLoaded.clear();
  cancelReading();
  currentFeed = std::nullopt;
  feedSource = std::nullopt;
  if (query) query->cancel();
  if (pricingTask) pricingTask->cancel();
  if (expiry) expiry->cancel();
  if (visibleTask) visibleTask->cancel();
  visiblePending = false;
  visiblePostCount = std::nullopt;
  publicItems = std::nullopt;
  publicIDs.clear();
  publicReport = false;
  reports = {};
  issues = {};
  checked = {};
  pending = {};
  pricing = false;
  calls = {};
  verifiedMentions.clear();
  pages.clear();
  tokenPages.clear();
  hits = {};
  deletedHits = {};
  expandedToken = std::nullopt;
  expandedAddress = std::nullopt;
  filter = 0;
  lastBatch.reset();
  showingSample = false;
}

void ScannerModel::cancelPublic() {
  if (publicTask) publicTask->cancel();
  if (checkTask) checkTask->cancel();
  publicPending = false;
  checkingPosts = false;
  checkedSummary = std::nullopt;
  publicIssue = std::nullopt;
  publicProfile = std::nullopt;
  publicAbout = std::nullopt;
  publicItems = std::nullopt;
  publicPostID = std::nullopt;
}

void ScannerModel::fetchPublic(std::optional<QString> userID, std::optional<QString> postID, bool timeline) {
  Q_UNUSED(timeline);
  if (!freeX.get() || feedSource.get() || showingSample.get() || busy() || automaticReports.get() ||
      checkingPosts.get())
    return;
  if (!userID && handle->isEmpty()) return;
  if (publicTask) publicTask->cancel();
  publicPending = true;
  publicIssue = std::nullopt;
  publicPostID = postID;
  publicTask = spawn([owner = self()](CancelToken token) -> QCoro::Task<> {
    if (token.cancelled()) co_return;
    owner->publicPending = false;
    owner->publicIssue = ::tr(QStringLiteral("Unavailable"));
  });
}

// Reading the visible page comes with the on-page contract detection; until then a read only
// ends the one before it.
void ScannerModel::visibleRead(qint64 pid, const QString& name) {
  Q_UNUSED(pid);
  Q_UNUSED(name);
  if (!visibleEnabled.get() || automaticReports.get()) return;
  if (visibleTask) visibleTask->cancel();
}
