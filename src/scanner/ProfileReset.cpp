// Call grading's reset of the scanner: the whole profile, before the scanner turns to another one.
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
