#include "app/EdgeRule.h"

#include <QPointF>
#include <QRectF>

#include <cmath>

namespace {

constexpr double band = 1.5;          // how close to a side the pointer rests
constexpr double rightRecheck = 4;    // how close it must still be after the front tab was read
constexpr double middleShare = 0.36;  // half of the part of the edge that counts

// Pointer positions are whole pixels; measured from the pixel's centre both sides of a screen
// get the same two pixels of band.
QPointF centreOf(QPoint pixel) {
  return QPointF(pixel) + QPointF(0.5, 0.5);
}

bool inMiddle(const QRect& frame, double y) {
  return std::abs(y - (frame.y() + frame.height() / 2.0)) < middleShare * frame.height();
}

}  // namespace

EdgeAction EdgeRule::step(const EdgeSample& s, Date now) {
  using Kind = EdgeAction::Kind;
  if (!s.edgesOn) {
    armedAt.reset();
    armedSide.reset();
    return {};
  }
  if (!s.screen) return {};
  const QRect& frame = *s.screen;
  const QPointF point = centreOf(s.pointer);
  const bool left = point.x() - frame.x() <= band;
  const bool right = frame.x() + frame.width() - point.x() <= band;
  const bool inBand = (left || right) && inMiddle(frame, point.y());
  if (!inBand || s.buttons != Qt::NoButton || armedSide != left) {
    armedSide = left;
    sampledEdge = false;
    armedAt.reset();
  }

  if (s.panelShown) {
    // A panel opened any other way never closes itself here.
    if (!transient) return {};
    const QRectF zone = QRectF(s.panel).adjusted(-18, -12, 18, 12);
    if (zone.contains(point)) {
      leftAt.reset();
      entered = true;
      return {};
    }
    // Gone once it has been inside, or once it left the band it came from.
    if (entered || !inBand) {
      if (!leftAt)
        leftAt = now;
      else if (Seconds(now - *leftAt) > leaveDelay && !s.typing)
        return {Kind::hide, {}};
    }
    return {};
  }

  if (!inBand || sampledEdge || s.buttons != Qt::NoButton) return {};
  if (!armedAt) {
    armedAt = now;
    return {};
  }
  if (Seconds(now - *armedAt) <= dwell) return {};
  sampledEdge = true;
  if (left) return {Kind::openLeft, {}};
  if (!s.followX) return {Kind::openRight, frame};
  // One tab read at a time; the pointer is looked at again once it is done.
  if (readingTab) return {};
  readingTab = true;
  return {Kind::readTab, frame};
}

void EdgeRule::shown(bool byEdge) {
  transient = byEdge;
  entered = false;
  leftAt.reset();
}

bool EdgeRule::stillAtRight(const QRect& screen, QPoint pointer, Qt::MouseButtons buttons) {
  const QPointF now = centreOf(pointer);
  return screen.contains(pointer) && screen.x() + screen.width() - now.x() <= rightRecheck &&
         inMiddle(screen, now.y()) && buttons == Qt::NoButton;
}
