/*
 * Builds the panel that checks pasted text, keeps it in step with the model, and makes the address
 * cards and ticker buttons shown as its results. Typed text goes from the field into the model's
 * localInput, analyzeInput works on it there, and updateLocal brings the outcome back to the
 * widgets. The two halves share the widget pointers in `parts`, so buildLocal has to run before
 * the first updateLocal.
 */
#include "scanner/AddressResultsView.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace ScannerViewParts;

QWidget* ScannerView::buildLocal() {
  Parts& p = *parts;
  // The handlers below hold this guarded pointer, which turns null when the model is destroyed, so
  // a late click or key press does nothing.
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 9);
  QHBoxLayout* input = row();
  p.localField = plainField(QStringLiteral("0x…  /  $AI"), box);
  p.localField->setFont(pixels(13, QFont::Medium));
  // A pasted thread may run far past a line edit's default 32767 units; the check reads what is
  // over 64000 bytes as unread instead of seeing a cut text.
  p.localField->setMaxLength(1 << 20);
  // textEdited fires for the user's edits but not for setText, so text put in the field by code is
  // not written back to the model through here.
  connect(p.localField, &QLineEdit::textEdited, this, [scanner](const QString& typed) {
    if (scanner) scanner->localInput = typed;
  });
  connect(p.localField, &QLineEdit::returnPressed, this, [scanner] {
    if (scanner) scanner->analyzeInput();
  });
  input->addWidget(p.localField, 1);
  p.localSearch = flat(::tr(QStringLiteral("Search")), pixels(13, QFont::Medium), look.ember, box);
  connect(p.localSearch, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->analyzeInput();
  });
  input->addWidget(p.localSearch);
  p.localNote = text(QStringLiteral("Local · EVM"), pixels(13, QFont::Medium), look.fade, false, box);
  input->addWidget(p.localNote);
  p.localClear = flat(::tr(QStringLiteral("Clear")), pixels(13, QFont::Medium), look.fade, box);
  connect(p.localClear, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->clearLocal();
  });
  input->addWidget(p.localClear);
  layout->addLayout(input);
  p.localResults = new Slot(box);
  layout->addWidget(p.localResults);
  p.local = box;
  return box;
}

void ScannerView::updateLocal() {
  Parts& p = *parts;
  const ScannerPage::LocalCheck c = ScannerPage::localCheck(s);
  sync(p.localField, s.localInput.get());
  p.localSearch->setEnabled(c.searchEnabled);
  p.localNote->setVisible(!c.analysed);
  p.localClear->setVisible(c.analysed);
  // This copy serves as the comparison key, with searchEnabled fixed to false: a change in that
  // flag alone leaves the key equal, and the button has already taken it above. The builder
  // captures the unaltered `c`.
  ScannerPage::LocalCheck shown = c;
  shown.searchEnabled = false;
  // The switch is part of the key beside the check, so the key differs when DorEREd is turned on
  // or off even if the check's own result stays the same.
  p.localResults->fill(std::pair(shown, s.topEnabled.get() && !s.showingSample.get()), [this, c]() -> QWidget* {
    if (!c.analysed) return nullptr;
    auto* box = new QWidget;
    QVBoxLayout* layout = column(box, 9);
    // `count` is read without a test, so localCheck must set it whenever `analysed` is true;
    // `empty`, `check` and a row's price may each be absent.
    layout->addWidget(text(*c.count, caption(), look.fade, false, box));
    if (!c.tags.isEmpty()) layout->addWidget(tickerButtons(c.tags));
    if (c.empty) layout->addWidget(text(*c.empty, pixels(13), paper(), false, box));
    if (c.check) {
      QPushButton* check = flat(*c.check, pixels(13), look.ember, box);
      check->setEnabled(c.checkEnabled);
      connect(check, &QPushButton::clicked, this, [this] { s.checkLocal(); });
      layout->addWidget(check);
    }
    for (const ScannerPage::AddressRow& r : c.addresses) {
      if (r.price) layout->addWidget(text(*r.price, caption(), paper(), false, box));
      layout->addWidget(addressCard(r.address));
    }
    return box;
  });
  // Nothing analysed: no results, and no spacing under the input row either.
  p.localResults->setVisible(!p.localResults->empty());
}

