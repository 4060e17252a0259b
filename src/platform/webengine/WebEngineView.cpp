// The web view over Qt WebEngine, built as its own module: linking the engine into the app would
// raise every run's memory by some 85 MB, also when no page is ever shown.
#include "platform/WebView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <deque>
#include <utility>

namespace {

// The engine drops a "Referer" put on the request it is asked to load: the headers of the last
// load go out here instead, with the main frame's request of that very address and no other.
class Headers final : public QWebEngineUrlRequestInterceptor {
public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame || info.requestUrl() != target) return;
    for (const auto& [name, value] : headers) info.setHttpHeader(name, value);
  }
  QUrl target;
  QList<std::pair<QByteArray, QByteArray>> headers;
};

class Page final : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;
  std::function<bool(const NavigationAction&)> decide;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!decide) return true;
    return decide(NavigationAction{url, true, isMainFrame, type == NavigationTypeLinkClicked});
  }
};

// Without a storage name the profile is off the record: cookies and site data stay in memory
// and go with it. Nothing is ever downloaded: a download, also of a reply the engine cannot
// show, is cancelled as it is asked for.
class EngineStore final : public WebStore {
public:
  EngineStore() : profile(new QWebEngineProfile) {
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
  }
  ~EngineStore() override { delete profile; }
  QWebEngineProfile* profile;
};

class EngineView final : public WebView {
public:
  explicit EngineView(const Settings& settings) {
    shared = std::dynamic_pointer_cast<EngineStore>(settings.store);
    if (!shared) shared = std::make_shared<EngineStore>();
    profile = shared->profile;
    page = new Page(profile);
    page->setBackgroundColor(settings.background);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, settings.mediaNeedsUserAction);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, settings.scriptsOpenWindows);
    page->decide = [this](const NavigationAction& action) { return decide ? decide(action) : true; };
    // The headers of a load go out with its main-frame request only; the interceptor is the
    // page's own, since a shared profile serves several views.
    page->setUrlRequestInterceptor(&headers);
    QObject::connect(page, &QWebEnginePage::newWindowRequested, page, [this](QWebEngineNewWindowRequest& request) {
      const NavigationAction action{request.requestedUrl(), false, false, request.isUserInitiated()};
      if (createWindow) {
        if (auto* view = dynamic_cast<EngineView*>(createWindow(action))) request.openIn(view->page);
        return;
      }
      // Left unanswered, the request opens nothing.
      if (decide) decide(action);
    });
    QObject::connect(page, &QWebEnginePage::urlChanged, page, [this] {
      if (didCommit) didCommit();
    });
    QObject::connect(page, &QWebEnginePage::windowCloseRequested, page, [this] {
      if (closeRequested) closeRequested();
    });
    QObject::connect(page, &QWebEnginePage::loadingChanged, page,
                     [this](const QWebEngineLoadingInfo& info) { loading(info); });
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [this] {
      if (processTerminated) processTerminated();
    });
    view = new QWebEngineView;
    view->setPage(page);
    view->resize(settings.size);
  }

  ~EngineView() override {
    // Pages go before their profile, which the engine checks; the profile goes with its last view.
    delete view.data();
    delete page;
  }

  QWidget* widget() override { return view; }

  qint64 load(const WebRequest& request) override {
    headers.target = request.url;
    headers.headers.clear();
    for (const auto& header : request.headers) headers.headers.append(header);
    unstarted.push_back(++count);
    page->load(request.url);
    return count;
  }

  void stopLoading() override { page->triggerAction(QWebEnginePage::Stop); }

  void pauseMedia() override {
    // In a world of its own: the page's scripts neither see nor change this one.
    page->runJavaScript(QStringLiteral("for (const m of document.querySelectorAll('video, audio')) m.pause();"),
                        QWebEngineScript::ApplicationWorld);
  }

  void loadBlank() override {
    headers.target = QUrl();
    page->setHtml(QString(), QUrl());
  }

  void reload() override { page->triggerAction(QWebEnginePage::Reload); }
  bool canGoBack() const override { return page->action(QWebEnginePage::Back)->isEnabled(); }
  void goBack() override { page->triggerAction(QWebEnginePage::Back); }
  QUrl url() const override { return page->url(); }
  bool isLoading() const override { return busy; }
  std::shared_ptr<WebStore> store() const override { return shared; }
  void setZoom(double factor) override { page->setZoomFactor(factor); }

  void runScript(const QString& source, std::function<void(const QVariant&)> done) override {
    page->runJavaScript(source, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& value) {
      if (done) done(value);
    });
  }

  void activate() override {
    // F13 is on no keyboard a site expects; the engine still counts the press as activation.
    QWidget* target = view ? view->focusProxy() : nullptr;
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F13, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

private:
  // Navigations are numbered by the loads asked for; each start takes the oldest number not yet
  // started, and the end reports go to the navigation that started last.
  void loading(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        if (!unstarted.empty()) {
          active = unstarted.front();
          unstarted.pop_front();
        }
        busy = true;
        if (didStart) didStart();
        return;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        busy = false;
        if (didFinish) didFinish(active);
        return;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        busy = false;
        if (didFail) didFail(active, cancelled);
        return;
      case QWebEngineLoadingInfo::LoadFailedStatus:
        busy = false;
        // A page that answered with an HTTP error still loaded: it is the site's own answer.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
          if (didFinish) didFinish(active);
        } else if (didFail) {
          didFail(active, info.errorCode());
        }
        return;
    }
  }

  std::shared_ptr<EngineStore> shared;  // before the page, so that it goes after it
  QWebEngineProfile* profile = nullptr;
  Page* page = nullptr;
  QPointer<QWebEngineView> view;  // a parent of the caller's may take it down first
  Headers headers;
  qint64 count = 0;
  qint64 active = 0;
  std::deque<qint64> unstarted;
  bool busy = false;
};

}  // namespace

// The one symbol the app looks up.
extern "C" Q_DECL_EXPORT WebView* veltraxMakeWebView(const WebView::Settings& settings) {
  return new EngineView(settings);
}
