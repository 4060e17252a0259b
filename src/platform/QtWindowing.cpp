#include "platform/QtWindowing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QtWindowing::QtWindowing() {
  if (!qGuiApp) return;
  for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    watchScreen(screen);
    changed();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { changed(); });
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { changed(); });
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
    QPointer<QWindow> before = std::exchange(lastFocus, now);
    if (!before || before == now) return;
    const QWidget* widget = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == before) widget = top;
    if (widget) didResignKey.send(widget);
  });
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) didResignActive.send();
  });
}

void QtWindowing::watchScreen(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this] { changed(); });
  connect(screen, &QScreen::availableGeometryChanged, this, [this] { changed(); });
}

void QtWindowing::changed() {
  stale = true;
  screensChanged.send();
}

void QtWindowing::readScreens() const {
  stale = false;
  cached.clear();
  if (!qGuiApp) return;
  // Qt lists the primary screen first.
  for (QScreen* screen : QGuiApplication::screens())
    cached.push_back(ScreenFrames{screen->geometry(), screen->availableGeometry()});
}

const QList<ScreenFrames>& QtWindowing::screens() const {
  if (stale) readScreens();
  return cached;
}

void QtWindowing::orderFrontRegardless(QWidget& panel) {
  panel.setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (!panel.isVisible()) beforeMap(panel);
  panel.show();
  panel.raise();
}

void QtWindowing::makeKeyAndOrderFront(QWidget& panel) {
  panel.setAttribute(Qt::WA_ShowWithoutActivating, false);
  const bool mapped = panel.isVisible();
  if (!mapped) beforeMap(panel);
  panel.show();
  panel.raise();
  requestActivation(panel, mapped);
  // Qt keeps a window it has just hidden as its focus window for a moment, in case the focus comes
  // back, while its widgets let go of it at once. Shown again within that moment, the panel gets
  // the focus back without its widgets hearing of it: no focused field, no caret.
  if (QGuiApplication::focusWindow() == panel.windowHandle() && QApplication::activeWindow() != &panel)
    QApplication::setActiveWindow(&panel);
}

void QtWindowing::requestActivation(QWidget& panel, bool) {
  panel.activateWindow();
}

bool QtWindowing::isActive() const {
  return qGuiApp && QGuiApplication::applicationState() == Qt::ApplicationActive &&
         QGuiApplication::focusWindow() != nullptr;
}

bool QtWindowing::isKeyWindow(const QWidget& window) const {
  return qGuiApp && window.windowHandle() && QGuiApplication::focusWindow() == window.windowHandle();
}

bool QtWindowing::focusInHiddenWindow() const {
  const QWindow* focus = qGuiApp ? QGuiApplication::focusWindow() : nullptr;
  return focus && !focus->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}
