/*
 * Turns a polled pointer state into a drop panel that comes and goes during one press of the left
 * button. Each `track` tick moves the state on: the press point is noted, the pointer must travel,
 * then `target` decides whether and where the panel stands. A drop comes back from the view
 * through `finish` to `dropped`, which marks the press as used and delivers the input on a later
 * loop turn. `dismiss` removes just the panel, so the same drag can raise it again, while `reset`
 * also forgets the press.
 */
#include "dex/DEXDropEdge.h"

#include "dex/DEXDropView.h"
#include "dex/DEXTab.h"
#include "ui/EdgeShape.h"

#include <QTimer>

#include <cmath>

namespace {

constexpr double moveSlop = 8;
// Larger than the farthest a fresh panel's centre can be from the pointer: under 60 when snapped
// to the middle, under 66 near the screen's ends. A smaller band could rebuild the panel on every
// tick of a still pointer.
constexpr double keepBand = 68;
constexpr Seconds releaseGrace{0.32};

// A frameless, non-activating window above everything, on every desktop.
std::unique_ptr<QWidget> floatingPanel(DEXDropView* view, QRect frame) {
  auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                      Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
  panel->setAttribute(Qt::WA_ShowWithoutActivating);
  panel->setAttribute(Qt::WA_TranslucentBackground);
  panel->setGeometry(frame);
  // The panel owns the view from here: `view()` finds it among the children, and it is deleted
  // with the panel.
  view->setParent(panel.get());
  view->move(0, 0);
  return panel;
}

// The right and bottom edges are outside, so a point between two adjoining screens belongs to one:
// x = 1920 is not on a screen that starts at 0 and is 1920 wide.
bool inside(QRect frame, QPoint p) {
  return p.x() >= frame.x() && p.x() < frame.x() + frame.width() && p.y() >= frame.y() &&
         p.y() < frame.y() + frame.height();
}

}  // namespace

DEXDropEdge::DEXDropEdge(Environment environment) : env(std::move(environment)) {
  if (!env.makePanel) env.makePanel = floatingPanel;
}

// The flag falls first: the panel is deleted later and may outlive the edge, and its callbacks
// check the flag before they touch `this`.
DEXDropEdge::~DEXDropEdge() {
  *alive = false;
  dismiss();
}

// On a 1920 by 1080 screen at the origin the reach is 320. A pointer at (200, 300) on the left
// gives y = 300 - 83 = 217; at y = 500 it is within 60 of the middle, so the panel is centred
// there at y = 457.
std::optional<QRect> DEXDropEdge::target(QPoint point, QRect frame, bool left) {
  const double minX = frame.x(), maxX = frame.x() + frame.width();
  const double minY = frame.y(), maxY = frame.y() + frame.height();
  // The minimum height also keeps the clamp below valid: its bounds, 94 from either end, need at
  // least 188.
  if (frame.width() < 200 || frame.height() < 220 || !inside(frame, point)) return std::nullopt;
  const double distance = left ? point.x() - minX : maxX - point.x();
  const double reach = std::min(320.0, 0.42 * frame.width());
  if (distance > reach || point.y() <= minY + 28 || point.y() >= maxY - 28) return std::nullopt;
  const double midY = (minY + maxY) / 2;
  const double c = std::abs(point.y() - midY) < 60 ? midY : std::clamp(double(point.y()), minY + 94, maxY - 94);
  const int x = int(left ? minX : maxX - DEXDropView::width);
  const int y = int(std::round(c - DEXDropView::height / 2.0));
  return QRect(x, y, DEXDropView::width, DEXDropView::height);
}

DEXDropView* DEXDropEdge::view() const {
  return shown ? shown->findChild<DEXDropView*>() : nullptr;
}

void DEXDropEdge::dismiss() {
  if (shown) {
    shown->hide();
    // A drop may still be returning through the view's own handler.
    shown.release()->deleteLater();
  }
  active = false;
}

void DEXDropEdge::reset() {
  dismiss();
  first.reset();
  release.reset();
  handled = false;
}

void DEXDropEdge::track(bool enabled, bool left) {
  tracking = enabled;
  if (!enabled) {
    reset();
    return;
  }
  const Date now = env.clock.now();
  if (env.input.pressedMouseButtons() == Qt::LeftButton) {
    // The press already delivered a drop; no new panel until the button is up.
    if (handled) return;
    // Pressed again within the grace period: this is a new drag with its own starting point.
    if (release) reset();
    const QPoint p = env.input.pointerLocation();
    if (!first) {
      first = p;
      return;
    }
    if (std::hypot(double(p.x() - first->x()), double(p.y() - first->y())) <= moveSlop) {
      dismiss();
      return;
    }
    const auto front = env.workspace.frontmostApplication();
    const bool regular = front && front->pid != env.ownPID;
    const bool allowed = regular && env.permitted && env.permitted(front->bundleIdentifier);
    std::optional<QRect> screen;
    if (env.screens)
      for (const QRect& frame : env.screens())
        if (inside(frame, p)) {
          screen = frame;
          break;
        }
    const std::optional<QRect> rect = allowed && screen ? target(p, *screen, left) : std::nullopt;
    if (!rect) {
      dismiss();
      return;
    }
    // A panel near enough stays where it is. Centred at y = 540, it is kept for a pointer from 473
    // to 607; beyond that a new one replaces it.
    if (shown && lastSide == left && shown->geometry().x() == rect->x() &&
        std::abs(p.y() - (shown->geometry().y() + shown->geometry().height() / 2.0)) < keepBand)
      return;
    dismiss();
    auto* dropView = new DEXDropView(left);
    std::weak_ptr<bool> edgeAlive = alive;
    dropView->finish = [this, edgeAlive](std::optional<DEXInput> input) {
      if (edgeAlive.expired() || !*edgeAlive.lock()) return;
      dropped(std::move(input));
    };
    shown = env.makePanel(dropView, *rect);
    // Shaped before it maps: a see-through part would first show black.
    const bool shaped = env.compositing && !env.compositing();
    EdgeShape::shape(*shown, DEXTab{left, false}.shape(QRectF(0, 0, rect->width(), rect->height())), shaped);
    shown->show();
    shown->raise();
    lastSide = left;
    active = true;
    return;
  }
  first.reset();
  handled = false;
  // The release can be seen here before the drop reaches the view, so a highlighted panel stays
  // for 0.32 s, about eight ticks.
  if (const DEXDropView* v = view(); v && v->hot()) {
    if (!release) release = now;
    if (now - *release < releaseGrace) return;
  }
  reset();
}

void DEXDropEdge::dropped(std::optional<DEXInput> input) {
  handled = true;
  // After the drop has returned to the source, on a later turn of the main loop.
  std::weak_ptr<bool> edgeAlive = alive;
  QTimer::singleShot(0, [this, edgeAlive, input = std::move(input)] {
    if (edgeAlive.expired() || !*edgeAlive.lock()) return;
    dismiss();
    if (receive) receive(input);
  });
}
