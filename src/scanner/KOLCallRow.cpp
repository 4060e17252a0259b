#include "platform/Translation.h"
#include "scanner/KOLViewParts.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/Symbols.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using ScannerWidgets::caption;
using ScannerWidgets::pixels;
using ScannerWidgets::text;

namespace {

QFont mono(double size) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(int(size));
  return f;
}

QFont bold(QFont f) {
  f.setWeight(QFont::Bold);
  return f;
}

}  // namespace

namespace KOLParts {

namespace {

// The card's margins, the gap under the header, the gap within and between the header's lines,
// and the gap between the summary line's two texts, as the row's box layouts placed them.
constexpr int margin = 12, gap = 8, lineGap = 7, summaryGap = 10, symbolSize = 11;

// The size a plain label asks for to show `text` in `font`, measured as the label measures it.
QSize labelSize(const QFont& font, const QString& text) {
  return QFontMetrics(font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size();
}

// Draws `text` as a plain label does: aligned by the text's own direction within its box.
void drawLabel(QPainter& p, const QRect& box, const QString& text, int align) {
  const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  p.drawText(box,
             int(QStyle::visualAlignment(direction, Qt::Alignment(align))) |
                 (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft),
             text);
}

// The heights of the row's lines, the same for every row: measured once, as layouts ask for a
// row's height again and again.
struct LineHeights {
  int header;   // the ticker's line, the gap and the date's line
  int caption;  // the summary line
};
const LineHeights& lineHeights() {
  static const LineHeights h{labelSize(pixels(16, QFont::Bold), QStringLiteral("$")).height() + lineGap +
                                 labelSize(pixels(13), QStringLiteral("$")).height(),
                             QFontMetrics(caption()).height()};
  return h;
}

}  // namespace

// The header: a button over the row's first two lines, drawing the row's texts that stand there.
class CallHeader final : public PanelButton, public PaintedRow::Parts {
public:
  explicit CallHeader(CallRowWidget* row) : PanelButton(row), row(row) {}