namespace {

const QString& dexLink() {
  static const QString title = QStringLiteral("Robinhood · DEX →");
  return title;
}

}  // namespace

// The callback captures this view, so a face must not be used after the view is gone.
AddressCardFace ScannerView::addressCardFace() {
  return {look.tile, dexLink(), &ScannerPage::addressOpens,
          [this](const QString& address) { ScannerPage::openToken(m, address); }};
}

QWidget* ScannerView::addressCard(const QString& address) {
  auto* box = new CurveBox(look.tile);
  QVBoxLayout* layout = column(box, 7);
  layout->setContentsMargins(11, 11, 11, 11);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(12);
  auto* line = new FitLabel(mono, 0.72, paper(), box);
  line->setLine(address);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Fixed left to right so that an interface in a right-to-left language does not change how the
  // address is laid out.
  line->setLayoutDirection(Qt::LeftToRight);
  line->setAccessibleName(address);
  layout->addWidget(line);
  if (ScannerPage::addressOpens(address)) {
    QPushButton* open = flat(dexLink(), caption(), mint(), box);
    connect(open, &QPushButton::clicked, this, [this, address] { ScannerPage::openToken(m, address); });
    layout->addWidget(open);
  }
  return box;
}

// Makes one cell per grid item, in the grid's order: a DEX button, then a KOL button where the
// item has help text for it.
QWidget* ScannerView::tickerButtons(const QStringList& tickers) {
  const ScannerPage::TickerGrid grid = ScannerPage::tickerButtons(s, tickers);
  auto* box = new ColumnGrid(grid.minimumWidth, 6);
  QPointer<ScannerModel> scanner(&s);
  for (const ScannerPage::TickerButton& t : grid.items) {
    auto* cell = new QWidget(box);
    QHBoxLayout* line = row(cell, 5);
    auto* dex = new PlainButton(cell);
    dex->label(t.ticker + QStringLiteral("  DEX"), pixels(11, QFont::Bold)).tint(mint());
    dex->pad = QMargins(8, 8, 8, 8);
    dex->alignLeading = true;
    dex->setAccessibleName(t.ticker + QStringLiteral(" · DEX"));
    setPlainToolTip(dex, QStringLiteral("Robinhood Chain · GeckoTerminal · DEX Screener"));
    dex->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The ticker is copied into the handler because `t` refers into `grid`, which ends with this
    // call while the button lives on.
    connect(dex, &QAbstractButton::clicked, this, [this, ticker = t.ticker] { ScannerPage::openToken(m, ticker); });
    auto* dexFill = new CurveBox(withAlpha(mint(), 0.11), cell);
    column(dexFill, 0)->addWidget(dex);
    // Stretch 1 gives the DEX half the spare width of the cell; the KOL half is added without
    // stretch.
    line->addWidget(dexFill, 1);
    // The help text is also the switch: an item without it gets no KOL button, so its DEX button
    // fills the row.
    if (t.kolHelp) {
      auto* kol = new PlainButton(cell);
      kol->label(QStringLiteral("KOL"), pixels(11, QFont::Bold)).tint(look.ember);
      kol->pad = QMargins(8, 8, 8, 8);
      kol->setAccessibleName(QStringLiteral("KOL · ") + t.ticker);
      setPlainToolTip(kol, *t.kolHelp);
      connect(kol, &QAbstractButton::clicked, this, [scanner, ticker = t.ticker] {
        if (scanner) scanner->lookupMentions(ticker);
      });
      auto* kolFill = new CurveBox(withAlpha(look.ember, 0.12), cell);
      column(kolFill, 0)->addWidget(kol);
      line->addWidget(kolFill);
    }
    box->add(cell);
  }
  return box;
}
