// Streaming services (inline pages and browser windows) and window mirrors.
#include "model/ProfileEdge.h"
#include "platform/ScreenSpace.h"
#include "platform/ScriptRunner.h"
#include "platform/Translation.h"
#include "video/MovieWindow.h"
#include "video/SideMovie.h"

#include <QCoro/QCoroTask>
#include <QPointer>

// A service that plays in the panel, or none, only records the choice and clears the old hint and
// link. Any other service is launched at once and leaves sourceChoice as it was.
void SideMovie::selectService(std::optional<MovieService> service) {
  if (sourceBusy()) return;
  if (!service || service->inPanel()) {
    sourceChoice = service;
    hint = QString();
    link = QString();
    return;
  }
  launch(*service, std::nullopt);
}

// A service outside the panel is handed to a coroutine and this returns before the outcome is
// known. One inside the panel is set up here, either by reusing the running session or by
// replacing whatever plays.
void SideMovie::launch(MovieService service, std::optional<CinemaLink> given) {
  if (!window || sourceBusy()) return;
  if (!service.inPanel()) {
    if (launching()) return;
    const QList<ScreenFrames>& all = parts.windowing.screens();
    const double primaryHeight = all.isEmpty() ? 0 : all.first().frame.height();
    const QRectF side = ScreenSpace::flip(QRectF(bounds()), primaryHeight);
    std::optional<QString> id;
    if (browser && !ProfileEdge::bundleIdentifier(*browser).isEmpty()) id = ProfileEdge::bundleIdentifier(*browser);
    // The browser answers on its own time: the player goes on meanwhile, and the answer counts only
    // for this call while the player is still open.
    const qint64 call = launchCall = ++launchCounter;
    QPointer<SideMovie> weak(this);
    spawn([weak, call, service, id, side, screen = frameArea](CancelToken) -> QCoro::Task<> {
      const bool ok = co_await weak->launchExternally(service, id, side, screen);
      // The player may have been destroyed or have begun another call during the wait, so both are
      // tested before anything is touched. launchCall goes back to 0 before the window test, so a
      // player closed meanwhile does not stay marked as launching.
      if (!weak || weak->launchCall != call) co_return;
      weak->launchCall = 0;
      if (!weak->window) co_return;
      if (ok)
        weak->close();
      else
        weak->hint = ::tr(QStringLiteral("Couldn’t open this app."));
    });
    return;
  }
  // A link of another service is dropped before any state changes, so what plays now goes on.
  if (given && given->service != service) return;
  sourceChoice = std::nullopt;
  if (cinema.get() && cinema.get()->service == service) {
    // Without a link the page that shows stays; the editor closes all the same.
    if (given) cinema.get()->start(given);
    editing = false;
    link = QString();
    hint = QString();
    position();
    return;
  }
  // The mirror and the old player are let go before the new session takes their place.
  stopWindow();
  discardPlayer();
  editing = false;
  large = false;
  hint = QString();
  link = QString();
  // The reference makes a new store land in the map itself, so a later session of the same service
  // gets the same store back.
  std::shared_ptr<CinemaStore>& store = stores[service];
  if (!store) store = std::make_shared<CinemaStore>();
  cinema = std::make_shared<CinemaSession>(service, store, QSize(int(playerWidth()), int(playerHeight())),
                                           parts.makeWeb, parts.clock);
  position();
  cinema.get()->start(given);
}

// Gives true when the script answers "opened" or the start page could be opened. The script needs
// a browser identifier, the given one or else the default browser's; without a usable script only
// the plain page is tried.
QCoro::Task<bool> SideMovie::launchExternally(MovieService service, std::optional<QString> id, QRectF side,
                                              QRectF screen) {
  if (service.inPanel()) co_return false;
  if (!id && parts.defaultBrowser) id = parts.defaultBrowser();
  const QList<ScreenFrames>& all = parts.windowing.screens();
  const double top = all.isEmpty() ? screen.bottom() : all.first().frame.height();
  const QRect rect = MovieService::windowRect(side, screen, top);
  const std::optional<QString> script = id ? service.windowScript(*id, rect) : std::nullopt;
  if (script && parts.scripts && parts.scripts->makes(*script)) {
    QPointer<SideMovie> weak(this);
    ScriptRunner* runner = parts.scripts;
    // The player can go away while the script runs. The runner is therefore held in a local, and
    // weak is tested before parts is read again.
    const ScriptResult result = co_await runner->run(*script);
    if (result.status == ScriptResult::Status::done && result.value && result.value->stringValue() == u"opened")
      co_return true;
    // This one error number ends the attempt with false; other failures and answers fall through
    // to the plain page.
    if (result.status == ScriptResult::Status::failed && result.errorNumber == -1712) co_return false;
    if (!weak) co_return false;
  }
  const QUrl page(service.url());
  co_return parts.openStartPage ? parts.openStartPage(page) : false;
}

// Covers a feed still being chosen as well as a live one. WindowFeed::stop() clears the callbacks,
// so `ended` does not run here and the caller sets editor and hint itself.
void SideMovie::stopWindow() {
  if (std::shared_ptr<WindowFeed> choosingFeed = std::exchange(selection, nullptr)) choosingFeed->stop();
  if (feed.get()) {
    feed.get()->stop();
    feed = nullptr;
  }
  if (choosing.get()) choosing = false;
}

void SideMovie::stopCinema() {
  if (!cinema.get()) return;
  cinema.get()->stop();
  cinema = nullptr;
}

void SideMovie::chooseWindow() {
  if (feed.get() || sourceBusy()) return;
  auto made = std::make_shared<WindowFeed>(
      MirrorParts{parts.picker, parts.windowCapture, &parts.clock, parts.ownPID, parts.stopWindowPicker});
  // The callbacks must be in place before choose(), which can fail at once and report through
  // `ended` before it returns.
  prepare(made);
  made->choose();
}

// From here until its first frame the feed sits in `selection`; then it moves to `feed`.
void SideMovie::prepare(const std::shared_ptr<WindowFeed>& made) {
  if (selection || feed.get()) return;
  choosing = true;
  hint = QString();
  selection = made;
  QPointer<SideMovie> weak(this);
  // The feed holds these callbacks itself, so a shared pointer in them would keep it alive for
  // good.
  std::weak_ptr<WindowFeed> weakFeed = made;
  made->selected = [weak, weakFeed] {
    const std::shared_ptr<WindowFeed> f = weakFeed.lock();
    if (!weak || !f || weak->selection != f) return;
    weak->selection = nullptr;
    weak->choosing = false;
    // The old player is discarded only now that a first frame exists, so a cancelled or failed
    // pick leaves it alone.
    weak->discardPlayer();
    weak->large = false;
    weak->editing = false;
    weak->link = QString();
    weak->feed = f;
    weak->position();
    if (weak->window) weak->parts.windowing.orderFrontRegardless(*weak->window);
  };
  // Runs for a pick that came to nothing and for a live mirror that ended. A cancelled pick
  // arrives with error false and just clears the hint.
  made->ended = [weak, weakFeed](bool error) {
    const std::shared_ptr<WindowFeed> f = weakFeed.lock();
    if (!weak || !f || (weak->selection != f && weak->feed.get() != f)) return;
    weak->selection = nullptr;
    weak->choosing = false;
    // Only the end of a live mirror opens the editor again. The local f keeps the feed alive while
    // the member lets go of it.
    if (weak->feed.get() == f) {
      weak->feed = nullptr;
      weak->editing = true;
    }
    weak->hint = error ? ::tr(QStringLiteral("Window unavailable")) : QString();
    weak->position();
  };
}
