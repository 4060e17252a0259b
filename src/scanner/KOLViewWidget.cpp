#include "scanner/KOLViewWidget.h"

#include "platform/Clock.h"
#include "platform/Translation.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using KOLView::Tint;
using ScannerWidgets::caption;
using ScannerWidgets::pixels;
using ScannerWidgets::text;

namespace {

QColor color(Tint t, const ScannerView::Look& look) {
  switch (t) {
    case Tint::paper:
    case Tint::white:
      return paper();
    case Tint::fade:
      return look.fade;
    case Tint::ember:
      return look.ember;
    case Tint::mint:
      return mint();
    case Tint::pink:
      return pink();
    case Tint::orange:
      return orange();
  }
  return paper();
}

// Sets a label's text and colour only where they changed: an unchanged label is not laid out again.
void put(QLabel* label, const QString& value, const QColor& c) {
  if (label->text() != value) {
    label->setText(value);
    label->setAccessibleName(value);
  }
  QPalette p = label->palette();
  if (p.color(QPalette::WindowText) != c) {
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
  }
}

// A one-line text that shrinks to `shrink` before it is cut; inside a button it keeps its colour.
FitLabel* fitted(const QFont& font, double shrink, const QColor& c, QWidget* parent) {
  auto* label = new FitLabel(font, shrink, c, parent);
  label->setForegroundRole(QPalette::WindowText);
  return label;
}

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

// A capsule of the filter row: blue while its tag is the filter, `tile` otherwise.
class Capsule final : public PanelButton {
public:
  Capsule(const QString& title, qint64 tag, QWidget* parent) : PanelButton(parent), tag(tag) {
    setText(title);
    setAccessibleName(title);
    setFont(pixels(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  void display(bool on) {
    if (on == active) return;
    active = on;
    update();
  }
  bool isActive() const { return active; }
  const qint64 tag;

  QSize sizeHint() const override {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(text()) + 20, m.height() + 14};
  }
  QSize minimumSizeHint() const override {
    const QFontMetrics m(font());
    return {int(std::ceil(m.horizontalAdvance(text()) * 0.75)) + 20, m.height() + 14};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    const QRectF box(rect());
    p.fillPath(capsule(box), active ? blue() : tile());
    paintFocusRing(p, capsule(box.adjusted(1, 1, -1, -1)));
    p.setPen(paper());
    drawFitted(p, box.adjusted(10, 7, -10, -7), text(), font(), 0.75, Qt::AlignCenter);
  }

private:
  bool active = false;
};

// The summary card: a column on `tile` in the curve, the outcome strip painted under its header.
class SummaryCard final : public QWidget {
public:
  SummaryCard(ScannerModel& s, const ScannerView::Look& look, QWidget* parent) : QWidget(parent), look(look) {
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

  void display(const KOLView::Summary& m) {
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

  // Where the strip is painted: the 5 px between the header and the tiles.
  QRectF stripRect() const {
    const QRect h = header->geometry();
    return QRectF(h.left(), h.bottom() + 1 + 11, h.width(), 5);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(rect()), look.tile);
    if (look.outcomeStrip && shown)
      look.outcomeStrip(p, stripRect(), shown->up, shown->down, shown->flat, shown->unknown, shown->total);
  }

private:
  const ScannerView::Look& look;
  std::optional<KOLView::Summary> shown;
  QHBoxLayout* header;
  QLabel* title;
  FitLabel* winRate;
  QProgressBar* spinner;
  PlainButton* reload;
  QHBoxLayout* stats;
  QList<StatTile*> tiles;
  PlainButton* crashes;
  ScannerWidgets::RowButton* flag;
  QLabel* riskTitle;
  QLabel* riskCount;
  QLabel* ads;
  QLabel* deleted;
  QLabel* explanation;
};

// One call: its header button, the summary line while collapsed, and the open part, made when
// the call opens and again only when what it shows changes.
class CallRowWidget final : public QWidget {
public:
  CallRowWidget(Model& m, ScannerModel& s, const ScannerView::Look& look, QWidget* parent)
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

  void display(const KOLView::CallRow& r) {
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

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(rect()), look.tile);
  }

private:
  QWidget* open(const KOLView::CallDetails& d) {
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

  Model& m;
  ScannerModel& s;
  const ScannerView::Look& look;
  std::optional<KOLView::CallRow> shown;
  QVBoxLayout* column;
  ScannerWidgets::RowButton* header;
  QLabel* ticker;
  FitLabel* chain;
  QLabel* price;
  QLabel* chevron;
  QLabel* date;
  QLabel* warning;
  QLabel* ad;
  QLabel* trash;
  QLabel* deleted;
  QLabel* noOriginal;
  QLabel* change;
  QWidget* summary;
  FitLabel* path;
  FitLabel* lp;
  QWidget* details = nullptr;
};

}  // namespace KOLParts

using KOLParts::CallRowWidget;

KOLViewWidget::KOLViewWidget(ScannerView& p, const ScannerView::Look& l, QWidget* parent)
    : QWidget(parent), page(p), look(l) {
  ScannerModel& s = page.s;
  auto* column = ScannerWidgets::column(this, 12);
  summary = new KOLParts::SummaryCard(s, look, this);
  column->addWidget(summary);
  note = text(::tr(QStringLiteral("First original post · latest USD")), caption(), look.fade, true, this);
  column->addWidget(note);
  noAddresses = text({}, caption(), orange(), true, this);
  column->addWidget(noAddresses);
  checkAddresses = ScannerWidgets::flat({}, pixels(13), look.ember, this);
  connect(checkAddresses, &QPushButton::clicked, this, [&s] { s.fetch(XReport::addresses, 1); });
  column->addWidget(checkAddresses, 0, Qt::AlignLeft);
  excluded = text({}, caption(), look.fade, true, this);
  column->addWidget(excluded);
  noCalls = text(::tr(QStringLiteral("No matches")), pixels(13), look.fade, false, this);
  column->addWidget(noCalls);
  tickerBox = new QWidget(this);
  ScannerWidgets::column(tickerBox, 0);
  column->addWidget(tickerBox);

  filterRow = new QWidget(this);
  auto* capsuleRow = ScannerWidgets::row(filterRow);
  const std::pair<QString, qint64> titles[] = {{QStringLiteral("KOL"), 0},
                                               {QStringLiteral("#ad"), 1},
                                               {QStringLiteral("−90%"), 2},
                                               {::tr(QStringLiteral("Deleted posts")), 3}};
  for (const auto& [title, tag] : titles) {
    auto* c = new KOLParts::Capsule(title, tag, filterRow);
    connect(c, &QAbstractButton::clicked, this, [&s, c] { KOLView::filterButton(s, c->tag); });
    capsules << c;
    capsuleRow->addWidget(c);
  }
  capsuleRow->addStretch(1);
  column->addWidget(filterRow);
  noMatches = text(::tr(QStringLiteral("No matches")), pixels(13), look.fade, false, this);
  column->addWidget(noMatches);
  listBox = new QWidget(this);
  ScannerWidgets::column(listBox, 0);
  column->addWidget(listBox);

  noDataCount = text({}, caption(), paper(), false, this);
  column->addWidget(noDataCount);
  noDataSymbols = text({}, pixels(13), look.fade, true, this);
  noDataSymbols->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(noDataSymbols);
  nextPage = ScannerWidgets::flat({}, pixels(13), look.ember, this);
  connect(nextPage, &QPushButton::clicked, this, [this] {
    if (shown && shown->nextPage) page.s.fetch(XReport::tokens, shown->nextPageNumber);
  });
  column->addWidget(nextPage, 0, Qt::AlignLeft);
  sources = text(QStringLiteral("DEX Screener · GeckoTerminal · 1m"), caption(), look.fade, false, this);
  column->addWidget(sources);

  // A published write signals before it stores: the view follows once it has landed.
  connect(&s, &ObservableObject::objectWillChange, this, [this] { scheduleRefresh(); });
  refresh();
}

KOLViewWidget::~KOLViewWidget() = default;

void KOLViewWidget::scheduleRefresh() {
  if (scheduled) return;
  scheduled = true;
  QTimer::singleShot(0, this, [this] {
    if (scheduled) refresh();
  });
}

void KOLViewWidget::refresh() {
  scheduled = false;
  ScannerModel& s = page.s;
  const QString locale = userLocale();
  KOLView::View v = KOLView::kolView(s, locale);
  summary->display(v.summary);
  put(note, v.note, look.fade);
  noAddresses->setVisible(v.noAddresses.has_value());
  if (v.noAddresses) put(noAddresses, *v.noAddresses, orange());
  checkAddresses->setVisible(v.checkAddresses.has_value());
  if (v.checkAddresses) checkAddresses->setText(*v.checkAddresses);
  excluded->setVisible(v.excluded.has_value());
  if (v.excluded) put(excluded, *v.excluded, look.fade);
  noCalls->setVisible(v.noCalls);

  if (!shown || shown->unpriced != v.unpriced) {
    if (tickers) {
      tickers->hide();
      tickers->deleteLater();
      tickers = nullptr;
    }
    if (!v.unpriced.isEmpty()) {
      tickers = page.tickerButtons(v.unpriced);
      tickers->setParent(tickerBox);
      tickerBox->layout()->addWidget(tickers);
    }
  }
  tickerBox->setVisible(!v.unpriced.isEmpty());

  filterRow->setVisible(!v.filters.isEmpty());
  for (KOLParts::Capsule* c : capsules) c->display(c->tag == s.filter.get());
  noMatches->setVisible(!v.filters.isEmpty() && v.noMatches);

  index.clear();
  const QList<Promotion>& calls = s.calls.get();
  for (qsizetype i = 0; i < calls.size(); ++i) index.insert(calls[i].key, i);
  if (!list || v.listed != listed) {
    relist(v.listed);
  } else {
    const Date now = Clock::system().now();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
      if (const auto at = index.constFind(it.key()); at != index.cend())
        it.value()->display(KOLView::callRow(s, calls[*at], now, locale));
  }
  listBox->setVisible(!v.listed.isEmpty());

  noDataCount->setVisible(v.noDataCount.has_value());
  if (v.noDataCount) put(noDataCount, *v.noDataCount, paper());
  noDataSymbols->setVisible(v.noDataSymbols.has_value());
  if (v.noDataSymbols) put(noDataSymbols, *v.noDataSymbols, look.fade);
  nextPage->setVisible(v.nextPage.has_value());
  if (v.nextPage) nextPage->setText(*v.nextPage);
  nextPage->setEnabled(v.nextEnabled);
  shown = std::move(v);
}

void KOLViewWidget::relist(const QList<AssetKey>& next) {
  // The list is remade with at least the rows it had, from the rows already made where the call
  // stays listed, so that the reader's place holds.
  const qsizetype before = list ? list->built() : 0;
  spare = std::move(rows);
  rows.clear();
  listed = next;
  auto* column = new ScannerWidgets::LazyColumn(
      listed.size(), 9, [this](qsizetype i, QWidget* parent) { return makeRow(listed[i], parent); }, listBox);
  while (column->built() < before && column->more()) {
  }
  if (list) {
    listBox->layout()->replaceWidget(list, column);
    list->hide();
    list->deleteLater();
  } else {
    listBox->layout()->addWidget(column);
  }
  list = column;
  spare.clear();
}

CallRowWidget* KOLViewWidget::makeRow(const AssetKey& key, QWidget* parent) {
  CallRowWidget* row = spare.take(key);
  if (row)
    row->setParent(parent);
  else
    row = new CallRowWidget(page.m, page.s, look, parent);
  rows.insert(key, row);
  if (const auto at = index.constFind(key); at != index.cend())
    row->display(KOLView::callRow(page.s, page.s.calls.get()[*at], Clock::system().now(), userLocale()));
  return row;
}

qsizetype KOLViewWidget::rowsMade() const {
  return list ? list->built() : 0;
}

bool KOLViewWidget::moreRows() {
  return list && list->more();
}

QWidget* KOLViewWidget::callRow(const AssetKey& key) {
  const qsizetype at = listed.indexOf(key);
  if (at < 0 || !list) return nullptr;
  while (list->built() <= at && list->more()) {
  }
  return rows.value(key);
}
