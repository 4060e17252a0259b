// The edge tick, which feeds the screen-edge rule (EdgeRule), the lens and the contract pill, and
// drag-to-edge tracking. Each tick reads the pointer once, one round trip to the display, and
// allocates nothing.
//
// Both ticks rest while they would do nothing: the drag tick runs only from a held button on until
// the buttons are up and no drop target tracks (a drag starts with a press, which the edge tick
// sees), and the edge tick, with the edges on or off, waits for the next pointer input once a
// sample leaves nothing to time: no panel shown or closing, no button held, no dwell at an edge,
// no lens rest or read, no watched browser in front. Raw input wakes it for real devices and for
// pointers driven through XTest alike; a pointer warped by another program sends none and is seen
// at its next move.
#include "app/Controller.h"
#include "app/Panel.h"
#include "scanner/ScannerModel.h"

#include <algorithm>

namespace {

constexpr Seconds edgePeriod{0.085};
constexpr Seconds edgeTolerance{0.02};

}  // namespace

void Controller::edge() {
  lastEdgeTick = services.clock.uptime();
  const std::optional<RunningApplication> front = services.workspace.frontmostApplication();
  frontPID->store(front ? front->pid : 0);
  if (m.xContracts.get())
    xPanel.tick(!panelVisible() && !motion.closing() && !dragEdge.active && !lens.active() && !movie.visible(),
                m.dexLeft.get());
  const PointerState pointer = services.input.pointer();
  if (pointer.buttons != Qt::NoButton) startDragTimer();
  followPointer(pointer);
  if (edgeTickHasWork(pointer.buttons)) return;
  QPointer<Controller> weak(this);
  if (services.input.waitForInput([weak] {
        if (weak) weak->wakeEdgeTimer();
      }))
    edgeTimer.cancel();
}

void Controller::followPointer(const PointerState& pointer) {
  if (m.scanner->connectingBrowser.get()) return;
  if (dragEdge.active) {
    lens.stopHover();
    edgeRule.disarm();
    return;
  }
  const bool visible = panelVisible();
  if (movie.visible() && movie.bounds().contains(pointer.location) && !visible) {
    lens.stopHover();
    edgeRule.disarm();
    return;
  }
  lens.hover({.enabled = !visible && !motion.closing(),
              .images = m.hoverImages.get(),
              .dex = m.hoverDEX.get(),
              .video = m.hoverVideo.get(),
              .films = m.hoverFilms.get()});
  if (lens.active()) return;
  evaluateEdge(
      pointer.location, pointer.buttons, services.clock.now(), [this] { return ProfileEdge::read(m.desktop); },
      [this] { return services.input.pointer(); });
}

// What the next samples may decide without the pointer moving. The side player is left out: what
// the tick does over it depends on the pointer alone.
bool Controller::edgeTickHasWork(Qt::MouseButtons buttons) const {
  return panelVisible() || motion.closing() || buttons != Qt::NoButton || dragTimer.active() || dragEdge.active ||
         m.scanner->connectingBrowser.get() || edgeRule.dwelling() || edgeRule.readingFrontTab() || lens.deciding() ||
         (m.xContracts.get() && xPanel.watching());
}

void Controller::startEdgeTimer() {
  if (!edgeTicks || edgeTimer.active()) return;
  edgeTimer = services.clock.every(edgePeriod, edgeTolerance, [this] { edge(); });
}

// After a rest the first sample comes at once, so that a dwell is timed from the pointer's
// arrival; while the pointer keeps moving, samples stay a period apart.
void Controller::wakeEdgeTimer() {
  if (!edgeTicks || edgeTimer.active()) return;
  const Seconds since = services.clock.uptime() - lastEdgeTick;
  const Seconds wait = std::clamp(edgePeriod - since, Seconds(0), edgePeriod);
  QPointer<Controller> weak(this);
  edgeTimer = services.clock.after(wait, [weak] {
    if (!weak) return;
    weak->startEdgeTimer();
    weak->edge();
  });
}

void Controller::evaluateEdge(QPoint pixel, Qt::MouseButtons buttons, Date time,
                              const std::function<QCoro::Task<ProfileEdge::Match>()>& lookup,
                              const std::function<PointerState()>& recheck) {
  EdgeSample sample{.pointer = pixel,
                    .buttons = buttons,
                    .edgesOn = m.edges.get(),
                    .panelShown = panelVisible(),
                    .panel = placed,
                    .typing = m.draft.get().has_value() || !m.query->isEmpty(),
                    .followX = m.followX.get()};
  for (const ScreenFrames& s : services.windowing.screens())
    if (s.frame.contains(pixel)) {
      sample.screen = s.frame;
      break;
    }
  const EdgeAction action = edgeRule.step(sample, time);
  using Kind = EdgeAction::Kind;
  switch (action.kind) {
    case Kind::none:
      return;
    case Kind::hide:
      hide();
      return;
    case Kind::openLeft:
      show(Page::jump, {.atEdge = true});
      return;
    case Kind::openRight:
      openAtRightEdge(action.screen, ProfileEdge::Match{}, recheck);
      return;
    case Kind::readTab:
      break;
  }
  QPointer<Controller> weak(this);
  spawn([weak, lookup, recheck, frame = action.screen](CancelToken) -> QCoro::Task<> {
    const ProfileEdge::Match match = co_await lookup();
    if (!weak) co_return;
    weak->edgeRule.tabRead();
    weak->openAtRightEdge(frame, match, recheck);
  });
}

void Controller::openAtRightEdge(QRect frame, const ProfileEdge::Match& match,
                                 const std::function<PointerState()>& recheck) {
  // The user may have moved on while the front tab was read.
  const PointerState again = recheck();
  if (EdgeRule::stillAtRight(frame, again.location, again.buttons)) openRight(match);
}

void Controller::dragTick() {
  const PointerState pointer = services.input.pointer();
  if (focusLostInPress) settleFocusLoss(pointer);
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
