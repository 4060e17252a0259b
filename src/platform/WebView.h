#pragma once
// A web view for pages of outside sites: a store of cookies and site data that keeps nothing on
// disk (its own, or one shared with other views for the run), media that waits for the viewer's
// click, downloads always refused, and a delegate that rules on every navigation, opens pop-ups
// and hears how the loads of the main frame end. The engine lives in a module loaded at the
// first `make`, so that a run that shows no page never maps it.
//
// A load returns its navigation number; the finish and failure reports name the navigation they
// belong to, so a late report of a replaced load can be told apart. A navigation given up
// because another one replaced it, or stopped, fails with `cancelled`; so does one that `decide`
// refused, which the engine does not tell apart.

#include "platform/WebRequest.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

struct NavigationAction {
  QUrl url;                 // as the engine gives it
  bool targetFrame = true;  // false for a request that would open a new window
  bool mainFrame = true;
  bool linkActivated = false;  // the viewer clicked a link (or a new window opened on a click)
};

// Cookies and site data in memory only, shared by the views made with it while any of them lives.
class WebStore {
public:
  virtual ~WebStore() = default;
};

class WebView {
public:
  static constexpr int cancelled = -3;  // the engine's "aborted"
  static constexpr int timedOut = -7;   // the engine's own code for a load that took too long

  struct Settings {
    QSize size;
    QColor background = Qt::black;
    bool mediaNeedsUserAction = true;
    bool scriptsOpenWindows = false;
    std::shared_ptr<WebStore> store;  // none: a store of the view's own
  };

  virtual ~WebView() = default;

  // The view, owned by this object; callers place it in their layouts.
  virtual QWidget* widget() = 0;
  // Starts the request in the main frame. Its headers go with the request of that address in the
  // main frame only (the engine would drop a "Referer" set the plain way).
  virtual qint64 load(const WebRequest& request) = 0;
  virtual void stopLoading() = 0;
  virtual void pauseMedia() = 0;
  // Replaces the page by an empty one, with no base address.
  virtual void loadBlank() = 0;
  virtual void reload() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;

  // The main frame's address (empty before the first), and whether a load of it runs.
  virtual QUrl url() const = 0;
  virtual bool isLoading() const = 0;
  virtual std::shared_ptr<WebStore> store() const = 0;
  // The page's zoom: the widget's size divided by it is the page's viewport in CSS pixels.
  virtual void setZoom(double factor) = 0;
  // Runs `source` in the main frame in a world of the app's own: it sees the page's document but
  // not its scripts, and its globals last as long as the page. The script cannot wait: `done`
  // gets the value of its last statement, or an invalid value when it threw or the page went.
  virtual void runScript(const QString& source, std::function<void(const QVariant&)> done) = 0;
  // Sends the page a key no site binds; the page counts it as the viewer's activation, so that a
  // script's `play()` that follows is allowed.
  virtual void activate() = 0;

  // The delegate: unset members allow everything and hear nothing. `decide` answers every
  // action exactly once, synchronously.
  std::function<bool(const NavigationAction&)> decide;
  std::function<void(qint64 navigation)> didFinish;
  std::function<void(qint64 navigation, int code)> didFail;
  std::function<void()> processTerminated;
  // A load of the main frame started, and its address changed (the navigation committed).
  std::function<void()> didStart;
  std::function<void()> didCommit;
  // A request for a new window: the view to open it in (of this view's store, owned by the
  // delegate), or none to open nothing. Unset, the request goes to `decide` and opens nothing.
  std::function<WebView*(const NavigationAction&)> createWindow;
  // The page asked to close its window (`window.close()`).
  std::function<void()> closeRequested;

  // Makes a view; none when the engine cannot be loaded.
  using Factory = std::function<std::unique_ptr<WebView>(const Settings&)>;
  // The engine's module, found beside the executable and loaded on the first call.
  static std::unique_ptr<WebView> make(const Settings& settings);
  // The same with the engine's own factory, for a binary that links the engine in.
  using Engine = WebView* (*)(const Settings&);
  static std::unique_ptr<WebView> make(const Settings& settings, Engine engine);

  // Takes `view` out of its layout and deletes it once the loop turns, for a view the engine may
  // still be inside a call of. The application's own teardown never deletes it: there, deleting a
  // widget would wait on a lock the teardown holds.
  static void dropLater(std::unique_ptr<WebView> view);
};
