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

CallRowWidget::CallRowWidget(Model& m, ScannerModel& s, const ScannerView::Look& look, QWidget* parent)
    : QWidget(parent), m(m), s(s), look(look) {
  column = ScannerWidgets::column(this, 8);
  column->setContentsMargins(12, 12, 12, 12);

  auto* lines = new QVBoxLayout;
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(7);
  header = new ScannerWidgets::RowButton(lines, false, this);
  auto* first = ScannerWidgets::row();
  ticker = text({}, pixels(16, QFont::Bold), paper(), false, header);
  first->addWidget(ticker);
  chain = fitted(caption(), 0.72, look.fade, header);
  first->addWidget(chain, 1);
  price = text({}, pixels(13), paper(), false, header);
  first->addWidget(price);
  chevron = ScannerWidgets::picture(header);
  chevron->setFixedSize(11, 11);
  first->addWidget(chevron);
  lines->addLayout(first);
  auto* second = ScannerWidgets::row();
  const QFont small = pixels(13);
  date = text({}, small, look.fade, false, header);
  second->addWidget(date);
  warning = ScannerWidgets::symbol(QStringLiteral("exclamationmark.triangle.fill"), 11, orange(), header);
  second->addWidget(warning);
  ad = text(::tr(QStringLiteral("#ad")), small, orange(), false, header);
  second->addWidget(ad);
  trash = ScannerWidgets::symbol(QStringLiteral("trash"), 11, orange(), header);
  second->addWidget(trash);
  deleted = text({}, small, orange(), false, header);
  second->addWidget(deleted);
  noOriginal = text({}, small, look.fade, false, header);
  second->addWidget(noOriginal);
  second->addStretch(1);
  change = text({}, bold(small), look.fade, false, header);
  second->addWidget(change);
  lines->addLayout(second);
  connect(header, &QAbstractButton::clicked, this, [this] {
    if (shown) KOLView::tapCall(this->s, shown->key, shown->expanded);
  });
  column->addWidget(header);

  summary = new QWidget(this);
  auto* line = ScannerWidgets::row(summary);
  path = fitted(caption(), 0.75, look.fade, summary);
  line->addWidget(path, 1);
  line->addSpacing(4);
  lp = fitted(caption(), 0.75, look.fade, summary);
  lp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lp->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  line->addWidget(lp);
  column->addWidget(summary);
}

void CallRowWidget::display(const KOLView::CallRow& r) {
  if (shown && r == *shown) return;
  setObjectName(QStringLiteral("call:") + r.key.chain() + u':' + r.key.address());
  put(ticker, r.ticker, paper());
  chain->setLine(r.chain);
  put(price, r.price, paper());
  if (!shown || r.expanded != shown->expanded)
    chevron->setPixmap(Symbols::pixmap(r.expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 11,
                                       look.fade, devicePixelRatioF()));
  put(date, r.date, look.fade);
  warning->setVisible(r.warning);
  ad->setVisible(r.ad);
  trash->setVisible(r.deleted.has_value());
  deleted->setVisible(r.deleted.has_value());
  if (r.deleted) put(deleted, *r.deleted, orange());
  noOriginal->setVisible(r.noOriginal.has_value());
  if (r.noOriginal) put(noOriginal, *r.noOriginal, look.fade);
  put(change, r.change.text, color(r.change.tint, look));
  header->setAccessibleName(r.ticker + u' ' + r.change.text);

  summary->setVisible(r.summary.has_value());
  if (r.summary) path->setLine(*r.summary);
  if (r.lp) lp->setLine(*r.lp);

  if (!shown || r.details != shown->details) {
    if (details) {
      details->hide();
      details->deleteLater();
      details = nullptr;
    }
    if (r.details) {
      details = open(*r.details);
      column->addWidget(details);
    }
  }
  shown = r;
}

void CallRowWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), look.tile);
}

QWidget* CallRowWidget::open(const KOLView::CallDetails& d) {
  auto [box, layout] = ScannerWidgets::stack(this, 8);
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
