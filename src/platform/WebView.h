#pragma once
// A web view for pages of outside sites: one profile of its own that keeps nothing on disk,
// media that waits for the viewer's click, and a delegate that rules on every navigation and
// hears how the loads of the main frame end. The engine lives in a module loaded at the first
// `make`, so that a run that shows no page never maps it.
//
// A load returns its navigation number; the finish and failure reports name the navigation they
// belong to, so a late report of a replaced load can be told apart. A navigation given up
// because another one replaced it, or stopped, fails with `cancelled`.

#include <QColor>
#include <QNetworkRequest>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

struct NavigationAction {
  QUrl url;                 // as the engine gives it
  bool targetFrame = true;  // false for a request that would open a new window
  bool mainFrame = true;
  bool linkActivated = false;  // the viewer clicked a link (or a new window opened on a click)
};

class WebView {
public:
  static constexpr int cancelled = -3;   // the engine's "aborted"
  static constexpr int timedOut = -7;    // the engine's own code for a load that took too long

  struct Settings {
    QSize size;
    QColor background = Qt::black;
    bool mediaNeedsUserAction = true;
    bool scriptsOpenWindows = false;
  };

  virtual ~WebView() = default;

  // The view, owned by this object; callers place it in their layouts.
  virtual QWidget* widget() = 0;
  // Starts the request in the main frame. Its headers go with the request of that address in the
  // main frame only (the engine would drop a "Referer" set the plain way).
  virtual qint64 load(const QNetworkRequest& request) = 0;
  virtual void stopLoading() = 0;
  virtual void pauseMedia() = 0;
  // Replaces the page by an empty one, with no base address.
  virtual void loadBlank() = 0;

  // The delegate: unset members allow everything and hear nothing. `decide` answers every
  // action exactly once, synchronously.
  std::function<bool(const NavigationAction&)> decide;
  std::function<void(qint64 navigation)> didFinish;
  std::function<void(qint64 navigation, int code)> didFail;
  std::function<void()> processTerminated;

  // Makes a view; none when the engine cannot be loaded.
  using Factory = std::function<std::unique_ptr<WebView>(const Settings&)>;
  // The engine's module, found beside the executable and loaded on the first call.
  static std::unique_ptr<WebView> make(const Settings& settings);
  // The same with the engine's own factory, for a binary that links the engine in.
  using Engine = WebView* (*)(const Settings&);
  static std::unique_ptr<WebView> make(const Settings& settings, Engine engine);
};
