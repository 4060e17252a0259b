/*
 * Shows a `Panel` as widgets and sends clicks back to the scanner model. The constructor makes the
 * fixed lines once; `present` then writes each new panel into them, hiding those without a value.
 * The variable part sits in a `Slot`, which calls `block` again only when the `BlockKey` differs
 * from the last one, and `block` hands the larger contents to `results` and `postsView`. The KOL
 * view is kept outside that slot, so rebuilding the block leaves it alone.
 */
#include "scanner/SelectedPanelView.h"

#include "platform/Translation.h"
#include "scanner/AddressResultsView.h"
#include "scanner/KOLViewWidget.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPanels.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace SelectedPanel;

namespace {

// An unset value hides the label but leaves its old text in it. A plain QString, such as the
// title, converts to a set optional, so that line stays visible even when empty.
void setLine(QLabel* label, const std::optional<QString>& value) {
  label->setVisible(value.has_value());
  if (value && label->text() != *value) label->setText(*value);
}

// What the content block shows, with the public forms it places: it is made again when any of
// them changes.
struct BlockKey {
  // `present` fills this by position, so the order here and there must match. The four strings
  // share one type: swapping two of them would still compile.
  Content content;
  std::optional<Results> results;
  std::optional<PostsView> posts;
  std::optional<QString> text, hint, kolBatch, batchButton;
  bool batchEnabled;
  std::optional<ScannerPanels::PublicNames> names;
  std::optional<ScannerPanels::PublicDeleted> deleted;
  bool operator==(const BlockKey&) const = default;
};

}  // namespace

// Widgets stand in the order they are added here, not in the order they are filled. The lines
// start out empty, and their visibility is first decided in `present`.
SelectedPanelView::SelectedPanelView(ScannerView& p, const ScannerView::Look& l, QWidget* parent)
    : QWidget(parent), page(p), s(p.s), look(l) {
  QVBoxLayout* layout = column(this, 10);
  QHBoxLayout* heading = row();
  title = text(QString(), pixels(16, QFont::DemiBold), paper(), false, this);
  heading->addWidget(title);
  heading->addStretch(1);
  time = text(QString(), caption(), look.fade, false, this);
  heading->addWidget(time);
  check = flat(::tr(QStringLiteral("Check")), caption(), look.ember, this);
  // The kind is read at the moment of the click, so this one connection serves whichever report is
  // selected then.
  connect(check, &QPushButton::clicked, this, [this] { s.fetch(s.selected.get()); });
  heading->addWidget(check);
  layout->addLayout(heading);
  bar = indeterminate(this);
  layout->addWidget(bar);
  busy = text(QString(), caption(), look.fade, false, this);
  layout->addWidget(busy);
  visiblePending = text(QString(), pixels(13), look.fade, false, this);
  layout->addWidget(visiblePending);
  visibleCount = text(QString(), caption(), look.fade, false, this);
  layout->addWidget(visibleCount);
  postIDs = text(QString(), caption(), look.fade, false, this);
  layout->addWidget(postIDs);
  issue = text(QString(), pixels(13), orange(), true, this);
  layout->addWidget(issue);
  // An empty place held above the content, so that the KOL view, made later, still lands over the
  // block.
  kolBox = column(nullptr, 0);
  layout->addLayout(kolBox);
  content = new Slot(this);
  layout->addWidget(content);
  batch = flat(::tr(QStringLiteral("Check")), pixels(13), look.ember, this);
  connect(batch, &QPushButton::clicked, this, [this] { s.fetchBatch(); });
  layout->addWidget(batch);
}

// Has no enabled state to set: its label, `kolBatch`, exists only while the scanner is ready, and
// the block is rebuilt without the button when it goes.
QPushButton* SelectedPanelView::button(const QString& label, QWidget* parent) {
  QPushButton* b = flat(label, pixels(13), look.ember, parent);
  connect(b, &QPushButton::clicked, this, [this] { s.fetchBatch(); });
  return b;
}

