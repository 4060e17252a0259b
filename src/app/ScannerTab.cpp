// The right screen edge's X profile follow: what a read of the front browser tab opens, and the
// Connect request of the scanner's browser-access state.
#include "app/Controller.h"
#include "app/Panel.h"
#include "model/WebHosts.h"
#include "platform/Process.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

#include <QPointer>

// Every match except `changed` ends in a show. `other` opens the pulse page at once; `profile`,
// `post` and `denied` first put the scanner into its new state and then share the show at the end,
// so the page is measured and built from that state.
void Controller::openRight(const ProfileEdge::Match& match) {
  ScannerModel& scanner = *m.scanner;
  using Kind = ProfileEdge::Match::Kind;
  switch (match.kind) {
    case Kind::changed:
      return;
    case Kind::other:
      show(Page::pulse, {.atEdge = true});
      return;
    case Kind::profile: {
      // Each scanner case sets the access flags anew, so a refusal left from an earlier read does
      // not linger beside a profile that could be read.
      scanner.needsBrowserSettings = false;
      const std::optional<RunningApplication> front =
          services.workspace.available() ? services.workspace.frontmostApplication() : std::nullopt;
      scanner.automationDenied = false;
      if (scanner.robinEnabled.get()) {
        scanner.openRobin(match.handle, false);
      } else if (scanner.automaticReports.get()) {
        // The reset comes first, since the handle and input set below must outlast it. Handle `qt`
        // gives the input `@qt`.
        scanner.resetProfile();
        scanner.handle = match.handle;
        scanner.input = u'@' + match.handle;
      } else {
        scanner.openProfile(match.handle);
        // `front` was taken before the panel is shown. The visible read starts only if that
        // program is a browser with a script, and its pid is stored first.
        if (!process::testing && front && ProfileEdge::script(ProfileEdge::bundleIdentifier(*front))) {
          frontPID->store(front->pid);
          scanner.visibleRead(front->pid, match.handle);
        }
      }
      break;
    }
    case Kind::post:
      scanner.resetProfile();
      scanner.automationDenied = false;
      // Handle `qt` and id `12` make an input that ends in `qt/status/12`.
      scanner.input = QStringLiteral("https://") + WebHosts::current().x + u'/' + match.handle +
                      QStringLiteral("/status/") + match.id;
      break;
    case Kind::denied:
      scanner.resetProfile();
      scanner.needsBrowserSettings = false;
      // This flag is what `requestScannerTab` demands before it will ask for access; with an empty
      // handle it can also make `frame()` choose the taller start page, 541 instead of 405.
      scanner.automationDenied = true;
      scanner.setup = false;
      break;
  }
  // Being both passive and at the edge, this show never takes the keyboard focus.
  show(Page::scanner, {.atEdge = true, .passive = true});
}

void Controller::requestScannerTab(const QString& bundle) {
  ScannerModel& scanner = *m.scanner;
  // One request at a time, and only for the browser whose read was blocked.
  if (m.page.get() != Page::scanner || !scanner.automationDenied.get() || scanner.connectingBrowser.get() ||
      !m.followX.get() || !m.edges.get() || ProfileEdge::blockedBrowser != bundle)
    return;
  std::optional<RunningApplication> browser;
  for (const RunningApplication& app : services.workspace.runningApplications())
    if (ProfileEdge::bundleIdentifier(app) == bundle) {
      browser = app;
      break;
    }
  if (!browser) return;
  // The generation and the typed text are kept to compare after the wait: if either differs, the
  // answer is dropped.
  const qint64 shown = motion.generation();
  const QString typed = scanner.input.get();
  // While this is set, focus losses and pointer samples are ignored, so a permission prompt taking
  // the focus does not close the panel.
  scanner.connectingBrowser = true;
  // From now on the panel no longer closes by itself when the pointer leaves it.
  edgeRule.keepOpen();
  QPointer<Controller> weak(this);
  spawn([weak, bundle, shown, typed, app = *browser, desktop = m.desktop](CancelToken) -> QCoro::Task<> {
    const int status = co_await ProfileEdge::permission(desktop.scripts, bundle, true);
    if (!weak) co_return;
    Controller& c = *weak;
    ScannerModel& s = *c.m.scanner;
    // Cleared before the checks below, so that a dropped answer also ends the connecting state.
    s.connectingBrowser = false;
    // The panel was shown or hidden again, or its state moved on while the answer came.
    if (!c.motion.current(shown) || !c.panelVisible() || c.m.page.get() != Page::scanner || !c.m.followX.get() ||
        !c.m.edges.get() || !s.automationDenied.get() || !s.handle->isEmpty() || s.input.get() != typed ||
        s.setup.get() || ProfileEdge::blockedBrowser != bundle)
      co_return;
    c.finishScannerAccess(status == 0, [desktop, app] { return ProfileEdge::readTab(desktop, app, true); });
  });
}

void Controller::finishScannerAccess(bool granted, std::function<QCoro::Task<ProfileEdge::Match>()> read) {
  ScannerModel& scanner = *m.scanner;
  if (!granted) {
    // `automationDenied` stays set, so Connect can be asked again.
    scanner.needsBrowserSettings = true;
    return;
  }
  scanner.needsBrowserSettings = false;
  QPointer<Controller> weak(this);
  spawn([weak, read = std::move(read)](CancelToken) -> QCoro::Task<> {
    const ProfileEdge::Match match = co_await read();
    if (!weak) co_return;
    ScannerModel& s = *weak->m.scanner;
    using Kind = ProfileEdge::Match::Kind;
    switch (match.kind) {
      case Kind::profile:
      case Kind::post:
        weak->openRight(match);
        break;
      case Kind::denied:
        s.needsBrowserSettings = true;
        break;
      case Kind::other:
      case Kind::changed:
        // Here `changed` gets a hint too, whereas `openRight` would pass over it silently.
        s.automationDenied = false;
        s.status = ::tr(QStringLiteral("Open an X profile and move to the right edge again."));
        break;
    }
  });
}
