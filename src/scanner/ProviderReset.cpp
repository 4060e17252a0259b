// The X data providers' resets of the scanner: the paid reader, the token mentions and the
// DorEREd statistics. The clients come with the providers; until then no statistics request is
// made, and only cached statistics and the cool-down show.
#include "scanner/ScannerModel.h"

#include "platform/Translation.h"

void ScannerModel::cancelReading() {
  if (readTask) readTask->cancel();
  readTask.reset();
  reading = std::nullopt;
  readerIssue = std::nullopt;
}

void ScannerModel::closeMentions() {
  if (mentionsTask) mentionsTask->cancel();
  mentionSymbol = std::nullopt;
  mentionsResult = std::nullopt;
  mentionsIssue = std::nullopt;
}

void ScannerModel::loadTop() {
  if (topTask) topTask->cancel();
  topStats = std::nullopt;
  topIssue = std::nullopt;
  if (!topEnabled.get() || showingSample.get() || handle->isEmpty()) return;
  if (const auto cached = topCache.constFind(handle->toLower()); cached != topCache.constEnd()) {
    topStats = cached->second;
  } else if (now() < topCooldown) {
    topIssue = ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · HTTP 429");
  }
}
