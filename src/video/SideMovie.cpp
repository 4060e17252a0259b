/*
 * Runs the player's life cycle: present() makes and places the window, load() puts a clip into a
 * web view that is kept for later clips, and close() takes everything down. State lives in
 * published fields, and position() derives the window's geometry from them, so a method changes
 * the fields first and calls position() afterwards. Answers that arrive late, from page loads,
 * timers or the browser script, hold a weak pointer and a number, and are dropped when the player
 * is gone or the number has moved on.
 */
#include "video/SideMovie.h"

#include "model/ProfileEdge.h"
#include "platform/Browsers.h"
#include "platform/Memory.h"
#include "platform/ScreenSpace.h"
#include "platform/ScriptRunner.h"
#include "platform/Translation.h"
#include "ui/Theme.h"
#include "video/EmbedPolicy.h"
#include "video/MovieSurface.h"
#include "video/MovieWindow.h"

#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>

namespace {

const QString leftKey = QStringLiteral("youtubeLeft");
constexpr Seconds idleInterval{5};
constexpr Seconds tabLimit{2};
// The engine ends a page's parts on its own threads after the page is deleted, within a few
// tenths of a second.
constexpr Seconds releaseDelay{1};

// The screen of that index, else the primary one; none without screens.
const ScreenFrames* screenAt(const QList<ScreenFrames>& screens, int index) {
  if (index >= 0 && index < screens.size()) return &screens[index];
  return screens.isEmpty() ? nullptr : &screens.first();
}

// Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but may not
// be signalled. Zero and negative values are refused first because kill() takes them as process
// groups.
bool processRuns(qint64 pid) {
  return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

// The setting records the left side, so a stored true starts with `right` false. Unset functions
// that get a default here are later called without a test; `pointer` and `reduceMotion` get none
// and are tested at their use.
SideMovie::SideMovie(MovieParts p) : right(this, !p.store.boolean(leftKey)), parts(std::move(p)) {
  if (!parts.makeWeb) parts.makeWeb = [](const WebView::Settings& s) { return WebView::make(s); };
  if (!parts.makePlayer) parts.makePlayer = [] { return MoviePlayer::make(); };
  if (!parts.releaseMemory) parts.releaseMemory = &Memory::releaseFreed;
  if (!parts.checkFile)
    parts.checkFile = [this](const QUrl& url, CancelToken token, std::function<void(std::optional<QUrl>)> done) {
      MovieFile::validatedAsset(url, std::move(token), this, parts.makePlayer, std::move(done));
    };
  if (!parts.openURL) parts.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  if (!parts.running) parts.running = &processRuns;
  if (!parts.defaultBrowser)
    parts.defaultBrowser = []() -> std::optional<QString> {
      const QString id = Browsers::defaultBundleIdentifier();
      return id.isEmpty() ? std::nullopt : std::optional(id);
    };
  if (!parts.openStartPage) parts.openStartPage = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Typing in a link field removes a stale message; a failed page always shows its controls.
  link.observe([this] {
    if (!hint->isEmpty()) hint = QString();
  });
  failed.observe([this] {
    if (failed.get()) resetControls();
  });
}

SideMovie::~SideMovie() {
  screens.cancel();
  releaseTimer.cancel();
  // The page goes before the window that shows it.
  web.reset();
  if (surface) surface->detach();
  window.reset();
}

// Opening.

void SideMovie::present(std::optional<RunningApplication> from, std::optional<YouTubeClip> given) {
  // An application that ProfileEdge has a script for becomes the browser that useTab() reads. A
  // call from the player's own process keeps the browser remembered before, and any other caller,
  // or none, clears it.
  if (from && ProfileEdge::script(ProfileEdge::bundleIdentifier(*from)))
    browser = from;
  else if (!from || from->pid != parts.ownPID)
    browser.reset();
  if (!window) makeWindow();
  // With no screen at all there is nowhere to place a player.
  if (!window) return;
  position();
  // A given clip raises the window without asking for the keyboard; without one the window is made
  // key, so that a link can be typed.
  if (given)
    parts.windowing.orderFrontRegardless(*window);
  else
    parts.windowing.makeKeyAndOrderFront(*window);
  if (given) load(*given);
}

void SideMovie::makeWindow() {
  const int index = parts.windowing.pointerScreen(parts.pointer ? parts.pointer() : QPoint());
  const ScreenFrames* screen = screenAt(parts.windowing.screens(), index);
  if (!screen) return;
  right = !parts.store.boolean(leftKey);
  frameArea = usableArea(*screen);
  window = std::make_unique<MovieWindow>();
  // Another X screen has coordinates of its own: the window must be made there.
  parts.windowing.placeOn(*window, index);
  // The callbacks below can be called after the player is gone, so they hold a weak pointer
  // instead of `this`.
  QPointer<SideMovie> weak(this);
  window->cancel = [weak] {
    if (weak) weak->close();
  };
  surface = new MovieSurface(*this);
  window->setContent(surface);
  window->activity = [weak] {
    if (weak) weak->showControls();
  };
  window->trackPointer(surface);
  screens = parts.windowing.screensChanged.sink([weak] {
    if (!weak || !weak->window) return;
    Windowing& windowing = weak->parts.windowing;
    const ScreenFrames* now = screenAt(windowing.screens(), windowing.screenOf(*weak->window));
    if (!now) return;
    // `frameArea` is a plain field, so observers have to be told by hand before it changes.
    weak->sendWillChange();
    weak->frameArea = weak->usableArea(*now);
    weak->position();
  });
}

// position() applies the same flip to get back to Qt's coordinates, so both must use one height,
// that of the first screen in the list.
QRectF SideMovie::usableArea(const ScreenFrames& screen) const {
  const QList<ScreenFrames>& all = parts.windowing.screens();
  const double primaryHeight = all.isEmpty() ? 0 : all.first().frame.height();
  return ScreenSpace::flip(QRectF(screen.visibleFrame), primaryHeight);
}

void SideMovie::changeLink() {
  sourceChoice = std::nullopt;
  if (sourceBusy()) return;
  // Only a window mirror is ended here; a clip or file stays while the link editor opens over it.
  // The `editing` flag is toggled, so a second call closes the editor again, and the keyboard is
  // asked for only on opening.
  if (feed.get()) stopWindow();
  editing = !editing.get();
  link = QString();
  hint = QString();
  position();
  if (editing.get() && window) parts.windowing.makeKeyAndOrderFront(*window);
}

void SideMovie::submit() {
  openVideo(link.get());
}

void SideMovie::openVideo(const QString& text) {
  // With a service chosen, only a link of that service is accepted: a YouTube link then ends at
  // the hint. Without a choice, a streaming link is tried before a YouTube one.
  if (const auto cinemaLink = CinemaLink::from(text);
      cinemaLink && (!sourceChoice.get() || *sourceChoice.get() == cinemaLink->service)) {
    launch(cinemaLink->service, cinemaLink);
    return;
  }
  if (!sourceChoice.get()) {
    if (const auto youtube = YouTubeClip::from(text)) {
      load(*youtube);
      return;
    }
  }
  hint = ::tr(QStringLiteral("Video link required"));
}

void SideMovie::useTab() {
  const QString unavailable = ::tr(QStringLiteral("Tab changed or unavailable. Try again."));
  std::optional<QString> source;
  // The remembered browser may have quit since present(), so its process is checked before a
  // script is made for it.
  if (browser && parts.running(browser->pid) && !ProfileEdge::bundleIdentifier(*browser).isEmpty())
    source = ProfileEdge::script(ProfileEdge::bundleIdentifier(*browser), true);
  if (!source || !parts.scripts || !parts.scripts->makes(*source)) {
    hint = unavailable;
    return;
  }
  // The read waits on the browser, so it runs beside the event loop and counts only while it is
  // the latest and the player is still open.
  const qint64 generation = ++tabGeneration;
  QPointer<SideMovie> weak(this);
  spawn(
      [weak, generation, runner = parts.scripts, script = *source, &clock = parts.clock](CancelToken) -> QCoro::Task<> {
        // The time limit and the script's result share this flag, and the first to arrive sets it.
        // If the script needs 3 seconds, the limit has shown its hint at 2 and the later result is
        // ignored.
        auto settled = std::make_shared<bool>(false);
        auto apply = [weak, generation, settled](std::optional<ScriptResult> result) {
          // close() and each newer read raise `tabGeneration`, which makes an older answer fail
          // this test.
          if (std::exchange(*settled, true) || !weak || weak->tabGeneration != generation || !weak->window) return;
          const std::optional<QString> text = result && result->status == ScriptResult::Status::done && result->value
                                                  ? result->value->stringValue()
                                                  : std::nullopt;
          if (text)
            weak->openVideo(*text);
          else
            weak->hint = ::tr(QStringLiteral("Check Automation permissions for Veltrax in Settings."));
        };
        // Giving up does not stop the script; it only settles the answer.
        TimerHandle limit = clock.after(tabLimit, [apply] { apply(std::nullopt); });
        ScriptResult result = co_await runner->run(script);
        limit.cancel();
        apply(std::move(result));
      });
}

void SideMovie::load(const YouTubeClip& given) {
  sourceChoice = std::nullopt;
  stopCinema();
  stopFile();
  stopWindow();
  link = QString();
  hint = QString();
  editing = false;
  // Asking for the clip already on show only places the window again, so the page is not reloaded.
  // A failed page does not take this way, which lets the same clip be retried.
  if (clip.get() == given && !failed.get() && web) {
    position();
    return;
  }
  if (!web) {
    web = parts.makeWeb(
        WebView::Settings{QSize(int(playerWidth()), int(playerHeight())), playerGround(), true, false, nullptr});
    if (web) {
      QPointer<SideMovie> weak(this);
      web->decide = [weak](const NavigationAction& action) { return weak && weak->decide(action); };
      web->didFinish = [weak](qint64 navigation) {
        // The finish of a navigation that has been replaced must not end the loading state of the
        // current one.
        if (weak && weak->requestID == navigation) weak->loading = false;
      };
      web->didFail = [weak](qint64 navigation, int code) {
        if (weak) weak->fail(navigation, code);
      };
      web->processTerminated = [weak] {
        if (!weak) return;
        weak->loading = false;
        weak->failed = true;
      };
    }
  }
  // The clip is set before the load starts because decide() judges navigations against it.
  clip = given;
  failed = false;
  loading = true;
  position();
  if (!web) {
    // The engine could not be loaded: the page fails at once, with its retry.
    requestID.reset();
    loading = false;
    failed = true;
    return;
  }
  const WebRequest request = given.request();
  requestID = web->load(request);
  // The engine has no time-out of its own for a whole load.
  QPointer<SideMovie> weak(this);
  requestTimer.cancel();
  // The timer is not cancelled when a page finishes; it then finds `loading` false and does
  // nothing. On a real time-out, fail() has already recorded the state when the engine is told to
  // stop.
  requestTimer = parts.clock.after(request.timeout, [weak, navigation = *requestID] {
    if (!weak || weak->requestID != navigation || !weak->loading.get()) return;
    weak->fail(navigation, WebView::timedOut);
    if (weak->web) weak->web->stopLoading();
  });
}

// Whether to open the address outside and whether to let the page navigate are separate answers of
// the policy. The delayed call has this player as its context, so it is dropped if the player is
// destroyed first.
bool SideMovie::decide(const NavigationAction& action) {
  const EmbedPolicy policy = EmbedPolicy::decide(action, clip.get());
  if (policy.openOutside) {
    // After the answer: the engine is still inside its call.
    QTimer::singleShot(0, this, [this, url = action.url] { parts.openURL(url); });
  }
  return policy.allow;
}

void SideMovie::fail(qint64 navigation, int code) {
  // A cancelled navigation is no failure, as when a load is stopped on purpose. With `requestID`
  // empty no number matches, so late reports after discardPlayer() are ignored.
  if (requestID != navigation || code == WebView::cancelled) return;
  requestTimer.cancel();
  loading = false;
  failed = true;
}

void SideMovie::openAddress() {
  if (clip.get()) parts.openURL(QUrl(clip.get()->address()));
}

// The window.

bool SideMovie::visible() const {
  return window && window->isVisible();
}

QRect SideMovie::bounds() const {
  return window ? window->geometry() : QRect();
}

MovieGeometry::State SideMovie::geometry() const {
  return {editing.get(), large.get(), bool(cinema.get()), hasVideo()};
}

void SideMovie::position() {
  if (!window) return;
  // Every placement counts as activity: the controls come back and their idle time starts again.
  showControls();
  const QRectF placed = MovieGeometry::frame(frameArea, geometry(), right.get());
  const QList<ScreenFrames>& all = parts.windowing.screens();
  const double primaryHeight = all.isEmpty() ? 0 : all.first().frame.height();
  const QRectF flipped = ScreenSpace::flip(placed, primaryHeight);
  window->setOutline(right.get(), !parts.windowing.compositing());
  // Position and size are rounded separately: x 99.5 and width 480.4 become 100 and 480.
  window->setGeometry(
      QRect(qRound(flipped.x()), qRound(flipped.y()), qRound(flipped.width()), qRound(flipped.height())));
  if (surface) surface->refresh();
}

void SideMovie::dock(bool toRight, bool remember) {
  // The choice is stored even if the side does not change, and inverted because the key means
  // left: docking right stores false.
  if (remember && !parts.testing) parts.store.set(leftKey, !toRight);
  if (toRight == right.get()) return;
  right = toRight;
  position();
}

void SideMovie::resize() {
  large = !large.get();
  position();
}

// The controls must stay while the user needs them: with the editor open, a source being chosen or
// read, a failed page, or nothing to play.
bool SideMovie::canHideControls() const {
  return window && !editing.get() && !sourceBusy() && !failed.get() && hasVideo();
}

void SideMovie::showControls() {
  if (!canHideControls()) return resetControls();
  if (!controlsVisible.get()) controlsVisible = true;
  // Each call replaces the timer, so activity at 0 and 3 seconds hides the controls at 8, not at
  // 5.
  idleTimer.cancel();
  const qint64 generation = ++idleGeneration;
  QPointer<SideMovie> weak(this);
  idleTimer = parts.clock.after(idleInterval, [weak, generation] {
    if (!weak || weak->idleGeneration != generation) return;
    weak->idleTimer = {};
    // The state may have changed during the wait without a new call, so the condition is tested
    // again.
    if (weak->canHideControls()) weak->controlsVisible = false;
  });
}

void SideMovie::resetControls() {
  idleTimer.cancel();
  idleTimer = {};
  // Raising the number also disarms a timer callback that cancel() came too late for.
  ++idleGeneration;
  if (!controlsVisible.get()) controlsVisible = true;
}

void SideMovie::close() {
  sourceChoice = std::nullopt;
  resetControls();
  // Events that still reach the window while it closes must not start the idle timer again.
  if (window) window->activity = [] {};
  screens.cancel();
  // The C library keeps what a page's engine frees, tens of MB, unless it is asked to give it up.
  if (hasVideo() || web) {
    releaseTimer = parts.clock.after(releaseDelay, [release = parts.releaseMemory] { release(); });
  }
  // discardPlayer() leaves the window mirror alone, so it is ended separately.
  stopWindow();
  discardPlayer();
  ++tabGeneration;
  launchCall = 0;
  if (window) {
    window->hide();
    if (surface) surface->detach();
    surface = nullptr;
    // Closing may come from the window's own key handling, still on the stack.
    window.release()->deleteLater();
  }
  link = QString();
  hint = QString();
  browser.reset();
  editing = true;
  large = false;
}

void SideMovie::discardPlayer() {
  stopCinema();
  stopFile();
  if (web) {
    // The callbacks go first, so that stopping the page and loading the blank one cannot report
    // back as a navigation or failure of the clip.
    web->decide = nullptr;
    web->didFinish = nullptr;
    web->didFail = nullptr;
    web->processTerminated = nullptr;
    web->pauseMedia();
    web->stopLoading();
    web->loadBlank();
    // Out of the surface, which may go first; the engine may still be inside a call of this page.
    WebView::dropLater(std::move(web));
    requestID.reset();
    requestTimer.cancel();
  }
  clip = std::nullopt;
  failed = false;
  loading = false;
}
