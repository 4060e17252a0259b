#include "platform/WebView.h"

#include "platform/Module.h"

#include <QOpenGLContext>

// QtGui's own, not in its public headers: the engine's widgets share their GL resources through
// it, and a module loaded after the application object finds none unless it is set first.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

using Make = WebView* (*)(const WebView::Settings&);

Make factory() {
  static Make made = [] {
    // The application-wide flag for this would cost every run tens of MB; one context costs
    // nothing until the engine comes.
    static QOpenGLContext* shared = [] {
      auto* context = new QOpenGLContext;
      context->create();
      qt_gl_set_global_share_context(context);
      return context;
    }();
    (void)shared;
    return reinterpret_cast<Make>(Module::symbol(QStringLiteral("veltrax-webengine.so"), "veltraxMakeWebView"));
  }();
  return made;
}

}  // namespace

std::unique_ptr<WebView> WebView::make(const Settings& settings) {
  const Make make = factory();
  if (!make) return nullptr;
  return std::unique_ptr<WebView>(make(settings));
}
