/*
 * Draws the token card in two steps: a pure function turns the market object's state into a plain
 * description, and refresh copies that description into widgets built once by the constructor.
 * Clicks never touch the display; they call the market object, whose change signal schedules a
 * refresh on the next turn of the event loop. Chart, quote and placeholder sit in the same column
 * with one of them visible at a time. The description drawn last is kept so that the pool link
 * opens the address belonging to what is on view.
 */
#include "dex/TokenChart.h"

#include "dex/CandlePlot.h"
#include "dex/ChartFormats.h"
#include "dex/DEXPairHeader.h"
#include "dex/Market.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/PanelButton.h"
#include "ui/SoftButton.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One interval of the picker: its title on a `chip` capsule while it is the one on view.
class IntervalButton final : public PanelButton {
public:
  // The ignored horizontal policy, with the equal stretch given in the picker, makes the buttons
  // share the row evenly whatever the length of their titles.
  IntervalButton(Interval i, QWidget* parent) : PanelButton(parent), interval(i) {
    setText(i.title());
    setFont(uiFont(12, QFont::DemiBold));
    setCheckable(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 8, 28}; }
  QSize minimumSizeHint() const override { return {16, 28}; }
  const Interval interval;

protected:
  // A tap only asks for the interval; the highlight moves when its candles are on view.
  void nextCheckState() override {}
  // Draws everything itself: the capsule under the focus ring, and the title last so that neither
  // covers it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    if (isChecked()) p.fillPath(capsule(QRectF(rect())), chip());
    paintFocusRing(p, capsule(ringBox()));
    p.setPen(isChecked() ? paper() : fade());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// A widget and not a layout spacer, because the gap beside the market cap has to be hidden and
// shown together with its cell.
QWidget* spacer(QWidget* parent, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, int minimum = 0) {
  auto* w = new QWidget(parent);
  w->setSizePolicy(horizontal, vertical);
  w->setMinimumSize(horizontal == QSizePolicy::Expanding ? 0 : 0, minimum);
  return w;
}

// A stat cell: the title over the amount.
QWidget* statCell(QWidget* parent, QLabel*& title, QLabel*& value) {
  // Both labels start empty and are handed back through the references; the caller keeps them,
  // since refresh fills titles as well as amounts.
  auto* cell = new QWidget(parent);
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  title = plainLabel(QString(), uiFont(11), fade(), cell);
  value = plainLabel(QString(), uiFont(14, QFont::DemiBold), paper(), cell);
  column->addWidget(title);
  column->addWidget(value);
  return cell;
}

// The gain colour is only a starting value: `tint` sets the right one whenever a change is shown.
QLabel* changeLabel(QWidget* parent) {
  QLabel* l = plainLabel(QString(), uiFont(12), gain(), parent);
  l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return l;
}

// Works on a copy of the palette, as Qt takes a colour change only through setPalette.
void tint(QLabel* label, const QColor& c) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, c);
  label->setPalette(p);
}

PlainButton* linkButton(const QString& text, double size, QWidget* parent) {
  auto* b = new PlainButton(parent);
  b->label(text, uiFont(size)).tint(ember());
  return b;
}

}  // namespace

