#include "platform/Translation.h"
#include "scanner/KOLViewParts.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

using ScannerWidgets::caption;
using ScannerWidgets::pixels;
using ScannerWidgets::text;

namespace KOLParts {

// A stat tile: the count over its title, and the tile's colour under it while its filter is on.
// Painted in one piece; the whole rectangle takes the press.
class StatTile final : public PanelButton {
public:
  explicit StatTile(QWidget* parent) : PanelButton(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  void display(const KOLView::Stat& s, const QColor& c) {
    if (s == look && c == tint) return;
    look = s;
    tint = c;
    setAccessibleName(s.title + u' ' + s.count);
    updateGeometry();
    update();
  }
  const KOLView::Stat& stat() const { return look; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    return QFontMetrics(countFont()).height() + 4 + title(width).second * QFontMetrics(titleFont()).height() + under;
  }
  QSize sizeHint() const override { return {60, heightForWidth(60)}; }
  QSize minimumSizeHint() const override { return {30, heightForWidth(30)}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    const double w = width();
    const QFont count = countFont();
    const double countHeight = QFontMetricsF(count).height();
    p.setPen(tint);
    p.setFont(count);
    p.drawText(visual(QRectF(0, 0, w, countHeight)), Qt::AlignLeft | Qt::AlignVCenter, look.count);
    const auto [font, lines] = title(int(w));
    const double top = countHeight + 4;
    p.setPen(fade());
    p.setFont(font);
    p.drawText(visual(QRectF(0, top, w, lines * QFontMetricsF(titleFont()).height())),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, look.title);
    const double bottom = height() - under;
    if (look.active) p.fillPath(capsule(QRectF(0, bottom + under - 2, w, 2)), tint);
    paintFocusRing(p, curve(QRectF(rect()).adjusted(1, 1, -1, -1)));
  }

private:
  static constexpr int under = 5;  // the underline sits 5 px below the label
  static QFont countFont() { return pixels(20, QFont::DemiBold); }
  static QFont titleFont() { return caption(); }
  // The title's font and lines: one line, else two, shrinking to 72 % before it is cut.
  std::pair<QFont, int> title(int width) const {
    QFont f = titleFont();
    const int base = f.pixelSize();
    if (QFontMetrics(f).horizontalAdvance(look.title) <= width) return {f, 1};
    for (int size = base; size >= int(std::ceil(base * 0.72)); --size) {
      f.setPixelSize(size);
      const QFontMetrics m(f);
      if (m.boundingRect(QRect(0, 0, std::max(1, width), 10000), Qt::TextWordWrap, look.title).height() <=
          2 * m.height())
        return {f, 2};
    }
    return {f, 2};
  }
  KOLView::Stat look;
  QColor tint;
};

Capsule::Capsule(const QString& title, qint64 tag, QWidget* parent) : PanelButton(parent), tag(tag) {
  setText(title);
  setAccessibleName(title);
  setFont(pixels(12, QFont::Medium));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Capsule::display(bool on) {
  if (on == active) return;
  active = on;
  update();
}

QSize Capsule::sizeHint() const {
  const QFontMetrics m(font());
  return {m.horizontalAdvance(text()) + 20, m.height() + 14};
}

QSize Capsule::minimumSizeHint() const {
  const QFontMetrics m(font());
  return {int(std::ceil(m.horizontalAdvance(text()) * 0.75)) + 20, m.height() + 14};
}

void Capsule::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isDown()) p.setOpacity(0.7);
  const QRectF box(rect());
  p.fillPath(capsule(box), active ? blue() : tile());
  paintFocusRing(p, capsule(box.adjusted(1, 1, -1, -1)));
  p.setPen(paper());
  drawFitted(p, box.adjusted(10, 7, -10, -7), text(), font(), 0.75, Qt::AlignCenter);
}

SummaryCard::SummaryCard(ScannerModel& s, const ScannerView::Look& look, QWidget* parent)
    : QWidget(parent), look(look) {
  auto* column = ScannerWidgets::column(this, 11);
  column->setContentsMargins(13, 13, 13, 13);

  header = ScannerWidgets::row();
  title = text({}, pixels(13, QFont::Bold), paper(), false, this);
  header->addWidget(title);
  header->addStretch(1);
  winRate = fitted(caption(), 0.8, mint(), this);
  winRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  header->addWidget(winRate, 1);
  spinner = ScannerWidgets::indeterminate(this);
  spinner->setFixedWidth(24);
  header->addWidget(spinner);
  reload = new PlainButton(this);
  reload->symbol(QStringLiteral("arrow.clockwise"), 13);
  const QString help = ::tr(QStringLiteral("Refresh"));
  setPlainToolTip(reload, help);
  reload->setAccessibleName(help);
  connect(reload, &QAbstractButton::clicked, this, [&s] { s.refreshPrices(); });
  header->addWidget(reload);
  column->addLayout(header);
  // Room for the strip, which has no widget of its own.
  column->addSpacing(5);

  stats = ScannerWidgets::row();
  for (int i = 0; i < 4; ++i) {
    auto* tile = new StatTile(this);
    connect(tile, &QAbstractButton::clicked, this, [&s, tile] { KOLView::filter(s, tile->stat().tag); });
    tiles << tile;
    stats->addWidget(tile, 1);
  }
  column->addLayout(stats);
  column->addWidget(ScannerWidgets::divider(this));

  auto* risk = ScannerWidgets::row();
  crashes = new PlainButton(this);
  connect(crashes, &QAbstractButton::clicked, this, [&s] { KOLView::filter(s, 2); });
  risk->addWidget(crashes);
  risk->addStretch(1);
  auto* flagRow = ScannerWidgets::row(nullptr, 4);
  riskTitle = text({}, pixels(13), look.fade, false, this);
  riskCount = text({}, pixels(13, QFont::Bold), paper(), false, this);
  flagRow->addWidget(riskTitle);
  flagRow->addWidget(riskCount);
  flag = new ScannerWidgets::RowButton(flagRow, false, this);
  flag->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  riskTitle->setParent(flag);
  riskCount->setParent(flag);
  connect(flag, &QAbstractButton::clicked, this, [&s] { KOLView::filter(s, 8); });
  risk->addWidget(flag);
  column->addLayout(risk);

  auto* footer = ScannerWidgets::row(nullptr, 4);
  footer->addWidget(ScannerWidgets::symbol(QStringLiteral("megaphone.fill"), 11, look.fade, this));
  ads = text({}, caption(), look.fade, false, this);
  footer->addWidget(ads);
  footer->addSpacing(4);
  footer->addWidget(text(QStringLiteral("#ad"), caption(), look.fade, false, this));
  footer->addStretch(1);
  footer->addWidget(ScannerWidgets::symbol(QStringLiteral("trash"), 11, look.fade, this));
  deleted = text({}, caption(), look.fade, false, this);
  footer->addWidget(deleted);
  column->addLayout(footer);
  explanation = text({}, caption(), look.fade, true, this);
  column->addWidget(explanation);
}

void SummaryCard::display(const KOLView::Summary& m) {
  if (shown && *shown == m) return;
  put(title, m.title, paper());
  winRate->setVisible(m.winRate.has_value());
  if (m.winRate) winRate->setLine(*m.winRate);
  spinner->setVisible(m.spinner);
  reload->setEnabled(m.refreshEnabled);
  reload->tint(m.refreshEnabled ? paper() : look.fade);
  for (qsizetype i = 0; i < tiles.size() && i < m.stats.size(); ++i)
    tiles[i]->display(m.stats[i], color(m.stats[i].tint, look));
  crashes->label(m.crashes, pixels(13, QFont::Bold)).tint(orange());
  crashes->setAccessibleName(m.crashes);
  crashes->setEnabled(m.crashesEnabled);
  put(riskTitle, m.riskTitle, color(m.riskTitleTint, look));
  put(riskCount, m.riskCount, color(m.riskCountTint, look));
  flag->setAccessibleName(m.riskTitle + u' ' + m.riskCount);
  put(ads, m.ads, look.fade);
  put(deleted, m.deleted, look.fade);
  put(explanation, m.explanation, look.fade);
  if (!shown || shown->up != m.up || shown->down != m.down || shown->flat != m.flat || shown->unknown != m.unknown ||
      shown->total != m.total)
    update();
  shown = m;
}

QRectF SummaryCard::stripRect() const {
  const QRect h = header->geometry();
  return QRectF(h.left(), h.bottom() + 1 + 11, h.width(), 5);
}

void SummaryCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), look.tile);
  if (look.outcomeStrip && shown)
    look.outcomeStrip(p, stripRect(), shown->up, shown->down, shown->flat, shown->unknown, shown->total);
}

}  // namespace KOLParts
