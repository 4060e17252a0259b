// Screen-edge detection and drag tracking. The dwell and self-closing rules come with the
// screen edges; for now the timers only hand the switches to the objects they drive.
#include "app/Controller.h"

void Controller::edge() {
  if (m.xContracts.get()) xPanel.tick(true, m.dexLeft.get());
  lens.hover(m.hoverDEX.get() || m.hoverVideo.get() || m.hoverFilms.get() || m.hoverImages.get(),
             m.hoverImages.get(), m.hoverDEX.get(), m.hoverVideo.get(), m.hoverFilms.get());
}

void Controller::dragTick() { dragEdge.track(m.dragDEX.get(), m.dexLeft.get()); }
