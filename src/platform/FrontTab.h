#pragma once
// The address of the page a browser's front window shows, for the right screen edge: what the
// front-tab script (BrowserScripts::frontTabURL) asks, carried out for the script runner.
//
// The read answers the URL of the showing web document, never the address bar's text (which
// may lack its scheme). It runs off the main thread and ends within the script's time-out.

#include "platform/Clock.h"
#include "platform/ScriptRunner.h"

#include <QString>

#include <memory>
#include <optional>

class Workspace;

struct FrontTabScript {
  QString bundleIdentifier;
  bool explicitly = false;  // also when the browser is not frontmost
  Seconds timeout{2};
  bool operator==(const FrontTabScript&) const = default;
};

class FrontTab {
public:
  virtual ~FrontTab() = default;

  // Whether this desktop can read that browser's front tab at all; a runner makes no script of
  // the form for a browser this answers false for.
  virtual bool readable(const QString& bundleIdentifier) const = 0;
  // 0 while the browser may be read (the accessibility bus answers and the browser has a tree),
  // -1743 otherwise. Linux has no consent prompt, so nothing is ever asked.
  virtual QCoro::Task<int> permission(QString bundleIdentifier) = 0;
  // The front tab's URL; "" when the browser has no window, its active frame is minimised or,
  // unless `explicitly`, it is not frontmost; a failure with its error number otherwise.
  virtual QCoro::Task<ScriptResult> read(FrontTabScript script) = 0;

  // The script read back; none for any other text.
  static std::optional<FrontTabScript> readScript(const QString& source);

  // The desktop's own. Until the desktop's accessibility client reads web documents, it reads
  // no browser, and the right edge opens the Pulse page.
  static std::unique_ptr<FrontTab> createSystem(Workspace& workspace);
};
