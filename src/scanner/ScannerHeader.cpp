/*
 * Builds the scanner's header, search bar and report tabs, and keeps them in step with the model.
 * `buildHeader` creates the widgets and connects them; `updateHeader` then sets what is visible,
 * enabled and written, from values `ScannerPage` derives from the model. Input goes the other way:
 * clicks and typing change the model or call `ScannerPage`, and do not touch the widgets directly.
 * `buildHeader` has to run first, since `updateHeader` uses its widgets unchecked.
 */
#include "platform/Translation.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace ScannerWidgets;
using namespace ScannerViewParts;

namespace ScannerViewParts {

// A report tab: the symbol, the count or loading mark, and the title, on `blue` when chosen.
class TabButton final : public PanelButton {
public:
  TabButton(std::function<QPixmap(const QString&, double, const QColor&)> symbol, QWidget* parent)
      : PanelButton(parent), symbol(std::move(symbol)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  void show(const ScannerPage::Tab& t) {
    // An unchanged tab is neither renamed nor repainted, so `updateHeader` can call this on every
    // update.
    if (tab && *tab == t) return;
    tab = t;
    setAccessibleName(t.title + QStringLiteral(" · ") + t.count);
    update();
  }
  // The height of 64 is the sum of what `paintEvent` lays out: margins of 8, the 16 high count
  // line, a gap of 6 and 26 for the title. The title's offset of 22 there is the same 16 + 6.
  QSize sizeHint() const override { return QSize(60, 8 + 16 + 6 + 26 + 8); }
  QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
  void paintEvent(QPaintEvent*) override {
    if (!tab) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(shape, tab->selected ? blue() : tile());
    const QRectF inner = QRectF(rect()).adjusted(8, 8, -8, -8);
    const QFont top = uiFont(13, QFont::DemiBold);
    const QPixmap picture = symbol ? symbol(tab->symbol, 13, paper()) : QPixmap();
    if (!picture.isNull()) p.drawPixmap(QPointF(inner.left(), inner.top() + 1), picture);
    p.setPen(paper());
    // The desktop's sans-serif draws its digits at one width already.
    drawFitted(p, QRectF(inner.left() + 16, inner.top(), inner.width() - 16, 16), tab->count, top, 1,
               Qt::AlignRight | Qt::AlignVCenter);
    const QFont small = uiFont(11, QFont::Medium);
    // The title may take two lines, so it is fitted and elided against twice the inner width: a
    // tab 60 wide has 44 inside, and the title is measured against 88. Word wrap then breaks it.
    const QFont fitted = fittedFont(small, tab->title, inner.width() * 2, 0.7);
    p.setFont(fitted);
    const QRectF title(inner.left(), inner.top() + 22, inner.width(), 26);
    const QString two = QFontMetrics(fitted).elidedText(tab->title, Qt::ElideRight, int(inner.width() * 2));
    p.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, two);
    paintFocusRing(p, shape);
  }

private:
  std::function<QPixmap(const QString&, double, const QColor&)> symbol;
  std::optional<ScannerPage::Tab> tab;
};

}  // namespace ScannerViewParts