// Reads the market object and changes nothing, so the same state gives the same card. Fields of
// contents that are not chosen keep their defaults.
TokenChart::Look TokenChart::look(const Market& m) {
  Look l;
  l.selected = m.interval.get();
  // Busy outranks waiting: with both set the spinner shows, not the clock. The button can be
  // pressed only in the arrow state.
  l.refresh = m.busy.get() ? Look::Refresh::progress : m.waiting.get() ? Look::Refresh::clock : Look::Refresh::arrow;
  l.refreshEnabled = !m.busy.get() && !m.waiting.get();
  l.issue = m.issue.get();
  const QList<Candle>& bars = m.bars.get();
  // Sets the text and its colour flag together so that they can't disagree. Exactly zero counts as
  // a gain.
  const auto changeText = [&l](double c) {
    l.change = QStringLiteral("24h ") + chart::change(c);
    l.changeLoss = c < 0;
  };
  // Candles need a venue beside them for the exchange, the stats and the link. With either one
  // absent the quote is tried next, and the placeholder is what remains.
  if (!bars.isEmpty() && m.venue.get()) {
    const Venue& venue = *m.venue.get();
    const std::optional<qint64> hover = m.hover.get();
    // The index may point outside the present list, so it is checked before use. With 60 candles,
    // 59 is the last valid index, and 60 falls back to the newest candle.
    const bool hovering = hover && *hover >= 0 && *hover < bars.size();
    const Candle& focus = hovering ? bars[*hover] : bars.last();
    l.content = Look::Content::chart;
    l.pair = m.pair.get();
    l.exchange = venue.exchange;
    l.price = u'$' + chart::price(focus.close, std::nullopt);
    // The 24-hour change belongs to the present and not to an earlier candle, so it is left out
    // while a hover is set. A change that is not finite is left out too.
    if (venue.change && std::isfinite(*venue.change) && !m.hover.get()) changeText(*venue.change);
    l.when = (m.hover.get() ? QString() : ::tr(QStringLiteral("Last candle · "))) + chart::stamp(focus.date);
    l.volume = ::tr(QStringLiteral("Vol ")) + chart::dollars(focus.volume);
    l.stats = {{::tr(QStringLiteral("Liquidity")), chart::dollars(venue.reserve)},
               {::tr(QStringLiteral("24h volume")), chart::dollars(venue.volume)}};
    // A cap that is absent, zero, negative or not finite adds no third entry. The size of `stats`
    // is what later decides whether the third cell is shown.
    if (venue.cap && std::isfinite(*venue.cap) && *venue.cap > 0)
      l.stats.append({QStringLiteral("MCap"), chart::dollars(venue.cap)});
    l.pool = venue.url();
  } else if (const std::optional<DEXQuote>& q = m.quote.get()) {
    l.content = Look::Content::quote;
    l.pair = q->pair;
    l.exchange = QStringLiteral("DEX Screener");
    l.price = u'$' + chart::price(q->usd, std::nullopt);
    // A quote has no candles to hover over, so its change is shown whenever there is one.
    if (q->change) changeText(*q->change);
    l.stats = {{::tr(QStringLiteral("Liquidity")), chart::dollars(q->reserve)},
               {::tr(QStringLiteral("24h volume")), chart::dollars(q->volume)}};
    if (q->cap) l.stats.append({QStringLiteral("MCap"), chart::dollars(q->cap)});
    // The user's own locale and zone, as the desktop writes a time.
    const QDateTime seen = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970(q->stamp) * 1000));
    l.lastSeen = ::tr(QStringLiteral("Last seen")) + QStringLiteral(" · ") +
                 QLocale().toString(seen.time(), QLocale::ShortFormat);
    // Progress and "Retry" exclude each other. While the market object is waiting and not busy
    // neither appears, and the clock on the refresh button is the only sign of it.
    l.quoteProgress = m.busy.get();
    l.quoteRetry = !m.waiting.get() && !m.busy.get();
  } else {
    // The same rule as for the quote: busy shows the loading row, idle shows "Retry", and waiting
    // alone shows neither.
    l.loadingRow = m.busy.get();
    l.retry = !m.busy.get() && !m.waiting.get();
  }
  return l;
}

