/*
 * Builds and paints the lens card. `look` turns the asset and the note into texts and a form
 * without touching a widget, and the constructor lays out a main button or a note from that,
 * followed by the close button. Clicks leave through the two callbacks, and the card does not
 * close itself. `paintEvent` draws the capsule, and `resizeEvent` cuts the window to a matching
 * outline.
 */
#include "hover/LensButton.h"

#include "model/HoverClip.h"
#include "platform/Translation.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// Secondary symbols and the close button: white at 55 %.
QColor secondary() {
  return withAlpha(paper(), 140 / 255.0);
}

QLabel* label(const QString& text, QWidget* parent, const QColor& color, bool semibold = false, int px = 13) {
  auto* l = new QLabel(text, parent);
  // Markup in a note or a value is shown literally instead of being interpreted.
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPixelSize(px);
  if (semibold) f.setWeight(QFont::DemiBold);
  l->setFont(f);
  // A style sheet, not the palette: the button's own sheet would override a palette colour.
  l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
  // Mouse events pass through the text to the button or card beneath it.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// A symbol drawn as a glyph: it carries no text, so a screen reader does not read its code point
// out ("bullseye", "north east arrow") before the words beside it.
class Glyph final : public QWidget {
public:
  Glyph(const QString& glyph, QWidget* parent, const QColor& color, int px)
      : QWidget(parent), glyph(glyph), color(color) {
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(f);
    // A plain widget has no size hint of its own, so without a fixed size the layout could squeeze
    // the symbol to nothing.
    setFixedSize(metrics.horizontalAdvance(glyph) + 1, metrics.height());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, glyph);
  }

private:
  QString glyph;
  QColor color;
};

}  // namespace

LensButton::Look LensButton::look(const std::optional<QString>& asset, const QString& note) {
  Look l;
  if (!asset) {
    l.label = note;
    return l;
  }
  l.main = true;
  if (asset->startsWith(u"https://")) {
    l.video = true;
    // A provider is named only for a clip marked `cinema`; other video links show the plain label.
    if (const auto clip = HoverClip::from(*asset); clip && clip->cinema) l.provider = clip->provider;
    l.label = ::tr(QStringLiteral("Open at the side"));
    return l;
  }
  l.label = QStringLiteral("DEX");
  // A value of 42 characters is cut to its first six and last four around an ellipsis, 11 in all.
  // Any other length is shown whole, so one of 44 characters stays as it is.
  l.value = asset->size() == 42 ? asset->left(6) + u'…' + asset->right(4) : *asset;
  l.tooltip = *asset;
  return l;
}

LensButton::LensButton(const std::optional<QString>& asset, const QString& note, std::function<void()> open,
                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent) {
  const Look l = look(asset, note);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 2, 14, 2);
  row->setSpacing(10);
  QFont base = font();
  base.setPixelSize(13);
  setFont(base);
  if (l.main) {
    auto* button = new QPushButton(this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(36);
    // Outside a dialog a push button takes only Space; the card's buttons take Return as well.
    button->setAutoDefault(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(9);
    if (l.video) {
      inside->addWidget(new Glyph(QStringLiteral("▶"), button, videoRed(), 17));
      if (l.provider) inside->addWidget(label(*l.provider, button, ember(), true));
      inside->addWidget(label(l.label, button, paper(), true));
      inside->addWidget(new Glyph(QStringLiteral("◫"), button, secondary(), 13));
      // The button has no text of its own, only child widgets, so a screen reader needs this name.
      button->setAccessibleName(l.provider ? *l.provider + u' ' + l.label : l.label);
    } else {
      inside->addWidget(new Glyph(QStringLiteral("↗"), button, mint(), 13));
      inside->addWidget(label(l.label, button, paper(), true));
      QLabel* value = label(l.value, button, withAlpha(paper(), 219 / 255.0), false, 12);
      QFont mono(QStringLiteral("monospace"));
      mono.setStyleHint(QFont::Monospace);
      mono.setPixelSize(12);
      mono.setWeight(QFont::Medium);
      value->setFont(mono);
      // Keeps the value laid out from left to right in a right-to-left interface as well.
      value->setLayoutDirection(Qt::LeftToRight);
      inside->addWidget(value);
      button->setToolTip(l.tooltip);
      // Uses the whole value from `tooltip`, not the shortened one on display.
      button->setAccessibleName(l.label + u' ' + l.tooltip);
    }
    // A push button computes its size from its own text and icon, which are empty here, and
    // ignores the layout inside it. Without this minimum the contents would be squeezed.
    button->setMinimumWidth(inside->sizeHint().width());
    // `open` is copied into the connection, which ends with the card, and it may be empty.
    connect(button, &QPushButton::clicked, this, [open] {
      if (open) open();
    });
    row->addWidget(button);
    setFocusProxy(button);
  } else {
    row->addWidget(new Glyph(QStringLiteral("◎"), this, mint(), 13));
    QLabel* text = label(l.label, this, paper());
    text->setWordWrap(true);
    text->setMinimumHeight(36);
    // Leaves room for two lines but never less than the minimum height: a line spacing of 15 gives
    // 34 and so 36, a spacing of 20 gives 44.
    text->setMaximumHeight(std::max(36, 2 * text->fontMetrics().lineSpacing() + 4));
    text->setMaximumWidth(320);
    row->addWidget(text, 1);
  }
  auto* close = new QPushButton(QStringLiteral("✕"), this);
  close->setFlat(true);
  close->setCursor(Qt::PointingHandCursor);
  // Escape takes the same path as a click and so ends in `dismiss`.
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  close->setAutoDefault(true);
  close->setAccessibleName(::tr(QStringLiteral("Cancel")));
  close->setToolTip(::tr(QStringLiteral("Cancel")));
  close->setStyleSheet(
      QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-size: 15px; }")
          .arg(css(secondary())));
  connect(close, &QPushButton::clicked, this, [dismiss] {
    if (dismiss) dismiss();
  });
  row->addWidget(close);
  // A card that takes the keyboard gives it to a button, which a screen reader names and Return
  // presses; the capsule itself has nothing to say.
  if (!l.main) setFocusProxy(close);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, paper());
  setPalette(p);
}

void LensButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline is one pixel wide and centred on the rectangle's edge; without the half-pixel
  // inset its outer half would be cut off.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = r.height() / 2;
  p.setPen(QPen(withAlpha(paper(), 41 / 255.0), 1));
  p.setBrush(lensFill());
  p.drawRoundedRect(r, radius, radius);
}

void LensButton::resizeEvent(QResizeEvent*) {
  // Without a compositor the window cannot be see-through: its shape is the capsule itself.
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  // Masks only when the card is the window or its direct child, so a window that holds it deeper
  // keeps its shape. The path is in the card's own coordinates, which fit a parent window when the
  // card fills it.
  if (QWidget* w = window(); w == parentWidget() || w == this) w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
