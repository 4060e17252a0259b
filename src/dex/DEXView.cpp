/*
 * Turns the model's DEX state into the one piece of content the page shows. render() works out the
 * state and a text key, and has replace() swap the content only when what it was made for has
 * changed, so repeated redraws leave the child widgets alone. Redraws come from the panel's deck
 * and from a queued call after the look-up object announces a change. The page's buttons act on
 * the model or open a link and leave the swap to a later render().
 */
#include "dex/DEXView.h"

#include "dex/ChartFormats.h"
#include "dex/DEXActions.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXEntry.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/DEXResults.h"
#include "dex/SymbolMark.h"
#include "dex/TokenChart.h"
#include "dex/TokenPages.h"
#include "model/Model.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The offer's wide search button: the primary capsule with the chart symbol before its title.
class SearchButton final : public PanelButton {
public:
  SearchButton(const QString& title, QWidget* parent) : PanelButton(parent) {
    setText(title);
    setAccessibleName(title);
    setFont(uiFont(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // The 40 covers the symbol and its gap, 18 together, and 11 of space at either end.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 40, 34}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.68 : 1.0);
    p.fillPath(capsule(QRectF(rect())), primaryFill());
    // On the blue fill the ring is white.
    paintFocusRing(p, capsule(ringBox()), paper(), 2);
    const double textWidth = fontMetrics().horizontalAdvance(text());
    // Symbol, gap and title are centred as one group: at width 200 with a title of 80, x is (200 -
    // 80 - 18) / 2 = 51, the title runs from 69 to 149, and 51 is left on the right.
    const double x = (width() - textWidth - 18) / 2;
    Symbols::draw(p, QStringLiteral("chart.xyaxis.line"), QRectF(x, (height() - 12) / 2.0, 12, 12), 12, paper());
    p.setPen(paper());
    p.setFont(font());
    p.drawText(QRectF(x + 18, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

// A label on a card. The card's painter must end before QLabel paints the text, because a widget
// takes only one active painter at a time.
class AssetBox final : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    paintCard(p, QRectF(rect()));
    p.end();
    QLabel::paintEvent(e);
  }
};

PlainButton* textButton(const QString& title, const QColor& colour, QWidget* parent) {
  auto* b = new PlainButton(parent);
  b->label(title, uiFont(14)).tint(colour);
  b->setAccessibleName(title);
  return b;
}

}  // namespace

// The order of the tests is the precedence: a stage hides an offer, and an offer hides a chosen
// token. Clearing the upper one brings back whatever is still set beneath it.
DEXView::State DEXView::state(const Model& m) {
  if (m.dex->stage.get()) return State::results;
  if (m.proposedAsset.get()) return State::offer;
  if (m.dex->target.get()) return State::token;
  return State::entry;
}

DEXView::Offer DEXView::offer(const QString& asset) {
  // Only the length is tested. The 42 characters of "0x" and 40 digits split into "0x" with 20
  // digits and a second line with the other 20.
  if (asset.size() == 42) return {asset.left(22) + u'\n' + asset.right(20), 16};
  return {asset, 22};
}

std::optional<QString> DEXView::address(const Model& m) {
  const std::optional<QUrl> page = fomoAddress(m.dex->query.get());
  if (!page) return std::nullopt;
  return page->path().section(u'/', -1);
}

DEXView::DEXView(Model& model, std::function<void(const QUrl&)> open)
    : DEXView(model, std::move(open), DEXArtworkCache::shared()) {}

DEXView::DEXView(Model& model, std::function<void(const QUrl&)> open, DEXArtworkCache& c, QWidget* parent)
    : PageView(parent), m(model), openLink(std::move(open)), cache(c) {
  column = new QVBoxLayout(this);
  column->setContentsMargins(12, 0, 12, 0);
  column->setSpacing(14);
  entry = new DEXEntry(m, this);
  column->addWidget(entry, 1);
  // The deck redraws its page on the model's changes; the look-up announces its own, and the page
  // redraws itself once that change is made, while it is the page the deck shows.
  connect(m.dex.get(), &ObservableObject::objectWillChange, this, [this] {
    // Several changes in one turn of the event loop share one redraw: the first sets the flag and
    // starts the timer, and the rest find it set. The signal comes before the value changes, so
    // drawing at once would show the old state.
    if (std::exchange(renderQueued, true)) return;
    QTimer::singleShot(0, this, [this] {
      // Cleared before render(), so that a change made while drawing can queue another redraw.
      renderQueued = false;
      if (m.page.get() == Page::dex) render();
    });
  });
}

void DEXView::replace(QWidget* next, bool scrolls) {
  // The old content may be the sender of the click that brought this change.
  if (current) {
    // Deletion waits for the event loop, so the old content is hidden now to keep it from sharing
    // the column with the new one.
    current->hide();
    current->deleteLater();
  }
  current = next;
  if (!next) return;
  if (scrolls) {
    // A panel shorter than the content scrolls it; a taller one lets its spacers and plot grow.
    auto* holder = new QWidget(this);
    QVBoxLayout* inner = scrollPage(holder, 0);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(next, 1);
    current = holder;
  }
  column->addWidget(current, 1);
}

void DEXView::render() {
  const State s = state(m);
  QString key;
  switch (s) {
    case State::results: {
      const DEXStage& stage = *m.dex->stage.get();
      // Null when the current content is something else or already gone, which forces a rebuild
      // below.
      auto* shownResults = qobject_cast<DEXResults*>(current.data());
      // The results also read the query, the search page, the evidence and the FxTwitter switch.
      key = m.dex->query.get() + u'|' + m.dex->target.get().value_or(QUrl()).toString() + u'|' +
            (m.dex->evidence ? m.dex->evidence->author.screen_name : QString()) + u'|' + (m.app.freeX() ? u'1' : u'0');
      // The stage is compared by value and the other inputs through the key, so a redraw with
      // equal data keeps the existing results widget.
      if (drawnState != s || !shownResults || !(shownResults->stage() == stage) || key != drawnKey)
        replace(new DEXResults(m, stage, cache, openLink, this));
      break;
    }
    case State::offer:
      key = *m.proposedAsset.get();
      if (drawnState != s || key != drawnKey) replace(makeOffer(key), true);
      break;
    case State::token: {
      const std::optional<QString> a = address(m);
      key = a.value_or(QString()) + u'|' + m.dex->target.get()->toString();
      if (drawnState != s || key != drawnKey) {
        // makeToken() sets this again. Until then it must not point at the line of the page being
        // replaced, which lives on until its deferred deletion.
        errorLine = nullptr;
        replace(makeToken(a), true);
      }
      if (errorLine) {
        // The error is not part of the key: a new message changes this line in place and leaves
        // the chart standing.
        errorLine->setText(m.dex->error.get());
        errorLine->setVisible(!m.dex->error->isEmpty());
      }
      break;
    }
    case State::entry:
      if (drawnState != s) replace(nullptr);
      break;
  }
  // The entry card is built once and only hidden, so it outlives the other states, whose content
  // is rebuilt.
  entry->setVisible(s == State::entry);
  drawnState = s;
  drawnKey = key;
}

QWidget* DEXView::makeOffer(const QString& asset) {
  auto* page = new QWidget(this);
  auto* stack = new QVBoxLayout(page);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(14);
  stack->addStretch(1);
  stack->addWidget(new SymbolMark(QStringLiteral("chart.xyaxis.line"), 30, mint(), page));
  stack->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(24, QFont::Bold), paper(), page));
  const Offer o = offer(asset);
  auto* box = new AssetBox(page);
  box->setTextFormat(Qt::PlainText);
  box->setText(o.text);
  box->setWordWrap(true);
  // In a right-to-left locale Qt would mirror the left alignment; the fixed direction keeps the
  // asset at the left.
  box->setLayoutDirection(Qt::LeftToRight);
  box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(int(o.size));
  mono.setWeight(QFont::DemiBold);
  box->setFont(mono);
  // A label is a frame: its contents margins give way to the frame width when it is polished.
  box->setMargin(16);
  // Room for three lines and the margin of 16 above and below; a split address needs two lines
  // when neither half wraps.
  box->setMaximumHeight(QFontMetrics(mono).lineSpacing() * 3 + 32);
  stack->addWidget(box);
  stack->addWidget(plainLabel(::tr(QStringLiteral("GeckoTerminal · DEX Screener")), uiFont(13), fade(), page));
  auto* search = new SearchButton(::tr(QStringLiteral("Search")) + QStringLiteral(" · GeckoTerminal"), page);
  connect(search, &QAbstractButton::clicked, this, [this, asset] { lookup(m, asset, {}); });
  stack->addWidget(search);
  auto* back = textButton(::tr(QStringLiteral("New search")), ember(), page);
  // With the offer gone, state() falls to the chosen token if a target is still set, otherwise to
  // the entry card.
  connect(back, &QAbstractButton::clicked, this, [this] { m.proposedAsset = std::nullopt; });
  stack->addWidget(back, 0, Qt::AlignLeft);
  stack->addStretch(1);
  return page;
}

QWidget* DEXView::makeToken(const std::optional<QString>& a) {
  auto* page = new QWidget(this);
  auto* stack = new QVBoxLayout(page);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(14);
  auto* header = new QHBoxLayout;
  auto* back = textButton(::tr(QStringLiteral("New search")), paper(), page);
  connect(back, &QAbstractButton::clicked, this, [this] { resetDEX(m); });
  header->addWidget(back);
  header->addStretch(1);
  auto* screener = textButton(QStringLiteral("DEX Screener"), ember(), page);
  // A copy is enough for the button, since the target is part of the key and a new one rebuilds
  // the page.
  const std::optional<QUrl> target = m.dex->target.get();
  connect(screener, &QAbstractButton::clicked, this, [this, target] {
    if (target) openLink(*target);
  });
  header->addWidget(screener);
  stack->addLayout(header);
  // Starts empty; render() fills it and sets its visibility right after the page is in place.
  errorLine = plainLabel(QString(), uiFont(14), fade(), page);
  errorLine->setWordWrap(true);
  stack->addWidget(errorLine);
  if (a) {
    stack->addWidget(new TokenChart(*m.market, *a, cache, openLink, page), 1);
    // The result is dereferenced unchecked, so fomoAddress() must accept the address that
    // address() cut from one of its own pages.
    stack->addWidget(new DEXActions(m, *m.market, *fomoAddress(*a), openLink, page));
  } else {
    // Without a chart to fill the page, the stretch holds the header at the top.
    stack->addStretch(1);
  }
  return page;
}
