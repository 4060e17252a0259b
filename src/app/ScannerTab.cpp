// The front browser tab's X profile for the scanner. Reading the tab comes with the X data
// providers; the request already carries the switches it depends on.
#include "app/Controller.h"

void Controller::requestScannerTab(const QString& browser) {
  (void)browser;
  if (!m.followX.get() || !m.edges.get()) return;
}
