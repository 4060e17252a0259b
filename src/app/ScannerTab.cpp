// The front browser tab's X profile for the scanner. Reading the tab comes with the X data
// providers; the right edge already acts on what the reading finds.
#include "app/Controller.h"
#include "scanner/ScannerModel.h"

void Controller::requestScannerTab(const QString& browser) {
  (void)browser;
  if (!m.followX.get() || !m.edges.get()) return;
}

void Controller::openRight(const ProfileEdge::Match& match) {
  ScannerModel& scanner = *m.scanner;
  using Kind = ProfileEdge::Match::Kind;
  switch (match.kind) {
    case Kind::other: show(Page::pulse, true); return;
    case Kind::changed: return;
    case Kind::denied:
      scanner.handle = QString();
      scanner.input = QString();
      scanner.automationDenied = true;
      scanner.setup = false;
      break;
    case Kind::post:
      scanner.handle = QString();
      scanner.automationDenied = false;
      scanner.input = QStringLiteral("https://x.com/") + match.handle + QStringLiteral("/status/") + match.id;
      break;
    case Kind::profile:
      scanner.automationDenied = false;
      scanner.submitReview(u'@' + match.handle);
      break;
  }
  show(Page::scanner, true, true);
}
