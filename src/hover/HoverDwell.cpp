#include "hover/HoverDwell.h"

#include "platform/ScreenSpace.h"

bool HoverDwell::update(QPointF at, double time, bool eligible) {
  if (!eligible) {
    reset();
    return false;
  }
  // Measured from where the rest began: small movements never drag the anchor along.
  if (anchor && ScreenSpace::distance(*anchor, at) <= 4) {
    if (!fired && time - since >= 0.3) {
      fired = true;
      return true;
    }
    return false;
  }
  anchor = at;
  since = time;
  fired = false;
  return false;
}
