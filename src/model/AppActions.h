#pragma once
// What the model and the features ask of the running app: the panel's moves, and the work of
// another feature that one feature starts without including it. The controller answers for the
// running app; model/fake/FakeAppActions.h records the requests for tests. Main thread.

#include "model/Page.h"
#include "model/PublicX.h"
#include "model/VerifiedPost.h"
#include "platform/Task.h"

#include <QString>

#include <optional>

class AppActions {
public:
  virtual ~AppActions() = default;

  // The panel shown on `page` (also to show it again after an open failed), hidden, or the side
  // video player in its place.
  virtual void openPage(Page page) = 0;
  virtual void dismiss() = 0;
  virtual void openYouTube() = 0;

  // The DEX page's look-up of a token text, for the features that open a token there; like the
  // DEX flow's own, it leaves the page as it is. The demo token is the quick start's example.
  virtual void lookupToken(const QString& token) = 0;
  virtual void lookupDemoToken() = 0;

  // The scanner: the review of an "@" handle or a post link, its Connect request for the
  // browser named, and the quick start's example profile.
  virtual void submitReview(const QString& text) = 0;
  // Its review of a post the DEX page verified, and its scan of a handle.
  virtual void reviewPost(const VerifiedPost& post) = 0;
  virtual void scanHandle(const QString& handle) = 0;
  virtual void connectScanner(const QString& browser) = 0;
  virtual void loadScannerExample() = 0;
  // The scanner's FxTwitter setting, and one public post read under it.
  virtual bool freeX() const = 0;
  virtual QCoro::Task<PublicX::Entry> readPost(QString id, CancelToken token) = 0;
  // The DEX page's DorEREd shortcut: the symbol DorEREd may be asked about (none while DorEREd
  // is off or the symbol is refused), and the scanner page on that symbol's mentions.
  virtual std::optional<QString> mentionSymbol(const QString& base) const = 0;
  virtual void showMentions(const QString& symbol) = 0;

  // Screen reading: the window picker's stop, and the accessibility trust check and prompt.
  virtual void stopWindowPicker() = 0;
  virtual bool accessibilityTrusted() const = 0;
  virtual void requestAccessibility() = 0;
  // The Screen Recording check of "Scan images on hover": the silent preflight and the request.
  virtual bool screenCapturePermitted() const = 0;
  virtual bool requestScreenCapture() = 0;
  // Whether the hover window picker holds a chosen window.
  virtual bool windowChosen() const = 0;
  // Ends the app, as its menu's Quit does.
  virtual void quit() = 0;
};
