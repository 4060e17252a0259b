#pragma once
// What the inline streaming page's tool row shows and where its viewport puts the page, for a
// state of the page and its transport. Widget-free; CinemaViews lays it out.

#include "video/CinemaTransport.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace CinemaLook {

struct Tools {
  QString backSymbol;      // "chevron.left", "xmark" while a pop-up is open
  QString backLabel;       // "Back"
  bool transport = false;  // the transport buttons and the view toggle, else title, host and Refresh
  QString title, host;
  bool spinner = false;  // in place of Refresh while a page loads
  QString playSymbol, playLabel;
  QString toggleSymbol, toggleHelp;
};

Tools tools(const QString& title, const QString& host, bool popup, bool busy,
            const std::optional<CinemaTransport::State>& state, bool focused);

// The page, W·zoom × H·zoom, at `shift` inside a clipping frame that stands at `frame` in the
// W × H space: the video alone, as large as fits, centred; the page's own viewport stays W × H.
struct Viewport {
  double zoom = 1;
  QSizeF page;
  QPointF shift;
  QRectF frame;
};
Viewport viewport(QSizeF space, const std::optional<CinemaTransport::State>& state, bool focused);

}  // namespace CinemaLook
