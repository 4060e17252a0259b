/*
 * Lays out the scanner's calls once, then keeps the same widgets up to date from a plain-value
 * view. A scanner change goes through scheduleRefresh, which gathers a burst of changes into one
 * refresh on the next loop turn. refresh computes the view, writes it into the labels, and then
 * either updates the rows already made or, when the listed keys differ, has relist build a new
 * lazy column. Both ways need `index` rebuilt first, because a row finds its call by position in
 * the scanner's list. `shown` keeps the last view, for comparison and for the next-page button.
 */
#include "scanner/KOLViewWidget.h"

#include "platform/Clock.h"
#include "platform/Translation.h"
#include "scanner/KOLViewParts.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using KOLParts::put;
using ScannerWidgets::caption;
using ScannerWidgets::pixels;
using ScannerWidgets::text;

using KOLParts::CallRowWidget;

// Widgets are added in display order, many with empty text; the refresh at the end fills them, so
// `shown` is set before any tap can arrive.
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
  // Reads `shown` at the time of the tap, so the page fetched is the one the last refresh offered.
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
  // With `this` as its context the timer is dropped if the widget goes first. A direct refresh in
  // between clears `scheduled`, and the pending timer then does nothing.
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

  // The buttons are remade only when the symbols change. The old box is hidden at once, because
  // deleteLater frees it only back in the event loop and a hidden widget takes no room in the
  // layout.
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

  // Has to come before relist and the loop below, which both look calls up here. The positions fit
  // only the list as it is now, so they are rebuilt on each refresh; for a repeated key the later
  // position wins.
  index.clear();
  const QList<Promotion>& calls = s.calls.get();
  for (qsizetype i = 0; i < calls.size(); ++i) index.insert(calls[i].key, i);
  if (!list || v.listed != listed) {
    relist(v.listed);
  } else {
    // One time for the whole pass, so that all rows are worked out against the same moment.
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
  // Moved last: the lines above still read `v`, and the ticker check needs the previous view in
  // `shown`.
  shown = std::move(v);
}

void KOLViewWidget::relist(const QList<AssetKey>& next) {
  // The list is remade with at least the rows it had, from the rows already made where the call
  // stays listed, so that the reader's place holds.
  const qsizetype before = list ? list->built() : 0;
  spare = std::move(rows);
  rows.clear();
  // Set before the column is made, since its callback reads listed[i] whenever it builds a row,
  // including long after this method has returned.
  listed = next;
  auto* column = new ScannerWidgets::LazyColumn(
      listed.size(), 9, [this](qsizetype i, QWidget* parent) { return makeRow(listed[i], parent); }, listBox);
  // With 30 rows made before and 12 calls listed now, this ends when all 12 are made.
  while (column->built() < before && column->more()) {
  }
  // The old column goes only after makeRow has moved the kept rows to the new one. A row still in
  // `spare` is forgotten here, and its call gets a new widget if its turn comes later.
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
  // take gives null for a call that had no row, and removes a reused one so that it can't be
  // handed out twice.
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
  // Rows are made from the top, so the call at position 12 needs 13 rows built.
  while (list->built() <= at && list->more()) {
  }
  return rows.value(key);
}
