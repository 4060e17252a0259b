/*
 * Runs one streaming service's page in a web view, with at most one pop-up beside it. configure()
 * hangs callbacks on each view: decide() filters navigation, the load callbacks move busy, failed
 * and host, and fail() sorts real failures from cancellations. The playback transport is attached
 * when the main page finishes loading or a pop-up closes, and detached when a load starts or a
 * pop-up opens. stop() is final: start() and refresh() do nothing after it.
 */
#include "video/CinemaSession.h"

#include "ui/Theme.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Seconds loadTimeout{25};

QString hostOf(const QUrl& url) {
  return url.host(QUrl::FullyEncoded);
}
QString text(const QUrl& url) {
  return url.toString(QUrl::FullyEncoded);
}
bool blank(const QUrl& url) {
  return text(url) == u"about:blank";
}

}  // namespace

CinemaSession::CinemaSession(MovieService s, std::shared_ptr<CinemaStore> given, QSize size, WebView::Factory factory,
                             Clock& c)
    : service(s),
      transport(c),
      host(this, hostOf(QUrl(s.url()))),
      store(std::move(given)),
      makeWeb(std::move(factory)),
      clock(c),
      pageSize(size),
      landing(QUrl(s.url())) {
  if (!store) store = std::make_shared<CinemaStore>();
  makePage();
}

// Returns true at once when the page exists. A failed attempt leaves main empty, so a later
// start() tries again.
bool CinemaSession::makePage() {
  if (main) return true;
  if (makeWeb) main = makeWeb(WebView::Settings{pageSize, playerGround(), true, false, store->web});
  if (!main) {
    busy = false;
    failed = true;
    return false;
  }
  if (!store->web) store->web = main->store();
  configure(*main);
  return true;
}

CinemaSession::~CinemaSession() {
  // stop() clears the callbacks of both views before main is handed to dropLater().
  stop();
  WebView::dropLater(std::move(popup));
  WebView::dropLater(std::move(main));
}

void CinemaSession::configure(WebView& view) {
  // The weak pointer turns a callback into a no-op once the session is gone; comparing v with
  // active() drops load events of a view that is not the active one.
  QPointer<CinemaSession> weak(this);
  WebView* v = &view;
  view.decide = [weak, v](const NavigationAction& action) { return weak && weak->decide(v, action); };
  view.createWindow = [weak, v](const NavigationAction& action) -> WebView* {
    return weak && v == weak->main.get() ? weak->openWindow(action) : nullptr;
  };
  view.didStart = [weak, v] {
    if (!weak || weak->stopped || v != weak->active()) return;
    weak->transport.detach();
    weak->busy = true;
    weak->failed = false;
  };
  view.didCommit = [weak, v] {
    if (!weak || weak->stopped || v != weak->active()) return;
    const QUrl url = v->url();
    if (url.isEmpty() || !weak->service.accepts(text(url))) return;
    const QString h = hostOf(url);
    if (!h.isEmpty()) weak->host = h;
  };
  view.didFinish = [weak, v](qint64) {
    if (!weak || weak->stopped || v != weak->active()) return;
    (v == weak->main.get() ? weak->shownMain : weak->shownPopup) = true;
    (v == weak->main.get() ? weak->refusedMain : weak->refusedPopup) = false;
    weak->busy = false;
    if (v == weak->main.get()) weak->transport.attach(v);
  };
  view.didFail = [weak, v](qint64, int code) {
    if (weak) weak->fail(v, code);
  };
  view.processTerminated = [weak, v] {
    if (weak) weak->fail(v, std::nullopt);
  };
  view.closeRequested = [weak, v] {
    if (weak && v == weak->popup.get()) weak->dismissChild();
  };
  view.setZoom(pageZoom());
}

bool CinemaSession::decide(WebView* view, const NavigationAction& action) {
  if (stopped || action.url.isEmpty()) return false;
  const QString url = text(action.url);
  // Frames inside a page are held to https or about:blank, not to the service's own rules.
  if (action.targetFrame && !action.mainFrame) return action.url.scheme() == u"https" || url == u"about:blank";
  // about:blank passes for a new window or inside the pop-up, but not in the main page's own
  // frame.
  const bool allowed = service.accepts(url) || (url == u"about:blank" && (!action.targetFrame || view == popup.get()));
  // The refusal is remembered because the engine may report it later as a cancellation, which
  // fail() must tell from an ordinary one. A refused new window leaves the current load alone and
  // is not recorded.
  if (!allowed && action.targetFrame) (view == popup.get() ? refusedPopup : refusedMain) = true;
  return allowed;
}

