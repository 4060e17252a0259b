/*
 * Shows a token's pictures and texts in one row and loads the pictures in a coroutine that may
 * outlive the row. Showing the row or changing its address calls start, which clears the old
 * pictures and launches run with a fresh cancel token. run stores the logo and then the cover,
 * each time through showPictures, which also rebuilds an open popover. Each result is written only
 * after a check that the token is live and the widget still exists.
 */
#include "dex/DEXPairHeader.h"

#include "dex/DEXArtwork.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXTokenImage.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A picture in a rounded frame, filling it (cropped) or fitting it (whole), never mirrored.
class Picture final : public QWidget {
public:
  Picture(QSize size, double radius, bool fill, QWidget* parent) : QWidget(parent), radius(radius), fill(fill) {
    setFixedSize(size);
    // Clicks pass through to the header, whose mouseReleaseEvent opens the popover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  std::optional<QImage> image;

protected:
  void paintEvent(QPaintEvent*) override {
    // Also keeps the divisions below from meeting a size of zero.
    if (!image || image->isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.setClipPath(clip);
    const QSizeF source = image->size();
    // The larger ratio fills the box, the smaller fits inside it. A 1500×500 picture in the 86×33
    // crop scales by 0.066 to 99×33 and loses 6.5 at each side; in the popover's 288×96 it scales
    // by 0.192 and is shown whole.
    const double scale = fill ? std::max(box.width() / source.width(), box.height() / source.height())
                              : std::min(box.width() / source.width(), box.height() / source.height());
    const QSizeF drawn = source * scale;
    p.drawImage(QRectF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                       drawn.height()),
                *image);
  }

private:
  double radius;
  bool fill;
};

}  // namespace

