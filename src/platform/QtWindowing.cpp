#include "platform/QtWindowing.h"

#include <QApplication>
#include <QEvent>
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

namespace {

// Keeps a window on its screen. Qt makes a new native window when an OpenGL child (the web
// engine's) arrives, and makes it on the primary X screen unless the screen is set again while
// the old one is gone.
class ScreenKeeper final : public QObject {
public:
  ScreenKeeper(QWidget& window, QScreen* screen) : QObject(&window), target(screen) {
    setObjectName(QStringLiteral("veltraxScreenKeeper"));
    window.installEventFilter(this);
  }
  QPointer<QScreen> target;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange && target) {
      auto* window = static_cast<QWidget*>(watched);
      if (!window->internalWinId()) window->setScreen(target);
    }
    return false;
  }
};

}  // namespace

void QtWindowing::placeOn(QWidget& window, int screen) {
  const QList<QScreen*> all = QGuiApplication::screens();
  if (screen < 0 || screen >= all.size()) return;
  window.setScreen(all[screen]);
  // The keeper is the window's one child of that name.
  if (QObject* kept = window.findChild<QObject*>(QStringLiteral("veltraxScreenKeeper"), Qt::FindDirectChildrenOnly))
    static_cast<ScreenKeeper*>(kept)->target = all[screen];
  else
    new ScreenKeeper(window, all[screen]);
}

int QtWindowing::screenOf(const QWidget& window) const {
  return int(QGuiApplication::screens().indexOf(window.screen()));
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
