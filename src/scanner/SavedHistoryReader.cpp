// The saved history of the open profile, so far its gates and its closing: the pager and the
// report requests come with the saved history, and until then a read finds nothing and changes
// nothing.
#include "scanner/ScannerModel.h"

void ScannerModel::readSavedHistory(const QString& name, bool refresh, std::optional<XReport> requested) {
  Q_UNUSED(refresh);
  Q_UNUSED(requested);
  if (!robinActive.get() || handle->toLower() != name.toLower() || edgeFetching.get()) return;
}

void ScannerModel::closeSavedHistory(bool clearCache) {
  if (edgeTask) edgeTask->cancel();
  edgeTask.reset();
  edgeHistory = std::nullopt;
  edgeError = std::nullopt;
  edgeExpanded = std::nullopt;
  edgeLoading = false;
  edgePosts = true;
  edgeSpent = 0;
  edgeFetching = std::nullopt;
  if (clearCache) edgeCache.reset();
}
