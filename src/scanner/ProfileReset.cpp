// Call grading's resets of the scanner: the whole profile, and the ZodivA panel. The panel and
// its saved history come with call grading; closing them clears what the core declares, and
// opening one so far only puts its handle on show.
#include "scanner/ScannerModel.h"

void ScannerModel::resetProfile() {
  setup = false;
  moreExamples = false;
  stop();
  resetReports();
  handle = QString();
  input = QString();
  projects = {};
  status = QString();
  selected = XReport::tokens;
}

void ScannerModel::closeRobin() {
  if (edgeTask) edgeTask->cancel();
  edgeCache.reset();
  edgeHistory = std::nullopt;
  if (robinTask) robinTask->cancel();
  robinActive = false;
  robinRecord = std::nullopt;
  robinIssue = std::nullopt;
  robinQuotes = {};
  robinNotTracked = false;
  robinBusy = false;
  robinExplanation = false;
  robinFilter = RobinFilter::all;
  robinExpanded = std::nullopt;
}

void ScannerModel::openRobin(const QString& name, bool refresh) {
  Q_UNUSED(refresh);
  if (!robinEnabled.get()) return;
  resetProfile();
  handle = name;
  input = u'@' + name;
}
