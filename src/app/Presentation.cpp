// Showing and hiding the side panel: its place and size for each page, the slide in and out, and
// the two ways it closes itself when the app loses the focus.
//
// The slide moves the real window: without a compositor the parts of a window left uncovered by
// its offset content would show as black, so `Model.shift` drives the window's position instead.
#include "app/Controller.h"
#include "app/Panel.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/DEXValue.h"
#include "panel/OverviewFeeds.h"
#include "platform/NotificationCenter.h"
#include "platform/Process.h"
#include "scanner/ScannerModel.h"

#include <QLayout>
#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

const ScreenFrames* screenAt(const QList<ScreenFrames>& screens, QPoint point) {
  for (const ScreenFrames& screen : screens)
    if (screen.frame.contains(point)) return &screen;
  return screens.isEmpty() ? nullptr : &screens.first();
}

}  // namespace

void Controller::show(Page page, ShowOptions how) {
  xPanel.stop();
  lens.stopHover();
  const bool visible = panelVisible();
  if (page == Page::dex && m.page.get() == Page::scanner && visible && !motion.closing()) m.fromScanner = true;
  const bool stayRight = m.right.get() && ((page == Page::scanner && m.fromScanner) ||
                                           (page == Page::dex && m.page.get() == Page::scanner && m.fromScanner));
  if (page == Page::dex) m.market->resume();
  const bool quiet = visible && m.page.get() == page && how.passive;

  const qint64 generation = motion.show();
  // A focus loss that waited for its press no longer stands against a panel shown since.
  focusLostInPress = false;
  edgeRule.shown(how.atEdge);
  // An edge panel closes by the pointer's moves, timed by the edge tick.
  startEdgeTimer();
  m.now = services.clock.now();
  if (!quiet) m.editingWidgets = false;
  m.page = page;
  m.right = stayRight || (how.atEdge && page == Page::scanner) || page == Page::pulse ||
            ((page == Page::dex || page == Page::scanner) && !m.dexLeft.get());
  m.section = QStringLiteral("All");
  m.selectedSet = std::nullopt;
  m.usingKeys = false;
  m.hovered = std::nullopt;
  m.query = QString();
  if (page != Page::dex && page != Page::scanner && !(how.atEdge && page == Page::pulse)) m.load();
  if (page == Page::pulse) refreshOverview(m);

  const ScreenFrames* screen = screenAt(services.windowing.screens(), services.input.pointer().location);
  // With no screen at all there is nowhere to put the panel; the state above still holds.
  if (!screen) return;
  viewport = QRect(screen->frame.x(), screen->visibleFrame.y(), screen->frame.width(), screen->visibleFrame.height());
  placed = frame();
  if (movie.visible() && movie.bounds().intersects(placed)) movie.dock(!m.right.get(), false);

  if (frameAnimation) frameAnimation->stop();
  motion.stop();
  const bool animate = !process::testing && !quiet && !services.workspace.reduceMotion();
  m.shift = animate ? (m.right.get() ? placed.width() : -placed.width()) : 0;
  buildPanelContent();
  // Asked at every show: a compositor may have started or stopped since the last one.
  panel->setOutline({.right = m.right.get(), .shaped = !services.windowing.compositing()});
  panel->setGeometry(placed.translated(int(std::lround(m.shift.get())), 0));
  if (QLayout* layout = panel->layout()) layout->activate();
  // A passive show leaves the focus where it is; where it is still ours, in a window just hidden
  // (the lens's card, whose button opened the page), the panel takes it over as the app's next
  // window, instead of letting it fall back to the program underneath.
  const bool takesOverFocus = how.passive && !how.atEdge && services.windowing.focusInHiddenWindow();
  if ((how.passive || how.atEdge) && !takesOverFocus)
    services.windowing.orderFrontRegardless(*panel);
  else
    services.windowing.makeKeyAndOrderFront(*panel);

  QPointer<Controller> weak(this);
  QTimer::singleShot(0, this, [weak, generation, animate, how, page] {
    if (!weak || !weak->motion.current(generation)) return;
    if (animate)
      weak->motion.slideInFrom(weak->m.shift.get(), [weak](double shift) {
        if (weak) weak->moveBySlide(shift);
      });
    if (!how.passive && !how.atEdge && page == Page::jump)
      NotificationCenter::defaultCenter().post(QStringLiteral("focusJump"));
  });
}