void SelectedPanelView::present(const Panel& panel) {
  setLine(title, panel.title);
  setLine(time, panel.time);
  check->setVisible(panel.check.has_value());
  if (panel.check) check->setText(*panel.check);
  check->setEnabled(panel.checkEnabled);
  bar->setVisible(panel.busy.has_value());
  setLine(busy, panel.busy);
  setLine(visiblePending, panel.visiblePending);
  setLine(visibleCount, panel.visibleCount);
  setLine(postIDs, panel.postIDs);
  setLine(issue, panel.issue);

  // The KOL view stands first in every block that shows it.
  const bool showsKOL = panel.content == Content::kol || (panel.results && panel.results->kol) ||
                        (panel.posts && panel.posts->top == PostsView::Top::kol);
  // Made on first need and afterwards just shown or hidden, so the same widget comes back when the
  // reader returns to the token report.
  if (showsKOL && !kol) {
    kol = new KOLViewWidget(page, look, this);
    kolBox->addWidget(kol);
  }
  if (kol) kol->setVisible(showsKOL);

  const QString locale = userLocale();
  // The last two fields start unset and are filled only for the block that shows them; otherwise a
  // change in a public form would rebuild blocks it has no part in.
  BlockKey key{panel.content,  panel.results,     panel.posts,        panel.text,   panel.hint,
               panel.kolBatch, panel.batchButton, panel.batchEnabled, std::nullopt, std::nullopt};
  // The public forms are not part of `Panel`, so their contents have to join the key here, or a
  // change in them would leave the old form standing.
  if (panel.content == Content::publicNames) key.names = ScannerPanels::publicNamesContent(s, locale);
  if (panel.content == Content::publicDeleted) key.deleted = ScannerPanels::publicDeletedContent(s);
  // `Slot::fill` casts the key it holds to the type it is given without checking, so this slot
  // must be filled with `BlockKey` and no other type. The panel is captured by value, which lets
  // the builder own all it reads.
  content->fill(key, [this, panel] { return block(panel); });

  batch->setVisible(panel.batch.has_value());
  if (panel.batch) batch->setText(*panel.batch);
}

// Returns null when there is nothing to place. Otherwise it relies on `panel` having set the
// optionals that go with the content: `noData`, for example, reads both `text` and `hint` without
// testing them.
QWidget* SelectedPanelView::block(const Panel& panel) {
  if (panel.content == Content::none || panel.content == Content::waiting) return nullptr;
  auto [box, layout] = stack(nullptr, 10);
  switch (panel.content) {
    case Content::none:
    case Content::waiting:
      break;
    case Content::results:
      layout->addWidget(results(*panel.results, box));
      break;
    case Content::posts:
      layout->addWidget(postsView(*panel.posts, box));
      break;
    case Content::publicNames:
      layout->addWidget(page.publicNames());
      break;
    case Content::publicDeleted:
      layout->addWidget(page.publicDeleted());
      break;
    case Content::checking:
    case Content::noMatches:
      layout->addWidget(text(*panel.text, caption(), look.fade, true, box));
      break;
    case Content::noData: {
      QHBoxLayout* label = row(nullptr, 6);
      label->addWidget(symbol(QStringLiteral("doc.text.magnifyingglass"), 11, look.fade, box));
      label->addWidget(text(*panel.text, caption(), look.fade, false, box));
      label->addStretch(1);
      layout->addLayout(label);
      layout->addWidget(text(*panel.hint, caption(), look.fade, true, box));
      break;
    }
    case Content::kol:
      // The KOL view itself stands in `kolBox`, so without a batch title this box stays empty.
      if (panel.kolBatch) layout->addWidget(button(*panel.kolBatch, box));
      break;
    case Content::keyCard: {
      QHBoxLayout* line = row();
      line->addWidget(symbol(QStringLiteral("key.fill"), 13, look.ember, box));
      line->addWidget(text(*panel.text, pixels(13), paper(), false, box));
      line->addStretch(1);
      line->addWidget(symbol(QStringLiteral("chevron.down"), 11, paper(), box));
      // The margins go on the row before the button takes it over as its own layout.
      line->setContentsMargins(12, 12, 12, 12);
      auto* card = new RowButton(line, true, box);
      // The visible words are in a child label, so the button needs its name set for screen
      // readers.
      card->setAccessibleName(*panel.text);
      // Setting `setup` also makes `panel` stop choosing this card.
      connect(card, &QAbstractButton::clicked, this, [this] { s.setup = true; });
      layout->addWidget(card);
      break;
    }
    case Content::batch: {
      // `look.button` may be unset, in which case a plain push button serves. Neither way passes a
      // parent, so it is set afterwards.
      QAbstractButton* b = look.button ? look.button(*panel.batchButton, true) : new QPushButton(*panel.batchButton);
      b->setParent(box);
      b->setEnabled(panel.batchEnabled);
      connect(b, &QAbstractButton::clicked, this, [this] { s.fetchBatch(); });
      layout->addWidget(b);
      break;
    }
  }
  return box;
}