void ScannerView::buildHeader() {
  Parts& p = *parts;
  // The handlers that change the model hold it through this pointer, which turns null when the
  // model is destroyed, and a late click then does nothing.
  QPointer<ScannerModel> scanner(&s);
  p.header = new QWidget(this);
  QHBoxLayout* line = row(p.header, 10);
  p.title = new FitLabel(pixels(25, QFont::Bold), 0.72, paper(), p.header);
  line->addWidget(p.title, 1);
  p.done = flat(::tr(QStringLiteral("Done")), pixels(14), look.ember, p.header);
  connect(p.done, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->setup = false;
  });
  line->addWidget(p.done);
  p.dex = flat(QStringLiteral("DEX"), pixels(14), look.ember, p.header);
  connect(p.dex, &QPushButton::clicked, this, [this] { m.app.openPage(Page::dex); });
  line->addWidget(p.dex);
  p.settings = new PlainButton(p.header);
  p.settings->symbol(QStringLiteral("slider.horizontal.3"), 14);
  p.settings->circle = true;
  p.settings->setFixedSize(32, 32);
  p.settings->setAccessibleName(::tr(QStringLiteral("Scanner settings")));
  setPlainToolTip(p.settings, ::tr(QStringLiteral("Scanner settings")));
  connect(p.settings, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->setup = true;
  });
  line->addWidget(p.settings);

  p.search = new CurveBox(look.tile, this);
  p.search->setFixedHeight(46);
  QHBoxLayout* bar = row(p.search, 9);
  bar->setContentsMargins(13, 0, 13, 0);
  QLabel* glass = picture(p.search);
  glass->setPixmap(pixmap(QStringLiteral("magnifyingglass"), 14, look.fade));
  bar->addWidget(glass);
  p.field = plainField(::tr(QStringLiteral("X handle or link")), p.search);
  p.field->setFont(pixels(14));
  // `textEdited` fires for the user's typing only, not for text set by code, so writing the
  // model's input back into the field does not come round again.
  connect(p.field, &QLineEdit::textEdited, this, [scanner](const QString& typed) {
    if (scanner) scanner->input = typed;
  });
  connect(p.field, &QLineEdit::returnPressed, this, [this] { ScannerPage::submitEntry(m); });
  bar->addWidget(p.field, 1);
  p.clear = new PlainButton(p.search);
  p.clear->symbol(QStringLiteral("xmark.circle.fill"), 15).tint(look.fade);
  p.clear->setAccessibleName(::tr(QStringLiteral("Clear")));
  setPlainToolTip(p.clear, ::tr(QStringLiteral("Clear")));
  // Resets the whole profile, not just the typed text.
  connect(p.clear, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->resetProfile();
  });
  bar->addWidget(p.clear);
  p.submit = new PlainButton(p.search);
  p.submit->symbol(QStringLiteral("arrow.right.circle.fill"), 21);
  p.submit->setAccessibleName(::tr(QStringLiteral("Search")));
  setPlainToolTip(p.submit, ::tr(QStringLiteral("Search")));
  connect(p.submit, &QAbstractButton::clicked, this, [this] { ScannerPage::submitEntry(m); });
  bar->addWidget(p.submit);

  p.tabs = new QWidget(this);
  QHBoxLayout* strip = row(p.tabs, 5);
  for (const ScannerPage::Tab& t : ScannerPage::tabs(s)) {
    auto* tab =
        new TabButton([this](const QString& n, double size, const QColor& c) { return pixmap(n, size, c); }, p.tabs);
    // The report is copied when the button is made and stays with it, while `updateHeader` fills
    // the buttons by position. `ScannerPage::tabs` therefore has to keep its order, or a button
    // would show one report and open another.
    connect(tab, &QAbstractButton::clicked, this, [scanner, report = t.report] {
      if (scanner) ScannerPage::tapTab(*scanner, report);
    });
    tab->show(t);
    strip->addWidget(tab);
    p.tabButtons << tab;
  }
}

void ScannerView::updateHeader() {
  Parts& p = *parts;
  const ScannerPage::Header h = ScannerPage::header(s);
  if (p.title->line() != h.title) p.title->setLine(h.title);
  p.title->setAccessibleName(h.title);
  p.done->setVisible(h.settings);
  p.dex->setVisible(!h.settings);
  p.settings->setVisible(!h.settings);
  const ScannerPage::Frame f = ScannerPage::frame(s);
  p.search->setVisible(f.search);
  p.tabs->setVisible(f.tabs);
  sync(p.field, s.input.get());
  const ScannerPage::Search search = ScannerPage::search(s);
  p.clear->setVisible(search.clear);
  p.submit->setEnabled(search.submit);
  p.submit->tint(search.submit ? look.ember : submitIdle());
  p.submit->update();
  if (f.tabs) {
    const QList<ScannerPage::Tab> tabs = ScannerPage::tabs(s);
    // Bounded by both lists: a tab beyond the buttons made at the start is not shown, and a button
    // beyond the tabs keeps its last content.
    for (qsizetype i = 0; i < tabs.size() && i < p.tabButtons.size(); ++i) p.tabButtons[i]->show(tabs[i]);
  }
}