void Controller::moveBySlide(double shift) {
  m.shift = shift;
  panel->move(placed.x() + int(std::lround(shift)), placed.y());
}

void Controller::hide() {
  if (motion.closing()) return;
  if (m.dex->stage.get() || !m.dex->target.get())
    resetDEX(m);
  else
    cancelDEX(m);
  m.market->stop();
  m.dex->evidence.reset();
  m.dex->author = std::nullopt;
  m.scanner->stop();
  m.fromScanner = false;
  m.proposedAsset = std::nullopt;

  edgeRule.keepOpen();
  const bool animate = !process::testing && services.windowing.isActive() && !services.workspace.reduceMotion();
  if (animate && frameAnimation) frameAnimation->stop();
  const int width = animate ? panel->width() : 0;
  QPointer<Controller> weak(this);
  motion.hide(
      animate, m.shift.get(), m.right.get() ? width : -width,
      [weak](double shift) {
        if (weak) weak->moveBySlide(shift);
      },
      [weak] {
        if (weak) weak->finishHide();
      });
}

void Controller::finishHide() {
  panel->hide();
  ++m.version;
  m.extra = {};
  m.query = QString();
}

void Controller::toggle() {
  if (panelVisible() && !motion.closing())
    hide();
  else
    show(Page::jump);
}

QRect Controller::frame() const {
  int preferred = 317;
  int base = 574;
  const ScannerModel& scanner = *m.scanner;
  switch (m.page.get()) {
    case Page::jump:
      base = m.expanded.get() ? 576 : 522;
      break;
    case Page::scanner: {
      preferred = 420;
      const bool start = scanner.handle->isEmpty() && !scanner.setup.get() && !scanner.moreExamples.get() &&
                         !scanner.mentionSymbol.get();
      if (start)
        base = scanner.automationDenied.get() && m.followX.get() && m.edges.get() ? 541 : 405;
      else
        base = std::min(870, std::max(720, viewport.height() - 110));
      break;
    }
    case Page::dex:
      preferred = 420;
      base = !m.dex->target.get() && !m.dex->stage.get() && !m.proposedAsset.get() ? 540 : 720;
      break;
    case Page::sets:
      base = m.selectedSet.get() ? 664 : 576;
      break;
    case Page::pulse:
      base = m.track->isEmpty() ? 573 : 559;
      break;
    case Page::settings:
      preferred = 365;
      base = 732;
      break;
    case Page::library:
    case Page::tools:
      base = 574;
      break;
  }
  const int width = std::min(preferred, viewport.width());
  const int height = std::min(base + 92, viewport.height() + 50);
  const int x = m.right.get() ? viewport.x() + viewport.width() - width : viewport.x();
  const double middle = viewport.y() + viewport.height() / 2.0;
  const int y = int(std::round(middle - height / 2.0));
  return QRect(x, y, width, height);
}

void Controller::openSelectedAsset(const QString& text) {
  if (!dexValue(text)) return;
  ::acceptDEX(m, DEXInput::token(text));
  show(Page::dex, {.passive = true});
}

void Controller::openMovie(std::optional<YouTubeClip> clip) {
  auto source = services.workspace.frontmostApplication();
  if (source && source->pid == services.ownPID) source = lastExternal;
  if (panelVisible()) hide();
  lens.stopHover();
  movie.present(source, std::move(clip));
}

void Controller::showMovie() {
  openMovie(std::nullopt);
}

void Controller::windowDidResignKey(const QWidget* window) {
  if (window != panel.get() || process::testing || m.scanner->connectingBrowser.get()) return;
  if (panelVisible() && !services.windowing.isActive()) loseFocus();
}

void Controller::applicationDidResignActive() {
  if (process::testing || m.scanner->connectingBrowser.get()) return;
  if (panelVisible()) loseFocus();
}

void Controller::loseFocus() {
  if (services.input.pointer().buttons == Qt::NoButton) {
    hide();
    return;
  }
  focusLostInPress = true;
  dragSeen = false;
  startDragTimer();
}

void Controller::settleFocusLoss(const PointerState& pointer) {
  if (pointer.buttons != Qt::NoButton) {
    if (!dragSeen) dragSeen = services.input.dragSourceActive();
    return;
  }
  focusLostInPress = false;
  const bool droppedOnPanel = std::exchange(dragSeen, false) && panel->geometry().contains(pointer.location);
  if (droppedOnPanel || m.scanner->connectingBrowser.get() || !panelVisible() || services.windowing.isActive()) return;
  hide();
}
