/*
 * Builds the pill from a fixed list of mentions and paints it. The constructor lays two flat
 * buttons in one row, takes the main button's text from `label` and passes clicks on to the two
 * callbacks it was given. An event filter on the main button records whether the pointer is over
 * it, and `paintEvent` turns that into colours through `look`. `XContractHost` then adopts the
 * finished pill, copies its size once and, where nothing composites, cuts the window to the same
 * capsule on resize. The pill must therefore have its final size before the host is made.
 */
#include "xpage/XContractPill.h"

#include "platform/Translation.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int pillHeight = 40;

// The label lets mouse events through, so a press on the symbol lands on the button that holds it.
QLabel* symbol(const QString& name, double size, const QColor& tint, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setPixmap(Symbols::pixmap(name, size, tint, parent->devicePixelRatioF()));
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// Counts in a mint capsule: black, rounded, 7 points of room on each side, 21 high.
class Count final : public QLabel {
public:
  Count(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = uiFont(12, QFont::Bold);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFixedHeight(21);
    // Equal to the height, so the capsule is never narrower than a circle, even around a single
    // digit.
    setMinimumWidth(21);
    setContentsMargins(7, 0, 7, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mint());
    p.drawPath(capsule(QRectF(rect())));
    p.setPen(ink());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

QPushButton* flat(QWidget* parent) {
  auto* b = new QPushButton(parent);
  b->setFlat(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
  return b;
}

}  // namespace

// Two or more mentions give their number. One gives the first six and last four characters of its
// address, so 42 characters shrink to 11, as in "0x12ab…90ef". An empty list gives `Kind::none`,
// and the pill then ends its main button after "DEX".
XContractPill::Label XContractPill::label(const QList<DEXInput::Mention>& items) {
  if (items.size() >= 2) return {Label::Kind::count, QString::number(items.size())};
  if (items.size() == 1) {
    const QString& a = items.first().address;
    return {Label::Kind::address, a.left(6) + QStringLiteral("…") + a.right(4)};
  }
  return {};
}

XContractPill::Look XContractPill::look(bool hot) {
  return hot ? Look{pillHotFill(), 0.74} : Look{pillFill(), 0.32};
}

XContractPill::XContractPill(QList<DEXInput::Mention> list, std::function<void()> o, std::function<void()> d)
    : items(std::move(list)), open(std::move(o)), dismiss(std::move(d)) {
  // Symbol, "DEX", then the address or count, the divider and the cross, left to right whatever
  // the language.
  setLayoutDirection(Qt::LeftToRight);
  // The widget is a rectangle but `paintEvent` fills only the capsule; the corners must stay
  // see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Both buttons are transparent and without focus: the capsule behind them is painted by the pill
  // itself, and a click moves no keyboard focus.
  main = flat(this);
  main->setToolTip(::tr(QStringLiteral("Open in DEX")));
  main->setFixedHeight(pillHeight);
  auto* content = new QHBoxLayout(main);
  content->setContentsMargins(14, 0, 10, 0);
  content->setSpacing(8);
  content->addWidget(symbol(QStringLiteral("chart.line.uptrend.xyaxis"), 15, mint(), main));
  auto* dex = new QLabel(QStringLiteral("DEX"), main);
  dex->setFont(uiFont(14, QFont::Bold));
  dex->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Under the button's style sheet a palette colour does not reach the label: it takes its own.
  dex->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(paper())));
  content->addWidget(dex);
  const Label shown = label(items);
  if (shown.kind == Label::Kind::count) {
    content->addWidget(new Count(shown.text, main));
  } else if (shown.kind == Label::Kind::address) {
    auto* address = new QLabel(shown.text, main);
    address->setTextFormat(Qt::PlainText);
    QFont mono = uiFont(11, QFont::Medium);
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    address->setFont(mono);
    address->setAttribute(Qt::WA_TransparentForMouseEvents);
    address->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(paper(), 0.8)));
    content->addWidget(address);
  }
  // A push button's own size hint comes from its text and icon, not from a layout inside it, so
  // the width is taken from the layout. This has to follow the last `addWidget`, or a later label
  // would be squeezed.
  main->setFixedWidth(content->sizeHint().width());
  main->installEventFilter(this);
  connect(main, &QPushButton::clicked, this, [this] {
    if (open) open();
  });
  row->addWidget(main);

  auto* divider = new QWidget(this);
  divider->setFixedSize(1, 15);
  // A plain widget paints no background of its own; with this set, the palette's window colour
  // below becomes the line.
  divider->setAutoFillBackground(true);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, withAlpha(paper(), 0.2));
  divider->setPalette(line);
  row->addWidget(divider, 0, Qt::AlignVCenter);

  close = flat(this);
  close->setFixedSize(32, pillHeight);
  // The button holds only a picture, so a screen reader needs a name for it.
  close->setAccessibleName(::tr(QStringLiteral("Close")));
  auto* cross = new QHBoxLayout(close);
  cross->setContentsMargins(0, 0, 0, 0);
  cross->addWidget(symbol(QStringLiteral("xmark"), 10, withAlpha(paper(), 0.66), close), 0, Qt::AlignCenter);
  connect(close, &QPushButton::clicked, this, [this] {
    if (dismiss) dismiss();
  });
  row->addWidget(close);
  // The row has no margins or spacing, so the width is the main button's plus 1 for the divider
  // and 32 for the cross: 120 gives 153.
  setFixedSize(row->sizeHint().width(), pillHeight);
}

// Only the main button is watched, so the cross does not light the capsule. The repaint is asked
// of the pill, which draws the fill and border, and the event still goes on to the button.
bool XContractPill::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    pointerOver = event->type() == QEvent::Enter;
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void XContractPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Look l = look(pointerOver);
  const QRectF r = QRectF(rect());
  // The fill has no pen and reaches the full edge; the border is drawn after it so that it lies on
  // top.
  p.setPen(Qt::NoPen);
  p.setBrush(l.fill);
  p.drawPath(capsule(r));
  const QColor border = withAlpha(mint(), l.border);
  // Inside the shape: the stroke's middle half a point in from the edge.
  p.setPen(QPen(border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
}

// The pill becomes the host's child and is deleted with it, so whoever made it must not delete it
// as well.
XContractHost::XContractHost(XContractPill* p, bool c) : pill(p), composited(c) {
  setAttribute(Qt::WA_TranslucentBackground);
  pill->setParent(this);
  pill->move(0, 0);
  setFixedSize(pill->size());
}

QSize XContractHost::fittingSize() const {
  return pill->size();
}

// The mask is in the window's coordinates and the capsule in the host's, so it is set only when
// the host sits directly in its window. A host without a parent is its own window and gets no
// mask.
void XContractHost::resizeEvent(QResizeEvent*) {
  if (composited) return;
  // Without a compositor the window cannot be see-through: its shape is the capsule itself.
  if (QWidget* w = window(); w == parentWidget())
    w->setMask(QRegion(capsule(QRectF(rect())).toFillPolygon().toPolygon()));
}
