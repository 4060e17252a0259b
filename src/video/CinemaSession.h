#pragma once
// The inline streaming page of one in-panel service: the main web view, at most one pop-up it
// opened (a sign-in window), and the transport that drives the page's video. It rules which pages
// either view may load (the service's own and sign-in pages over https, any https or blank
// frame inside them, never a download) and keeps what the tool row and the page area show.
// A stopped session stays stopped: every operation and engine report then does nothing.
//
// The engine reports a navigation it was told to refuse as a cancelled load. The session remembers
// its own refusals, so that such a report fails the view only while it shows no page yet.

#include "model/CinemaLink.h"
#include "model/MovieService.h"
#include "platform/Clock.h"
#include "platform/Observable.h"
#include "platform/WebView.h"
#include "video/CinemaTransport.h"

#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The cookies and site data of one service for the run, shared by all its sessions; made with
// the first page of the service.
struct CinemaStore {
  std::shared_ptr<WebStore> web;
};

class CinemaSession final : public ObservableObject {
  Q_OBJECT
public:
  CinemaSession(MovieService service, std::shared_ptr<CinemaStore> store, QSize size, WebView::Factory makeWeb,
                Clock& clock);
  ~CinemaSession() override;

  const MovieService service;
  CinemaTransport transport;

  Published<WebView*> child{this, nullptr};
  Published<bool> busy{this, true};
  Published<bool> failed{this, false};
  Published<QString> host;

  // The main view; none while the engine cannot be loaded (the session is then failed).
  WebView* page() const { return main.get(); }
  // The page's zoom inside the player, before the viewport's own.
  double pageZoom() const { return service == MovieService::apple ? 0.68 : 0.8; }

  void start(std::optional<CinemaLink> link);
  void refresh();
  void back(const std::function<void()>& fallback);
  void stop();

private:
  WebView* active() const { return popup ? popup.get() : main.get(); }
  // Makes the main view once; without the engine the session fails instead.
  bool makePage();
  void configure(WebView& view);
  bool decide(WebView* view, const NavigationAction& action);
  WebView* openWindow(const NavigationAction& action);
  void dismissChild();
  void detach(WebView& view);
  void fail(WebView* view, std::optional<int> code);
  QString pageHost() const;

  std::shared_ptr<CinemaStore> store;
  WebView::Factory makeWeb;
  Clock& clock;
  QSize pageSize;
  std::unique_ptr<WebView> main, popup;
  QUrl landing;
  bool stopped = false;
  // Per view: a main-frame navigation was refused and its report has not come yet, and whether it
  // has shown a page.
  bool refusedMain = false, refusedPopup = false;
  bool shownMain = false, shownPopup = false;
  TimerHandle loadLimit;
  qint64 loadGeneration = 0;
};