  QList<PaintedRow::Part> parts() const override { return row->partsOf(true, geometry().topLeft()); }
  QAccessible::Role rowRole() const override { return QAccessible::Button; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The look of a row button without a card: the focus ring, dimmed while pressed.
    p.save();
    paintTile(p, false);
    p.restore();
    row->paintItems(p, true, geometry().topLeft());
  }

private:
  CallRowWidget* row;
};

CallRowWidget::CallRowWidget(Model& m, ScannerModel& s, const ScannerView::Look& look, QWidget* parent)
    : QWidget(parent), m(m), s(s), look(look), header(new CallHeader(this)) {
  PaintedRow::install();
  connect(header, &QAbstractButton::clicked, this, [this] {
    if (shown) KOLView::tapCall(this->s, shown->key, shown->expanded);
  });
}

void CallRowWidget::display(const KOLView::CallRow& r) {
  if (shown && r == *shown) return;
  setObjectName(QStringLiteral("call:") + r.key.chain() + u':' + r.key.address());
  header->setAccessibleName(r.ticker + u' ' + r.change.text);
  const double ratio = devicePixelRatioF();
  if (!shown || r.expanded != shown->expanded)
    chevron = Symbols::pixmap(r.expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), symbolSize,
                              look.fade, ratio);
  if (warning.isNull()) {
    warning = Symbols::pixmap(QStringLiteral("exclamationmark.triangle.fill"), symbolSize, orange(), ratio);
    trash = Symbols::pixmap(QStringLiteral("trash"), symbolSize, orange(), ratio);
  }
  // Only a summary line or an open part coming or going changes the row's height.
  const bool resized = !shown || r.summary.has_value() != shown->summary.has_value() || r.details != shown->details;
  if (!shown || r.details != shown->details) {
    if (details) {
      details->hide();
      details->deleteLater();
      details = nullptr;
    }
    if (r.details) {
      details = open(*r.details);
      // It shows on the next turn, as a widget added to a shown row's layout would: the page's move
      // to the opened call, set up on this turn, reads the row's height before it.
      if (isVisible())
        QTimer::singleShot(0, details, [this] {
          details->show();
          updateGeometry();
          place();
        });
    }
  }
  // The header's texts but the chain, which shrinks.
  least = labelSize(pixels(16, QFont::Bold), r.ticker).width() + labelSize(pixels(13), r.price).width() + symbolSize +
          3 * lineGap;
  shown = r;
  placedWidth = -1;
  if (resized) updateGeometry();
  place();
  update();
  header->update();
}

const QList<CallRowWidget::Item>& CallRowWidget::items() const {
  if (placedWidth == width() || !shown) return placed;
  placedWidth = width();
  placed.clear();
  const KOLView::CallRow& r = *shown;
  const int left = margin, right = width() - margin;
  auto text = [](const QString& t, const QFont& f, const QColor& c) {
    Item i;
    i.text = t;
    i.font = f;
    i.colour = c;
    i.rect.setSize(labelSize(f, t));
    i.header = true;
    return i;
  };
  auto symbol = [](const QPixmap& p) {
    Item i;
    i.symbol = p;
    i.rect.setSize(QSize(symbolSize, symbolSize));
    i.header = true;
    return i;
  };
  // Lays a line out as a row layout does: the items at their sizes, `lineGap` apart, centred on
  // the line's height, the stretching item (or the gap after it) taking what is left; returns the
  // line's height.
  auto line = [&](const QList<Item>& row, qsizetype stretch, int top, bool stretchIsGap) {
    int used = 0, height = 0;
    for (const Item& i : row) {
      used += i.rect.width();
      height = std::max(height, i.rect.height());
    }
    const int gaps = int(row.size() - 1) * lineGap;
    const int spare = std::max(0, right - left - used - gaps);
    int x = left;
    for (qsizetype n = 0; n < row.size(); ++n) {
      Item i = row[n];
      if (n == stretch && !stretchIsGap) i.rect.setWidth(spare);
      i.rect.moveTopLeft(QPoint(x, top + (height - i.rect.height()) / 2));
      x += i.rect.width() + lineGap + (n == stretch && stretchIsGap ? spare : 0);
      placed << i;
    }
    return height;
  };
  Item chain = text(r.chain, caption(), look.fade);
  chain.shrink = 0.72;
  chain.rect.setSize(QSize(0, QFontMetrics(caption()).height()));
  const int first = line(
      {text(r.ticker, pixels(16, QFont::Bold), paper()), chain, text(r.price, pixels(13), paper()), symbol(chevron)}, 1,
      margin, false);
  const QFont small = pixels(13);
  QList<Item> second{text(r.date, small, look.fade)};
  if (r.warning) second << symbol(warning);
  if (r.ad) second << text(::tr(QStringLiteral("#ad")), small, orange());
  if (r.deleted) second << symbol(trash) << text(*r.deleted, small, orange());
  if (r.noOriginal) second << text(*r.noOriginal, small, look.fade);
  second << text(r.change.text, bold(small), color(r.change.tint, look));
  line(second, second.size() - 2, margin + first + lineGap, true);
  if (r.summary) {
    const int top = margin + headerHeight() + gap;
    const int height = QFontMetrics(caption()).height();
    Item lp = text(r.lp.value_or(QString()), caption(), look.fade);
    lp.shrink = 0.75;
    lp.align = Qt::AlignRight | Qt::AlignVCenter;
    lp.header = false;
    const int lpWidth = std::min(QFontMetrics(caption()).horizontalAdvance(lp.text) + 1, right - left);
    lp.rect = QRect(right - lpWidth, top, lpWidth, height);
    Item path = text(*r.summary, caption(), look.fade);
    path.shrink = 0.75;
    path.header = false;
    path.rect = QRect(left, top, std::max(0, right - left - summaryGap - lpWidth), height);
    placed << path << lp;
  }
  return placed;
}

int CallRowWidget::headerHeight() const {
  return lineHeights().header;
}

QRect CallRowWidget::headerRect() const {
  return QRect(margin, margin, std::max(0, width() - 2 * margin), headerHeight());
}

int CallRowWidget::detailsTop() const {
  int top = margin + headerHeight() + gap;
  if (shown && shown->summary) top += lineHeights().caption + gap;
  return top;
}

int CallRowWidget::heightForWidth(int w) const {
  int h = margin + headerHeight() + margin;
  if (shown && shown->summary) h += gap + lineHeights().caption;
  if (openShown()) {
    const int inner = std::max(0, w - 2 * margin);
    h += gap + (details->hasHeightForWidth() ? details->heightForWidth(inner) : details->sizeHint().height());
  }
  return h;
}

QSize CallRowWidget::sizeHint() const {
  return QSize(minimumSizeHint().width(), heightForWidth(width() > 0 ? width() : 360));
}

QSize CallRowWidget::minimumSizeHint() const {
  const int inner = openShown() ? std::max(least, details->minimumSizeHint().width()) : least;
  return QSize(inner + 2 * margin, heightForWidth(width() > 0 ? width() : 360));
}

QList<PaintedRow::Part> CallRowWidget::parts() const {
  return partsOf(false, QPoint());
}

QList<PaintedRow::Part> CallRowWidget::partsOf(bool inHeader, QPoint origin) const {
  QList<PaintedRow::Part> out;
  for (const Item& i : items())
    if (i.header == inHeader && i.symbol.isNull() && !i.text.isEmpty())
      out.append({QAccessible::StaticText,
                  i.text,
                  QStyle::visualRect(layoutDirection(), rect(), i.rect).translated(-origin),
                  {}});
  return out;
}

bool CallRowWidget::event(QEvent* e) {
  // The open part asked for another height, or showed with the row: the row has no layout to pass
  // it on.
  if (e->type() == QEvent::LayoutRequest || (e->type() == QEvent::Show && details)) {
    updateGeometry();
    place();
  }
  return QWidget::event(e);
}

void CallRowWidget::resizeEvent(QResizeEvent* e) {
  placedWidth = -1;
  place();
  QWidget::resizeEvent(e);
}

void CallRowWidget::place() {
  const Qt::LayoutDirection direction = layoutDirection();
  header->setGeometry(QStyle::visualRect(direction, rect(), headerRect()));
  if (!details) return;
  const int top = detailsTop();
  const QRect box(margin, top, std::max(0, width() - 2 * margin), std::max(0, height() - top - margin));
  details->setGeometry(QStyle::visualRect(direction, rect(), box));
}

void CallRowWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p, QRectF(rect()), look.tile);
  p.setRenderHint(QPainter::Antialiasing, false);
  paintItems(p, false, QPoint());
}