DEXPairHeader::DEXPairHeader(QString a, DEXArtworkCache& c, QWidget* parent)
    : QWidget(parent), address(std::move(a)), cache(c) {
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(9);
  image = new DEXTokenImage(38, this);
  row->addWidget(image, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* pairText = new FitLabel(uiFont(16, QFont::DemiBold), 0.75, paper(), this);
  auto* exchangeText = new FitLabel(uiFont(11), 1, fade(), this);
  pairLabel = pairText;
  exchangeLabel = exchangeText;
  texts->addWidget(pairText);
  texts->addWidget(exchangeText);
  row->addLayout(texts, 1);
  auto* crop = new Picture(QSize(86, 33), 8, true, this);
  // showPictures casts this slot back to Picture, so it must never hold another kind of widget.
  coverSlot = crop;
  crop->hide();
  row->addWidget(crop, 0, Qt::AlignVCenter);
}

DEXPairHeader::~DEXPairHeader() {
  cancel();
  // The popover has no parent that would delete it.
  if (popover) popover->deleteLater();
}

void DEXPairHeader::setTexts(const QString& p, const QString& e) {
  pair = p;
  exchange = e;
  pairLabel->setLine(p);
  exchangeLabel->setLine(e);
  image->set(logoImage, pair);
}

void DEXPairHeader::setAddress(const QString& a) {
  if (a == address) return;
  address = a;
  cancel();
  // A hidden row only gives up its load; the next showEvent finds `loading` empty and starts the
  // new one.
  if (isVisible()) start();
}

void DEXPairHeader::showEvent(QShowEvent*) {
  // `loading` stays set after a run has finished, so it means started since the last cancel, not
  // still running. A repeated show event therefore loads nothing again.
  if (!loading) start();
}

void DEXPairHeader::hideEvent(QHideEvent*) {
  // The popover is a window of its own: it hides with its row, not only on its own.
  if (!isVisible()) cancel();
}

void DEXPairHeader::cancel() {
  if (loading) loading->cancel();
  loading.reset();
}

// Does not cancel an earlier run: callers must have done so or know that `loading` is empty. The
// popover closes first, or showPictures would try to rebuild it.
void DEXPairHeader::start() {
  close();
  logoImage.reset();
  coverImage.reset();
  showPictures();
  CancelToken token;
  loading = token;
  run(QPointer<DEXPairHeader>(this), address, cache, token);
}

// Static, with its own copies of the address and token, because the widget can be destroyed at any
// suspension. The cache is held by reference and must outlive the run.
QCoro::Task<> DEXPairHeader::run(QPointer<DEXPairHeader> self, QString address, DEXArtworkCache& cache,
                                 CancelToken token) {
  std::optional<DEXArtwork> record;
  try {
    const QByteArray body = co_await cache.pairs(address, token);
    record = DEXArtwork::screener(body, address);
  } catch (...) {
    // No reply is no record.
  }
  if (token.cancelled() || !self) co_return;
  // The header picture loads beside the logo; QCoro tasks start at once. The addresses are
  // named first: GCC 12 may destroy a temporary in a co_await expression twice.
  const std::optional<QString> coverAddress = record ? DEXArtwork::link(record->header) : std::nullopt;
  const std::optional<QString> logoAddress = record ? DEXArtwork::link(record->imageUrl) : std::nullopt;
  QCoro::Task<std::optional<QImage>> cover = cache.image(coverAddress, token);
  QCoro::Task<std::optional<QImage>> logoLoad = cache.image(logoAddress, token);
  std::optional<QImage> logo = co_await std::move(logoLoad);
  if (token.cancelled() || !self) {
    // A run that is given up still waits for the cover task it started, so that task ends before
    // this frame does.
    co_await std::move(cover);
    co_return;
  }
  // Reached without a record too: the logo then comes from the fallback, while the cover has no
  // address to load.
  if (!logo) {
    QCoro::Task<std::optional<QImage>> fallback = cache.fallback(address, token);
    logo = co_await std::move(fallback);
    if (token.cancelled() || !self) {
      co_await std::move(cover);
      co_return;
    }
  }
  // The logo appears without waiting for the cover, which may take longer.
  self->logoImage = logo;
  self->showPictures();
  const std::optional<QImage> header = co_await std::move(cover);
  if (token.cancelled() || !self) co_return;
  self->coverImage = header;
  self->showPictures();
}

void DEXPairHeader::showPictures() {
  image->set(logoImage, pair);
  auto* crop = static_cast<Picture*>(coverSlot);
  crop->image = coverImage;
  crop->setVisible(coverImage.has_value());
  crop->update();
  // An open popover follows the pictures as they arrive.
  if (popover) {
    // close empties `popover`, so toggle builds a new one from the present pictures instead of
    // only closing.
    close();
    toggle();
  }
}

void DEXPairHeader::toggle() {
  if (popover) {
    close();
    return;
  }
  if (!logoImage && !coverImage) return;
  // Without a parent the popup inherits nothing, hence the palette and font copied below. Closed
  // by a click outside, it deletes itself and the QPointer becomes null.
  auto* box = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAttribute(Qt::WA_TranslucentBackground);
  box->setPalette(palette());
  box->setFont(font());
  box->setLayoutDirection(Qt::LeftToRight);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);
  if (coverImage) {
    auto* whole = new Picture(QSize(288, 96), 10, false, box);
    whole->image = coverImage;
    column->addWidget(whole, 0, Qt::AlignHCenter);
  }
  auto* big = new DEXTokenImage(coverImage ? 50 : 128, box);
  big->set(logoImage, pair);
  column->addWidget(big, 0, Qt::AlignHCenter);
  column->addWidget(plainLabel(pair, uiFont(13, QFont::Bold), paper(), box), 0, Qt::AlignHCenter);
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(10);
  QLabel* addressLabel = plainLabel(address, mono, paper(), box);
  addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  addressLabel->setCursor(Qt::IBeamCursor);
  column->addWidget(addressLabel, 0, Qt::AlignHCenter);
  // The popover's own surface: the panel's tile in its rounded shape.
  class Surface final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        paintCard(p, QRectF(w->rect()));
        p.setPen(QPen(withAlpha(paper(), 0.12), 1));
        p.drawPath(curve(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
      }
      // Returning false lets the event go on to the box after the card is painted.
      return false;
    }
  };
  box->installEventFilter(new Surface(box));
  // The size must be settled before the position is computed from it. With a row 300 wide and a
  // box 312 wide the left edge is 150 − 156 = −6, which centres the box under the row.
  box->adjustSize();
  const QPoint below = mapToGlobal(QPoint(width() / 2 - box->width() / 2, height() + 6));
  box->move(below);
  popover = box;
  box->show();
}

void DEXPairHeader::close() {
  if (popover) popover->close();
  // Deletion on close is deferred, so the pointer is emptied here for toggle and expanded to see
  // the change at once.
  popover = nullptr;
}

void DEXPairHeader::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the row and released outside does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
}

void DEXPairHeader::paintEvent(QPaintEvent*) {}
