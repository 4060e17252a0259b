/*
 * Computes the tool row's contents and the page's placement from plain values, with no state kept
 * between calls. viewport() treats the transport's rectangle as fractions of the page.
 */
#include "video/CinemaLook.h"

#include "platform/Translation.h"

#include <algorithm>

namespace CinemaLook {

Tools tools(const QString& title, const QString& host, bool popup, bool busy,
            const std::optional<CinemaTransport::State>& state, bool focused) {
  Tools t;
  t.backSymbol = popup ? QStringLiteral("xmark") : QStringLiteral("chevron.left");
  t.backLabel = ::tr(QStringLiteral("Back"));
  t.transport = state.has_value();
  t.title = title;
  t.host = host;
  t.spinner = busy;
  t.playSymbol = state && state->paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
  t.playLabel = ::tr(QStringLiteral("Play / pause"));
  t.toggleSymbol = focused ? QStringLiteral("rectangle.on.rectangle") : QStringLiteral("viewfinder");
  t.toggleHelp = focused ? ::tr(QStringLiteral("Full window")) : ::tr(QStringLiteral("Video"));
  return t;
}

Viewport viewport(QSizeF space, const std::optional<CinemaTransport::State>& state, bool focused) {
  // Without a state, or when not focused, the whole page is shown: zoom 1, no shift, the frame
  // filling the space.
  const QRectF r = focused && state ? state->rect : QRectF(0, 0, 1, 1);
  Viewport v;
  // A video of half the width and height gets zoom 2; one of a quarter would get 4 and is held to
  // 2.5. The floor of 0.1 keeps the divisor off zero.
  v.zoom = std::min(2.5, 1 / std::max({0.1, r.width(), r.height()}));
  const double w = space.width(), h = space.height();
  v.page = QSizeF(w * v.zoom, h * v.zoom);
  v.shift = QPointF(-r.x() * w * v.zoom, -r.y() * h * v.zoom);
  const QSizeF shown(w * r.width() * v.zoom, h * r.height() * v.zoom);
  v.frame = QRectF(QPointF((w - shown.width()) / 2, (h - shown.height()) / 2), shown);
  return v;
}

}  // namespace CinemaLook
