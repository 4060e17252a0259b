#include "platform/WebView.h"

#include "platform/Module.h"

#include <QOpenGLContext>
#include <QWidget>

// QtGui's own, not in its public headers: the engine's widgets share their GL resources through
// it, and an engine started after the application object finds none unless it is set first.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The application-wide flag for this would cost every run tens of MB; one context costs nothing
// until the engine comes.
void shareContext() {
  static QOpenGLContext* shared = [] {
    auto* context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    return context;
  }();
  (void)shared;
}

}  // namespace

std::unique_ptr<WebView> WebView::make(const Settings& settings) {
  static const Engine engine = [] {
    shareContext();
    return reinterpret_cast<Engine>(Module::symbol(QStringLiteral("veltrax-webengine.so"), "veltraxMakeWebView"));
  }();
  return engine ? make(settings, engine) : nullptr;
}

std::unique_ptr<WebView> WebView::make(const Settings& settings, Engine engine) {
  shareContext();
  return std::unique_ptr<WebView>(engine(settings));
}

namespace {
class DroppedView final : public QObject {
public:
  explicit DroppedView(std::unique_ptr<WebView> v) : view(std::move(v)) {}
  std::unique_ptr<WebView> view;
};
}  // namespace

void WebView::dropLater(std::unique_ptr<WebView> view) {
  if (!view) return;
  if (QWidget* w = view->widget()) {
    w->hide();
    w->setParent(nullptr);
  }
  (new DroppedView(std::move(view)))->deleteLater();
}
