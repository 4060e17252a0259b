// Screen-edge detection and drag-to-edge tracking. Each tick reads the pointer once, one round
// trip to the display, and allocates nothing.
//
// Both ticks rest while they would do nothing: the drag tick runs only from a held button on until
// the buttons are up and no drop target tracks (a drag starts with a press, which the edge tick
// sees), and the edge tick pauses, until the next input, while the edges are off, the panel is
// hidden and no hover or contract feature is on. With the edges on it never pauses: a pointer
// warped to an edge (xdotool, a remote desktop) sends no input to wake it, and a dwell that
// starts up to a second late opens the panel late.
#include "app/Controller.h"
#include "app/Panel.h"
#include "scanner/ScannerModel.h"

#include <cmath>

namespace {

constexpr double band = 1.5;            // how close to a side the pointer rests
constexpr double rightRecheck = 4;      // how close it must still be after the front tab was read
constexpr double middleShare = 0.36;    // half of the part of the edge that counts
constexpr Seconds dwell{0.23};
constexpr Seconds leaveDelay{0.45};

// Pointer positions are whole pixels; measured from the pixel's centre both sides of a screen
// get the same two pixels of band.
QPointF centreOf(QPoint pixel) { return QPointF(pixel) + QPointF(0.5, 0.5); }

bool inMiddle(const QRect& frame, double y) {
  return std::abs(y - (frame.y() + frame.height() / 2.0)) < middleShare * frame.height();
}

}  // namespace

void Controller::edge() {
  if (m.xContracts.get())
    xPanel.tick(!panelVisible() && !closing && !dragEdge.active && !lens.active() && !movie.visible(), m.dexLeft.get());
  const PointerState pointer = services.input.pointer();
  if (pointer.buttons != Qt::NoButton) startDragTimer();
  if (m.scanner->connectingBrowser.get()) return;
  if (dragEdge.active) {
    lens.stopHover();
    armed.reset();
    return;
  }
  const bool visible = panelVisible();
  if (movie.visible() && movie.bounds().contains(pointer.location) && !visible) {
    lens.stopHover();
    armed.reset();
    return;
  }
  lens.hover(!visible && !closing, m.hoverImages.get(), m.hoverDEX.get(), m.hoverVideo.get(), m.hoverFilms.get());
  if (lens.active()) return;
  evaluateEdge(
      pointer.location, pointer.buttons, services.clock.now(), [this] { return ProfileEdge::read(m.desktop); },
      [this] { return services.input.pointer(); });

  const bool nothingToTime = !m.edges.get() && !panelVisible() && !closing && pointer.buttons == Qt::NoButton &&
                             !dragTimer.active() && !lens.active() && !movie.visible() && !m.xContracts.get() &&
                             !m.hoverDEX.get() && !m.hoverVideo.get() && !m.hoverFilms.get() && !m.hoverImages.get();
  if (!nothingToTime) return;
  QPointer<Controller> weak(this);
  if (services.input.waitForInput([weak] {
        if (weak) weak->startEdgeTimer();
      }))
    edgeTimer.cancel();
}

void Controller::startEdgeTimer() {
  if (!edgeTicks || edgeTimer.active()) return;
  edgeTimer = services.clock.every(Seconds(0.085), Seconds(0.02), [this] { edge(); });
}

void Controller::evaluateEdge(QPoint pixel, Qt::MouseButtons buttons, Date time,
                              const std::function<QCoro::Task<ProfileEdge::Match>()>& lookup,
                              const std::function<PointerState()>& recheck) {
  if (!m.edges.get()) {
    armed.reset();
    armedSide.reset();
    return;
  }
  const ScreenFrames* screen = nullptr;
  for (const ScreenFrames& s : services.windowing.screens())
    if (s.frame.contains(pixel)) {
      screen = &s;
      break;
    }
  if (!screen) return;
  const QRect& frame = screen->frame;
  const QPointF point = centreOf(pixel);
  const bool left = point.x() - frame.x() <= band;
  const bool right = frame.x() + frame.width() - point.x() <= band;
  const bool inBand = (left || right) && inMiddle(frame, point.y());
  if (!inBand || buttons != Qt::NoButton || armedSide != left) {
    armedSide = left;
    sampledEdge = false;
    armed.reset();
  }

  if (panelVisible()) {
    // A panel opened any other way never closes itself here.
    if (!transient) return;
    const QRectF zone = QRectF(placed).adjusted(-18, -12, 18, 12);
    if (zone.contains(point)) {
      leave.reset();
      entered = true;
      return;
    }
    // Gone once it has been inside, or once it left the band it came from.
    if (entered || !inBand) {
      if (!leave)
        leave = time;
      else if (Seconds(time - *leave) > leaveDelay && !m.draft.get() && m.query->isEmpty())
        hide();
    }
    return;
  }

  if (!inBand || sampledEdge || buttons != Qt::NoButton) return;
  if (!armed) {
    armed = time;
    return;
  }
  if (Seconds(time - *armed) <= dwell) return;
  sampledEdge = true;
  if (left) {
    show(Page::jump, true);
    return;
  }
  if (!m.followX.get()) {
    openAtRightEdge(frame, ProfileEdge::Match{}, recheck);
    return;
  }
  // One tab read at a time; the pointer is looked at again once it is done.
  if (readingTab) return;
  readingTab = true;
  QPointer<Controller> weak(this);
  spawn([weak, lookup, recheck, frame](CancelToken) -> QCoro::Task<> {
    const ProfileEdge::Match match = co_await lookup();
    if (!weak) co_return;
    weak->readingTab = false;
    weak->openAtRightEdge(frame, match, recheck);
  });
}

void Controller::openAtRightEdge(QRect frame, const ProfileEdge::Match& match,
                                 const std::function<PointerState()>& recheck) {
  // The user may have moved on while the front tab was read.
  const PointerState again = recheck();
  const QPointF now = centreOf(again.location);
  if (frame.contains(again.location) && frame.x() + frame.width() - now.x() <= rightRecheck &&
      inMiddle(frame, now.y()) && again.buttons == Qt::NoButton)
    openRight(match);
}

void Controller::dragTick() {
  const PointerState pointer = services.input.pointer();
  const bool overScannerStart = panelVisible() && m.page.get() == Page::scanner && !m.scanner->setup.get() &&
                                m.scanner->handle->isEmpty() && placed.contains(pointer.location);
  dragEdge.track(m.dragDEX.get() && !overScannerStart, m.dexLeft.get());
  if (pointer.buttons == Qt::NoButton && !dragEdge.active) dragTimer.cancel();
}

void Controller::startDragTimer() {
  if (dragTimer.active()) return;
  QPointer<Controller> weak(this);
  // In every loop mode: Qt's timers also fire while a drag or a menu is tracked.
  dragTimer = services.clock.every(Seconds(0.04), Seconds(0), [weak] {
    if (weak) weak->dragTick();
  });
}
