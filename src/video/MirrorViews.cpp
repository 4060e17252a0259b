/*
 * Both widgets share one WindowFeed and never call each other. The preview paints the feed's
 * picture and turns a left drag first into a live `selection`, then into a `region` on release;
 * the tools row switches with that region and can clear it. Changes are written to the feed, and
 * its signals bring the widgets up to date.
 */
#include "video/MirrorViews.h"

#include "platform/ScreenSpace.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "video/MovieCrop.h"
#include "video/WindowFeed.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

WindowPreview::WindowPreview(std::shared_ptr<WindowFeed> f, QWidget* parent) : QWidget(parent), held(std::move(f)) {
  // Drags frame what lies under the pointer, in every language.
  setLayoutDirection(Qt::LeftToRight);
  setAccessibleName(::tr(QStringLiteral("Mirror window")));
  // Qt no longer clears the background, so paintEvent must fill the whole rectangle before
  // anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(held.get(), &WindowFeed::frameArrived, this, [this] { update(); });
  // The repaint waits for the next turn of the event loop, so it reads the feed after the change
  // signal has run, not in the middle of it. With `this` as context, a destroyed widget gets no
  // late call.
  connect(held.get(), &ObservableObject::objectWillChange, this,
          [this] { QTimer::singleShot(0, this, [this] { update(); }); });
}

void WindowPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), playerGround());
  const WindowFeed& f = *held;
  const QSizeF view(size());
  const QImage& picture = f.picture();
  if (!picture.isNull()) {
    // The placed picture and its visible part, from the view's bottom-left space to the painter's.
    const QRectF placed = MovieCrop::frame(f.region.get(), QSizeF(f.extent), view);
    QRectF shown = placed;
    if (f.region.get()) {
      const QRectF m = MovieCrop::mask(*f.region.get(), placed.size());
      // The mask is relative to the placed picture, so its origin is added to reach the view's
      // space.
      shown = QRectF(placed.x() + m.x(), placed.y() + m.y(), m.width(), m.height());
    }
    // With a crop the placed picture reaches beyond the part to show; without the clip its rest
    // would fill the letterbox bars.
    p.setClipRect(ScreenSpace::flip(shown, view.height()));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(ScreenSpace::flip(placed, view.height()), picture);
    // The selection below is in widget coordinates and must not be cut by the picture's clip, nor
    // flipped.
    p.setClipping(false);
  }
  if (const std::optional<QRectF>& s = f.selection.get(); s && !s->isNull()) {
    QColor fill = ember();
    fill.setAlphaF(0.18f);
    p.fillRect(*s, fill);
    p.setPen(QPen(ember(), 2));
    // A pen 2 wide straddles its line, so the outline moves in by 1 to stay within the selection.
    p.drawRect(s->adjusted(1, 1, -1, -1));
  }
}

void WindowPreview::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A press only notes the origin; the feed is untouched until the pointer has moved far enough.
  start = e->position();
  dragging = false;
}

void WindowPreview::mouseMoveEvent(QMouseEvent* e) {
  if (!start) return;
  const QPointF moved = e->position() - *start;
  // A move of (3, 3) is about 4.2 long and is ignored, one of (3, 4) is 5 and starts the drag.
  // Once started, a drag goes on even when the pointer comes back near its origin.
  if (!dragging && std::hypot(moved.x(), moved.y()) < 5) return;
  dragging = true;
  WindowFeed& f = *held;
  // A crop cannot be cropped again: `region` must be cleared before another drag selects.
  if (f.region.get()) return;
  const QRectF fit = MovieCrop::fit(QSizeF(f.extent), QSizeF(size()));
  f.selection = QRectF(*start, e->position()).normalized().intersected(fit);
}

void WindowPreview::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !start) return;
  start.reset();
  // A plain click ends here and leaves region and selection as they were.
  if (!std::exchange(dragging, false)) return;
  WindowFeed& f = *held;
  if (f.selection.get()) {
    const QRectF fit = MovieCrop::fit(QSizeF(f.extent), QSizeF(size()));
    // A selection that is too small gives no region, so the whole window stays in view.
    f.region = MovieCrop::select(*f.selection.get(), fit);
  }
  // Cleared last, since the region is computed from it, and also when no region came of the drag.
  f.selection = std::nullopt;
}

namespace {

class CropHint final : public QWidget {
public:
  explicit CropHint(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(Symbols::pixmap(QStringLiteral("crop"), 15, ember(), devicePixelRatioF()));
    text = new ClampedText(2, this);
    text->setFont(uiFont(12, QFont::Medium));
    text->setText(::tr(QStringLiteral("Drag around the video to zoom in")));
    setPlainToolTip(this, text->text());
    setAccessibleName(text->text());
    row->addWidget(glyph);
    row->addWidget(text, 1);
  }
  ClampedText* text;
};

class FullWindowButton final : public PlainButton {
public:
  explicit FullWindowButton(QWidget* parent) : PlainButton(parent) {
    symbol(QStringLiteral("arrow.uturn.backward"), 12)
        .label(::tr(QStringLiteral("Full window")), uiFont(12, QFont::DemiBold))
        .tint(ember());
    pad = QMargins(10, 0, 10, 0);
    setFixedHeight(29);
    setAccessibleName(::tr(QStringLiteral("Full window")));
    setPlainToolTip(this, ::tr(QStringLiteral("Full window")));
  }

protected:
  void paintEvent(QPaintEvent* e) override {
    {
      // The inner scope ends this painter before the base class paints: Qt allows one active
      // painter on a widget at a time. The capsule goes first so that symbol and label lie over
      // it.
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.fillPath(capsule(QRectF(rect())), tile());
    }
    PlainButton::paintEvent(e);
  }
};

}  // namespace

WindowTools::WindowTools(std::shared_ptr<WindowFeed> f, QWidget* parent) : QWidget(parent), held(std::move(f)) {
  setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  hint = new CropHint(this);
  full = new FullWindowButton(this);
  row->addWidget(hint, 1);
  row->addWidget(full, 0, Qt::AlignLeading | Qt::AlignVCenter);
  row->addStretch(0);
  connect(full, &QAbstractButton::clicked, this, [this] { held->region = std::nullopt; });
  connect(held.get(), &ObservableObject::objectWillChange, this,
          [this] { QTimer::singleShot(0, this, [this] { refresh(); }); });
  // The feed may already hold a region, and no signal would announce it.
  refresh();
}

// Exactly one of the two is meant to show, so both follow from the same value.
void WindowTools::refresh() {
  const bool cropped = held->region.get().has_value();
  hint->setVisible(!cropped);
  full->setVisible(cropped);
}