// Draws the fields that `SelectedPanel::results` set for this kind. The account case reads
// `profile` untested, since it is filled for that kind.
QWidget* SelectedPanelView::results(const Results& r, QWidget* parent) {
  auto [box, layout] = stack(parent, 8);
  const auto card = [this](const QString& address) { return page.addressCard(address); };
  switch (r.kind) {
    case XReport::names:
      if (r.empty) layout->addWidget(text(*r.empty, pixels(13), paper(), false, box));
      if (r.lastSeen) layout->addWidget(text(*r.lastSeen, caption(), look.fade, false, box));
      for (const NameRow& n : r.names) {
        QHBoxLayout* line = row();
        line->addWidget(text(n.title, pixels(13), paper(), false, box));
        line->addStretch(1);
        line->addWidget(text(n.date, pixels(13), look.fade, false, box));
        layout->addLayout(line);
      }
      break;
    case XReport::deleted: {
      if (r.deletedAddresses) {
        // The groups are passed as a getter because `Results` carries just a flag for them: going
        // from 2 addresses to 3 leaves the block's key unchanged as far as this flag goes.
        layout->addWidget(new AddressResultsView(
            s, [this] { return s.deletedHits.get(); }, true, card, box, page.addressCardFace()));
        layout->addWidget(divider(box));
      }
      if (r.empty) layout->addWidget(text(*r.empty, pixels(13), paper(), false, box));
      // Rows are made later, as they scroll into view, when `r` may be gone; the callback
      // therefore keeps its own copy of the list.
      const QList<DeletedCard> cards = r.deleted;
      layout->addWidget(new LazyColumn(
          cards.size(), 8,
          [this, cards](qsizetype i, QWidget* p) {
            auto* c = new CurveBox(look.tile, p);
            QVBoxLayout* inner = column(c, 5);
            inner->setContentsMargins(12, 12, 12, 12);
            inner->addWidget(text(cards[i].header, caption(), look.fade, false, c));
            inner->addWidget(body(cards[i].text, pixels(13), paper(), c));
            return c;
          },
          box));
      break;
    }
    case XReport::addresses:
      layout->addWidget(new AddressResultsView(
          s, [this] { return s.hits.get(); }, false, card, box, page.addressCardFace()));
      if (r.page) {
        QPushButton* next = flat(r.page->title, pixels(13), look.ember, box);
        next->setEnabled(r.page->enabled);
        // The page number is copied into the callback, so the click asks for the page named in the
        // title.
        connect(next, &QPushButton::clicked, this,
                [this, number = r.page->page] { s.fetch(XReport::addresses, number); });
        layout->addWidget(next);
      }
      break;
    case XReport::account:
      layout->addWidget(text(r.profile->name, pixels(13, QFont::Bold), paper(), true, box));
      if (r.profile->bio) layout->addWidget(body(*r.profile->bio, pixels(13), paper(), box));
      if (r.profile->followers) {
        QHBoxLayout* line = row(nullptr, 6);
        line->addWidget(symbol(QStringLiteral("person.2"), 13, paper(), box));
        line->addWidget(text(*r.profile->followers, pixels(13), paper(), false, box));
        line->addStretch(1);
        layout->addLayout(line);
      }
      layout->addWidget(text(r.profile->line, caption(), look.fade, true, box));
      break;
    case XReport::tokens:
      // The KOL view above is the whole of it.
      break;
  }
  return box;
}

// For `kol` the top adds nothing, as that view already stands above the block.
QWidget* SelectedPanelView::postsView(const PostsView& v, QWidget* parent) {
  auto [box, layout] = stack(parent, 10);
  switch (v.top) {
    case PostsView::Top::kol:
      break;
    case PostsView::Top::progress:
      layout->addWidget(indeterminate(box));
      break;
    case PostsView::Top::tickers:
      layout->addWidget(page.tickerButtons(v.tickers));
      break;
    case PostsView::Top::noMatches:
      layout->addWidget(text(::tr(QStringLiteral("No matches")), caption(), look.fade, false, box));
      break;
  }
  // No header means no posts, so the hits button and the list are skipped along with it.
  if (!v.header) return box;
  QHBoxLayout* head = row();
  head->addWidget(text(*v.header, pixels(13, QFont::DemiBold), paper(), false, box));
  head->addStretch(1);
  if (v.hitsButton) {
    QPushButton* hits = flat(*v.hitsButton, pixels(13), look.ember, box);
    // Only switches the selected report; no request is started here.
    connect(hits, &QPushButton::clicked, this, [this] { s.selected = XReport::addresses; });
    head->addWidget(hits);
  }
  layout->addLayout(head);
  // Copied for the same reason as the deleted cards: later batches outlive `v`. The dates take the
  // locale in force when each row is made.
  const QList<XResult::Post> posts = v.posts;
  layout->addWidget(new LazyColumn(
      posts.size(), 8,
      [posts](qsizetype i, QWidget* p) { return evidence(PostEvidence::of(posts[i], false, userLocale()), p); }, box));
  return box;
}

// Null unless the KOL view exists and is really on screen: Qt's `isVisible` is also false when a
// parent is hidden. Callers must allow for null.
QWidget* SelectedPanelView::callRow(const AssetKey& key) {
  return kol && kol->isVisible() ? kol->callRow(key) : nullptr;
}
