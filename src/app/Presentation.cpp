// Showing and hiding the panel. Placement, slides and the auto-close rules come with the
// panel window; for now the panel appears at once at the left edge of the primary screen.
#include "app/Controller.h"
#include "app/Panel.h"
#include "dex/DEXFlow.h"
#include "model/DEXValue.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

void Controller::show(Page page, bool edge, bool passive) {
  xPanel.stop();
  lens.stopHover();
  ++animationID;
  closing = false;
  transient = edge;
  entered = false;
  leave.reset();
  m.page = page;
  if (page != Page::dex && page != Page::scanner) m.load();
  if (QScreen* screen = QGuiApplication::primaryScreen()) viewport = screen->availableGeometry();
  if (frameAnimation) frameAnimation->stop();
  panel->setGeometry(frame());
  panel->setAttribute(Qt::WA_ShowWithoutActivating, passive || edge);
  panel->show();
  if (!passive && !edge) {
    panel->raise();
    panel->activateWindow();
  }
}

void Controller::hide() {
  if (closing) return;
  ++animationID;
  transient = false;
  panel->hide();
}

void Controller::toggle() {
  if (panelVisible() && !closing)
    hide();
  else
    show(Page::jump);
}

QRect Controller::frame() const {
  const int height = viewport.isEmpty() ? Panel::height : std::min(Panel::height, viewport.height());
  const int x = m.right.get() ? viewport.right() + 1 - Panel::width : viewport.left();
  return QRect(x, viewport.top(), Panel::width, height);
}

void Controller::openSelectedAsset(const QString& text) {
  if (!dexValue(text)) return;
  acceptDEX(m, DEXInput::token(text));
  show(Page::dex, false, true);
}

void Controller::openMovie(std::optional<YouTubeClip> clip) {
  auto source = services.workspace.frontmostApplication();
  if (source && source->pid == services.ownPID) source = lastExternal;
  if (panelVisible()) hide();
  lens.stopHover();
  movie.present(source ? std::optional<qint64>(source->pid) : std::nullopt, std::move(clip));
}

void Controller::showMovie() { openMovie(std::nullopt); }