WebView* CinemaSession::openWindow(const NavigationAction& action) {
  if (stopped || popup || !main || action.targetFrame || action.url.isEmpty()) return nullptr;
  if (!service.accepts(text(action.url)) && !blank(action.url)) return nullptr;
  popup = makeWeb ? makeWeb(WebView::Settings{main->widget() ? main->widget()->size() : QSize(), playerGround(), true,
                                              false, main->store()})
                  : nullptr;
  if (!popup) return nullptr;
  refusedPopup = shownPopup = false;
  configure(*popup);
  transport.detach();
  child = popup.get();
  busy = true;
  return popup.get();
}

QString CinemaSession::pageHost() const {
  const QString fromPage = main ? hostOf(main->url()) : QString();
  return fromPage.isEmpty() ? hostOf(QUrl(service.url())) : fromPage;
}

void CinemaSession::dismissChild() {
  if (!popup) return;
  detach(*popup);
  std::unique_ptr<WebView> gone = std::move(popup);
  child = nullptr;
  WebView::dropLater(std::move(gone));
  host = pageHost();
  busy = main && main->isLoading();
  if (!stopped && main) transport.attach(main.get());
  failed = false;
}

// The callbacks go first: whatever stopping and loading the blank page report can no longer change
// the session's state, and decide() cannot refuse the blank page.
void CinemaSession::detach(WebView& view) {
  view.decide = nullptr;
  view.createWindow = nullptr;
  view.didStart = nullptr;
  view.didCommit = nullptr;
  view.didFinish = nullptr;
  view.didFail = nullptr;
  view.processTerminated = nullptr;
  view.closeRequested = nullptr;
  view.stopLoading();
  view.pauseMedia();
  view.loadBlank();
}

void CinemaSession::start(std::optional<CinemaLink> link) {
  if (stopped) return;
  if (link && link->service != service) return;
  landing = QUrl(link ? link->url : service.url());
  // An engine that could not be loaded is asked again: Retry comes here.
  if (!makePage()) return;
  dismissChild();
  // Comes after dismissChild(), which may have attached the transport again.
  transport.detach();
  busy = true;
  failed = false;
  refusedMain = false;
  main->load(WebRequest{landing, {}, loadTimeout});
  // The engine has no time-out for a whole load: an unanswered page fails after 25 s.
  const qint64 generation = ++loadGeneration;
  loadLimit.cancel();
  QPointer<CinemaSession> weak(this);
  loadLimit = clock.after(loadTimeout, [weak, generation] {
    // The timer counts for one load only: a newer start() or a stop() raises the generation, a
    // finished load clears busy, and an open pop-up exempts the page.
    if (!weak || weak->loadGeneration != generation || weak->stopped || !weak->busy.get() || weak->popup) return;
    weak->fail(weak->main.get(), WebView::timedOut);
    if (weak->main) weak->main->stopLoading();
  });
}

void CinemaSession::refresh() {
  if (stopped) return;
  failed = false;
  // A view with an empty or unaccepted address is not reloaded; start() takes over and also
  // creates the page if it is missing.
  if (WebView* view = active(); view && !view->url().isEmpty() && service.accepts(text(view->url()))) {
    view->reload();
    return;
  }
  dismissChild();
  start(CinemaLink::from(text(landing)));
}

void CinemaSession::back(const std::function<void()>& fallback) {
  // One step per call: the pop-up closes first, then the history goes back, and the fallback runs
  // only when neither applies.
  if (popup) return dismissChild();
  if (main && main->canGoBack()) {
    failed = false;
    main->goBack();
    return;
  }
  if (fallback) fallback();
}

void CinemaSession::stop() {
  if (stopped) return;
  // Set first: dismissChild() below would otherwise attach the transport to the main page again.
  stopped = true;
  ++loadGeneration;
  loadLimit.cancel();
  transport.detach();
  dismissChild();
  if (main) detach(*main);
  busy = false;
}

void CinemaSession::fail(WebView* view, std::optional<int> code) {
  if (stopped || !view || view != active()) return;
  busy = false;
  const bool isMain = view == main.get();
  if (code && *code == WebView::cancelled) {
    // exchange() uses up the refusal, so it explains one cancellation. With no page shown yet, a
    // refusal counts as a failure; with one shown, only busy changes.
    bool& refused = isMain ? refusedMain : refusedPopup;
    // A cancellation, unless it was a refusal of ours; a refusal fails only a view with no page.
    if (!std::exchange(refused, false) || (isMain ? shownMain : shownPopup)) return;
  }
  transport.detach();
  failed = true;
}
