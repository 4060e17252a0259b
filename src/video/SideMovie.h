#pragma once
// The side video player's one state object. It owns what the player shows: its window, the one
// YouTube web view, the local file's player and (later) the inline streaming page and the window
// mirror. The surface draws from the published fields and calls the operations; at most one
// source plays at a time, and starting one ends the others.
//
// Geometry is worked out in the screen rules' space (bottom-left origin, y up) inside
// `frameArea`, and flipped once for Qt when the window is placed; `bounds` is Qt's.

#include "model/CinemaLink.h"
#include "model/MovieService.h"
#include "model/YouTubeClip.h"
#include "platform/Clock.h"
#include "platform/MoviePlayer.h"
#include "platform/Observable.h"
#include "platform/SettingsStore.h"
#include "platform/Task.h"
#include "platform/WebView.h"
#include "platform/Windowing.h"
#include "platform/Workspace.h"
#include "video/CinemaSession.h"
#include "video/MovieFile.h"
#include "video/MovieGeometry.h"
#include "video/WindowFeed.h"

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class MovieWindow;
class MovieSurface;
class QFileDialog;
class ScreenCapture;
class ScriptRunner;
class WindowCapture;

// What the player runs on. Unset functions take the desktop's own.
struct MovieParts {
  SettingsStore& store;
  Clock& clock;
  Windowing& windowing;
  std::function<QPoint()> pointer;  // the pointer, in Qt's global coordinates
  ScriptRunner* scripts = nullptr;
  qint64 ownPID = 0;
  bool testing = false;  // demo and test runs write no settings
  WebView::Factory makeWeb{};
  MovieFile::Check checkFile{};
  std::function<void(const QUrl&)> openURL{};  // the default browser
  std::function<bool(qint64 pid)> running{};   // whether a process still runs
  std::function<bool()> reduceMotion{};
  // The window mirror: the desktop's window picker and window streams, and the stop of the hover
  // reader's own use of that picker.
  ScreenCapture* picker = nullptr;
  WindowCapture* windowCapture = nullptr;
  std::function<void()> stopWindowPicker{};
  // The desktop's https handler as a browser identifier ("com.google.Chrome"); none when it is
  // no known browser. And the start page opened with that handler: false when nothing opened.
  std::function<std::optional<QString>()> defaultBrowser{};
  std::function<bool(const QUrl&)> openStartPage{};
  // The local files' player, which the file check also reads them with.
  MoviePlayer::Factory makePlayer{};
  // Hands memory freed by a closed player's pages back to the system.
  std::function<void()> releaseMemory{};
};

class SideMovie final : public ObservableObject {
  Q_OBJECT
public:
  explicit SideMovie(MovieParts parts);
  ~SideMovie() override;

  Published<QString> link{this, {}};
  Published<std::optional<YouTubeClip>> clip{this, std::nullopt};
  Published<bool> right;
  Published<bool> large{this, false};
  Published<bool> editing{this, true};
  Published<QString> hint{this, {}};
  Published<bool> loading{this, false};
  Published<bool> failed{this, false};
  Published<std::shared_ptr<WindowFeed>> feed{this, nullptr};
  Published<bool> choosing{this, false};
  Published<bool> controlsVisible{this, true};
  Published<std::shared_ptr<MoviePlayer>> filePlayer{this, nullptr};
  Published<bool> readingFile{this, false};
  Published<std::optional<MovieService>> sourceChoice{this, std::nullopt};
  Published<std::shared_ptr<CinemaSession>> cinema{this, nullptr};

  // Opening and the link editor.
  void present(std::optional<RunningApplication> from, std::optional<YouTubeClip> clip);
  void changeLink();
  void submit();
  void useTab();
  void load(const YouTubeClip& clip);

  // The window.
  bool visible() const;
  QRect bounds() const;
  bool hasVideo() const { return cinema.get() || feed.get() || clip.get() || filePlayer.get(); }
  bool sourceBusy() const { return choosing.get() || readingFile.get(); }
  double chromeHeight() const { return MovieGeometry::chromeHeight(geometry()); }
  double playerWidth() const { return MovieGeometry::playerWidth(frameArea, geometry()); }
  double playerHeight() const { return MovieGeometry::playerHeight(frameArea, geometry()); }
  double windowHeight() const { return MovieGeometry::windowHeight(frameArea, geometry()); }
  void position();
  void dock(bool right, bool remember = true);
  void resize();
  void showControls();
  void close();
  void discardPlayer();

  // Local files.
  void chooseFile();
  void playFile(const QUrl& url);
  std::optional<QString> fileTitle() const;

  // Streaming pages and window mirrors.
  void selectService(std::optional<MovieService> service);
  void launch(MovieService service, std::optional<CinemaLink> link);
  void stopWindow();
  void stopCinema();
  void chooseWindow();
  void prepare(const std::shared_ptr<WindowFeed>& feed);
  // Whether a browser service is being opened (its script still runs).
  bool launching() const { return launchCall != 0; }

  // Read by the surface, the window and tests.
  MovieWindow* playerWindow() const { return window.get(); }
  WebView* webView() const { return web.get(); }
  std::optional<qint64> navigation() const { return requestID; }
  QRectF area() const { return frameArea; }
  const std::optional<RunningApplication>& tabBrowser() const { return browser; }
  bool reduceMotion() const { return parts.reduceMotion && parts.reduceMotion(); }
  // Opens the clip's watch page in the default browser (the failed page's "YouTube" link).
  void openAddress();

private:
  void openVideo(const QString& text);
  QCoro::Task<bool> launchExternally(MovieService service, std::optional<QString> browser, QRectF side, QRectF screen);
  void resetControls();
  void cancelFileRequest();
  void fileDidFail(MoviePlayer* item);
  void stopFile();
  void fail(qint64 navigation, int code);
  bool decide(const NavigationAction& action);
  void makeWindow();
  MovieGeometry::State geometry() const;
  bool canHideControls() const;
  // The visible frame of the screen, in the rules' space.
  QRectF usableArea(const ScreenFrames& screen) const;

  MovieParts parts;
  std::map<MovieService, std::shared_ptr<CinemaStore>> stores;
  QPointer<QFileDialog> openPanel;
  std::optional<CancelToken> fileRequest;
  TimerHandle idleTimer;
  std::shared_ptr<WindowFeed> selection;
  qint64 launchCall = 0;  // the browser service being opened; 0 for none
  qint64 launchCounter = 0;
  std::optional<RunningApplication> browser;
  std::unique_ptr<MovieWindow> window;
  QRectF frameArea;
  std::unique_ptr<WebView> web;
  std::optional<qint64> requestID;
  Subscription screens;

  qint64 idleGeneration = 0;        // tells the idle timer that fires apart from one replaced since
  qint64 tabGeneration = 0;         // a front-tab read applies only while it is the latest
  TimerHandle requestTimer;         // the embed request's time-out
  TimerHandle releaseTimer;         // memory handed back once a closed player's engine has let go
  MovieSurface* surface = nullptr;  // the window's content
};