// Builds all three contents up front and hides none of them; the refresh at the end picks the one
// to show. The market object and the artwork cache are taken by reference and not owned, and the
// market object must outlive the card.
TokenChart::TokenChart(Market& mk, QString address, DEXArtworkCache& cache, std::function<void(const QUrl&)> opener,
                       QWidget* parent)
    : QWidget(parent), market(mk), token(std::move(address)), open(std::move(opener)) {
  auto* card = new QVBoxLayout(this);
  card->setContentsMargins(0, 0, 0, 0);
  card->setSpacing(12);

  auto* picker = new QHBoxLayout;
  picker->setSpacing(5);
  for (Interval i : Interval::allCases()) {
    auto* b = new IntervalButton(i, this);
    // The interval is captured by value, as the loop variable is gone by the time of a click. The
    // button doesn't check itself; refresh does that from the market object's state.
    connect(b, &QAbstractButton::clicked, this, [this, i] { market.change(i); });
    picker->addWidget(b, 1);
    intervals << b;
  }
  // A slot of fixed size holds both the button and the spinner, so swapping them doesn't move the
  // picker. The order they are added in matters: refresh selects page 0 for the button and page 1
  // for the spinner.
  auto* refreshSlot = new QWidget(this);
  refreshSlot->setFixedSize(28, 28);
  auto* refreshStack = new QStackedLayout(refreshSlot);
  auto* refreshPlain = new PlainButton(refreshSlot);
  refreshPlain->setAccessibleName(::tr(QStringLiteral("Refresh")));
  refreshPlain->setToolTip(::tr(QStringLiteral("Refresh")));
  connect(refreshPlain, &QAbstractButton::clicked, this, [this] { market.load(); });
  refreshButton = refreshPlain;
  refreshSpinner = new Spinner(16, refreshSlot);
  auto* spinnerBox = new QWidget(refreshSlot);
  auto* spinnerCentre = new QHBoxLayout(spinnerBox);
  spinnerCentre->setContentsMargins(0, 0, 0, 0);
  spinnerCentre->addWidget(refreshSpinner, 0, Qt::AlignCenter);
  refreshStack->addWidget(refreshPlain);
  refreshStack->addWidget(spinnerBox);
  picker->addWidget(refreshSlot);
  card->addLayout(picker);

  issueLine = plainLabel(QString(), uiFont(12), orange(), this);
  issueLine->setWordWrap(true);
  card->addWidget(issueLine);

  // The chart.
  chartState = new QWidget(this);
  auto* chartColumn = new QVBoxLayout(chartState);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->setSpacing(12);
  auto* headerBlock = new QVBoxLayout;
  headerBlock->setSpacing(5);
  chartHeader = new DEXPairHeader(token, cache, chartState);
  headerBlock->addWidget(chartHeader);
  auto* priceRow = new QHBoxLayout;
  price = new FitLabel(uiFont(29, QFont::DemiBold), 0.7, paper(), chartState);
  change = changeLabel(chartState);
  priceRow->addWidget(price, 1);
  priceRow->addSpacing(4);
  priceRow->addWidget(change, 0, Qt::AlignVCenter);
  headerBlock->addLayout(priceRow);
  auto* detailRow = new QHBoxLayout;
  when = new FitLabel(uiFont(11), 0.78, fade(), chartState);
  volume = new FitLabel(uiFont(11), 0.78, fade(), chartState);
  volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  detailRow->addWidget(when, 3);
  detailRow->addWidget(volume, 2);
  headerBlock->addLayout(detailRow);
  chartColumn->addLayout(headerBlock);
  plot = new CandlePlot(market, chartState);
  plot->setMinimumHeight(112);
  chartColumn->addWidget(plot, 1);
  auto* statsRow = new QHBoxLayout;
  // Builds three cells, each followed by a gap that stretches. The third cell and its gap are
  // remembered because they are for the market cap, which may be absent; hiding the cell alone
  // would leave a double gap before the link.
  for (int i = 0; i < 3; ++i) {
    QLabel *title = nullptr, *value = nullptr;
    QWidget* cell = statCell(chartState, title, value);
    statTitles << title;
    statValues << value;
    statsRow->addWidget(cell);
    QWidget* gap = spacer(chartState, QSizePolicy::Expanding, QSizePolicy::Minimum);
    statsRow->addWidget(gap);
    if (i == 2) {
      capCell = cell;
      capSpacer = gap;
    }
  }
  auto* gecko = linkButton(QStringLiteral("GeckoTerminal"), 11, chartState);
  connect(gecko, &QAbstractButton::clicked, this, [this] {
    // Reads the pool from the last drawn description at the time of the click, so the link follows
    // the card without being connected again. Without a pool or an opener the click does nothing.
    if (drawn && drawn->pool && open) open(*drawn->pool);
  });
  statsRow->addWidget(gecko);
  chartColumn->addLayout(statsRow);
  // Each of the three contents gets stretch 1, and hidden widgets take no room, so the visible one
  // fills the card below the picker.
  card->addWidget(chartState, 1);

  // The quote.
  quoteState = new QWidget(this);
  auto* quoteColumn = new QVBoxLayout(quoteState);
  quoteColumn->setContentsMargins(0, 0, 0, 0);
  quoteColumn->setSpacing(12);
  // This spacer and its twin after the box take equal shares of the spare height, which keeps the
  // box centred.
  quoteColumn->addWidget(spacer(quoteState, QSizePolicy::Minimum, QSizePolicy::Expanding, 4), 1);
  auto* box = new CurveBox(tile(), quoteState);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(15, 15, 15, 15);
  boxColumn->setSpacing(12);
  quoteHeader = new DEXPairHeader(token, cache, box);
  boxColumn->addWidget(quoteHeader);
  auto* quotePriceRow = new QHBoxLayout;
  quotePrice = new FitLabel(uiFont(29, QFont::DemiBold), 0.72, paper(), box);
  quoteChange = changeLabel(box);
  quotePriceRow->addWidget(quotePrice, 1);
  quotePriceRow->addWidget(quoteChange, 0, Qt::AlignVCenter);
  boxColumn->addLayout(quotePriceRow);
  auto* quoteStats = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    // Here the gap comes before its cell, and the first cell has none, so the stats reach both
    // edges of the box. The third gap goes with the market cap cell.
    QWidget* gap = i > 0 ? spacer(box, QSizePolicy::Expanding, QSizePolicy::Minimum) : nullptr;
    if (gap) quoteStats->addWidget(gap);
    QLabel *title = nullptr, *value = nullptr;
    QWidget* cell = statCell(box, title, value);
    quoteTitles << title;
    quoteValues << value;
    quoteStats->addWidget(cell);
    if (i == 2) {
      quoteCapCell = cell;
      quoteCapSpacer = gap;
    }
  }
  boxColumn->addLayout(quoteStats);
  lastSeen = plainLabel(QString(), uiFont(12), fade(), box);
  boxColumn->addWidget(lastSeen);
  quoteProgress = new QProgressBar(box);
  // An empty range makes Qt draw a moving busy bar, as there is no measure of how far the load has
  // come.
  quoteProgress->setRange(0, 0);
  quoteProgress->setTextVisible(false);
  quoteProgress->setFixedHeight(4);
  quoteProgress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                              "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                                   .arg(css(paper(), 0.12), css(ember())));
  boxColumn->addWidget(quoteProgress);
  auto* quoteRetryButton = linkButton(::tr(QStringLiteral("Retry")), 14, box);
  quoteRetryButton->alignLeading = true;
  connect(quoteRetryButton, &QAbstractButton::clicked, this, [this] { market.load(); });
  quoteRetry = quoteRetryButton;
  boxColumn->addWidget(quoteRetryButton, 0, Qt::AlignLeft);
  quoteColumn->addWidget(box);
  quoteColumn->addWidget(spacer(quoteState, QSizePolicy::Minimum, QSizePolicy::Expanding, 4), 1);
  card->addWidget(quoteState, 1);

  // Loading, or the way back.
  placeholderState = new QWidget(this);
  auto* placeholderColumn = new QVBoxLayout(placeholderState);
  placeholderColumn->setContentsMargins(0, 0, 0, 0);
  placeholderColumn->addStretch(1);
  loadingRow = new QWidget(placeholderState);
  auto* loadingLayout = new QHBoxLayout(loadingRow);
  loadingLayout->setContentsMargins(0, 0, 0, 0);
  loadingLayout->addStretch(1);
  loadingLayout->addWidget(new Spinner(16, loadingRow));
  loadingLayout->addWidget(plainLabel(::tr(QStringLiteral("Loading candles…")), uiFont(14), fade(), loadingRow));
  loadingLayout->addStretch(1);
  placeholderColumn->addWidget(loadingRow);
  auto* retryButton = new SoftButton(::tr(QStringLiteral("Retry")), false, placeholderState);
  connect(retryButton, &QAbstractButton::clicked, this, [this] { market.load(); });
  retry = retryButton;
  placeholderColumn->addWidget(retryButton, 0, Qt::AlignHCenter);
  placeholderColumn->addStretch(1);
  card->addWidget(placeholderState, 1);

  // The zero timer puts the refresh off until the code that raised the signal has returned, so the
  // card reads the state that code leaves behind. Giving `this` as the context drops a pending
  // refresh if the card is destroyed first.
  connect(&market, &ObservableObject::objectWillChange, this,
          [this] { QTimer::singleShot(0, this, [this] { refresh(); }); });
  // Fills the card at once, as the market object may not change for some time.
  refresh();
}