void CallRowWidget::paintItems(QPainter& p, bool inHeader, QPoint origin) const {
  for (const Item& i : items()) {
    if (i.header != inHeader) continue;
    const QRect box = QStyle::visualRect(layoutDirection(), rect(), i.rect).translated(-origin);
    // Each text and symbol is cut at its box, as a label's own widget cuts it.
    p.setClipRect(box);
    if (!i.symbol.isNull()) {
      p.drawPixmap(box.topLeft(), i.symbol);
      continue;
    }
    p.setPen(i.colour);
    if (i.shrink > 0) {
      // A fitted line draws in the font that fits it, cut to the box, as FitLabel does.
      const QFont fitted = fittedFont(i.font, i.text, box.width(), i.shrink);
      p.setFont(fitted);
      drawLabel(p, box, QFontMetrics(fitted).elidedText(i.text, Qt::ElideRight, std::max(0, box.width())), i.align);
    } else {
      p.setFont(i.font);
      drawLabel(p, box, i.text, i.align);
    }
  }
  p.setClipping(false);
}

QWidget* CallRowWidget::open(const KOLView::CallDetails& d) {
  auto [box, layout] = ScannerWidgets::stack(this, 8);
  using ScannerWidgets::text;
  if (d.prices) layout->addWidget(text(*d.prices, pixels(13), paper(), false, box));
  if (d.times) layout->addWidget(text(*d.times, caption(), look.fade, true, box));
  if (d.liquidity) {
    auto* line = ScannerWidgets::row();
    line->addWidget(text(*d.liquidity, caption(), look.fade, false, box));
    if (d.session) {
      line->addStretch(1);
      line->addWidget(text(d.session->text, caption(), color(d.session->tint, look), false, box));
    } else {
      line->addStretch(1);
    }
    layout->addLayout(line);
  }
  if (d.risk) {
    auto* line = ScannerWidgets::row(nullptr, 4);
    line->addWidget(ScannerWidgets::symbol(QStringLiteral("exclamationmark.triangle.fill"), 11, orange(), box));
    line->addWidget(text(*d.risk, bold(caption()), orange(), false, box));
    line->addStretch(1);
    layout->addLayout(line);
  }
  QLabel* address = text(d.address, mono(11), paper(), true, box);
  address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  address->setLayoutDirection(Qt::LeftToRight);
  address->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(address);
  if (d.dex) {
    QPushButton* dex = ScannerWidgets::flat(::tr(QStringLiteral("DEX · Robinhood →")), pixels(13), mint(), box);
    const QString token = d.address;
    connect(dex, &QPushButton::clicked, this, [this, token] { KOLView::openDEX(m, token); });
    layout->addWidget(dex, 0, Qt::AlignLeft);
  }
  for (const PostEvidence& e : d.sources) layout->addWidget(ScannerWidgets::evidence(e, box));
  if (d.unmatched) layout->addWidget(text(*d.unmatched, caption(), look.fade, false, box));
  return box;
}

}  // namespace KOLParts