// Can be called at any time and as often as wanted: it works everything out again and keeps
// nothing from the last call but `drawn`.
void TokenChart::refresh() {
  const Look l = look(market);
  for (QWidget* w : intervals) {
    // The cast holds because the constructor puts nothing but IntervalButtons in this list. Keep
    // it so if the picker gains other widgets.
    auto* b = static_cast<IntervalButton*>(w);
    b->setChecked(b->interval == l.selected);
    b->update();
  }
  auto* refreshPlain = static_cast<PlainButton*>(refreshButton);
  // The symbol is set even while the spinner covers the button, so it is already right when the
  // stack turns back.
  refreshPlain
      ->symbol(l.refresh == Look::Refresh::clock ? QStringLiteral("clock") : QStringLiteral("arrow.clockwise"), 14)
      .tint(l.refreshEnabled ? paper() : fade());
  refreshPlain->setEnabled(l.refreshEnabled);
  // The comparison serves as the page number: false is 0, the button, and true is 1, the spinner.
  static_cast<QStackedLayout*>(refreshButton->parentWidget()->layout())
      ->setCurrentIndex(l.refresh == Look::Refresh::progress);

  issueLine->setText(l.issue);
  issueLine->setVisible(!l.issue.isEmpty());

  chartState->setVisible(l.content == Look::Content::chart);
  quoteState->setVisible(l.content == Look::Content::quote);
  placeholderState->setVisible(l.content == Look::Content::placeholder);
  // With no change the label is only hidden. Its old text stays behind, which is harmless since
  // text and colour are set anew before it matters again.
  const auto showChange = [&l](QLabel* label) {
    label->setVisible(l.change.has_value());
    if (!l.change) return;
    label->setText(*l.change);
    tint(label, l.changeLoss ? loss() : gain());
  };
  // Stops at the shorter list. With two stats the third pair of labels keeps its old text, so the
  // callers hide that cell.
  const auto showStats = [&l](const QList<QLabel*>& titles, const QList<QLabel*>& values) {
    for (qsizetype i = 0; i < titles.size() && i < l.stats.size(); ++i) {
      titles[i]->setText(l.stats[i].title);
      values[i]->setText(l.stats[i].value);
    }
  };
  // Only the visible content is filled. The hidden ones may hold old texts, and are filled in the
  // same call that shows them.
  if (l.content == Look::Content::chart) {
    chartHeader->setTexts(l.pair, l.exchange);
    price->setLine(l.price);
    showChange(change);
    when->setLine(l.when);
    volume->setLine(l.volume);
    showStats(statTitles, statValues);
    // Cell and gap follow the count: three stats show them, two hide them.
    capCell->setVisible(l.stats.size() > 2);
    capSpacer->setVisible(l.stats.size() > 2);
  } else if (l.content == Look::Content::quote) {
    quoteHeader->setTexts(l.pair, l.exchange);
    quotePrice->setLine(l.price);
    showChange(quoteChange);
    showStats(quoteTitles, quoteValues);
    quoteCapCell->setVisible(l.stats.size() > 2);
    quoteCapSpacer->setVisible(l.stats.size() > 2);
    lastSeen->setText(l.lastSeen);
    quoteProgress->setVisible(l.quoteProgress);
    quoteRetry->setVisible(l.quoteRetry);
  } else {
    loadingRow->setVisible(l.loadingRow);
    retry->setVisible(l.retry);
  }
  // Kept last, once the widgets show this description; the pool link reads it.
  drawn = l;
}
