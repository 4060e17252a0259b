/*
 * Shows the selected set and turns presses into calls on the model. The constructor builds the
 * fixed parts and the menu once; `render` then reads the selected set from the deck and replaces
 * the rows only when the set or the icon generation has changed. The set last drawn is kept in
 * `shown`, which serves both as the measure for that comparison and as the set that the menu's
 * actions edit or remove. Going back only clears the selection in the model.
 */
#include "panel/WorkspacePage.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

namespace workspace {

QList<Item> entries(const GroupSet& set) {
  QList<Item> out;
  // A path listed twice gives two entries, so the number of rows agrees with `countText`.
  for (const QString& path : set.paths) out << Item::application(path, false);
  return out;
}

QString countText(const GroupSet& set) {
  return QStringLiteral("· ") + QString::number(set.paths.size());
}

// After this `render` finds no set and returns, leaving the old rows in place until a set is
// selected again.
void back(Model& m) {
  m.selectedSet = std::nullopt;
}
void edit(Model& m, const GroupSet& set) {
  m.start(set);
}
void remove(Model& m, const GroupSet& set) {
  m.removeSet(set);
}

}  // namespace workspace

namespace {

// One entry of the set: icon and name; the whole row opens it.
class EntryRow final : public PanelButton {
public:
  // The row keeps its own copy of the item, as the list it is built from lives only as long as the
  // loop in `render`.
  EntryRow(const Item& item, QWidget* parent) : PanelButton(parent), item(item) {
    setAccessibleName(item.title);
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  Item item;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so that the ring, the icon and the name all fade while the row
    // is pressed.
    if (isDown()) p.setOpacity(0.7);
    QPainterPath ring;
    ring.addRoundedRect(ringBox(), 8, 8);
    paintFocusRing(p, ring);
    const QRectF iconBox(0, (height() - 24) / 2.0, 24, 24);
    paintAppIcon(p, visual(iconBox), item.icon(), item.title);
    const QFont font = uiFont(15, QFont::Medium);
    p.setFont(font);
    p.setPen(paper());
    // The name starts after the icon (24) and a gap of 8: a row 200 wide leaves it 168 points. The
    // bound of 0 guards rows narrower than 32.
    const double x = 24 + 8, w = std::max(0.0, width() - x);
    p.drawText(visual(QRectF(x, 0, w, height())), int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(item.title, Qt::ElideRight, w));
  }
};

}  // namespace

WorkspacePage::WorkspacePage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(8, 0, 8, 0);
  // 14 points between the parts, set one by one: Back's room for its focus ring comes out of it.
  constexpr int spacing = 14;
  stack->setSpacing(0);

  back = new PlainButton(this);
  back->symbol(QStringLiteral("chevron.left"), 11).label(::tr(QStringLiteral("Back")), uiFont(11)).tint(fade());
  back->spacing = 4;
  // The chevron's own margin keeps the ring off it at the leading side.
  back->pad = QMargins(0, 2, 5, 2);
  auto* backRow = new QHBoxLayout();
  backRow->addWidget(back);
  backRow->addStretch(1);
  stack->addLayout(backRow);
  // Back's padding of 2 above and 2 below counts towards the distance: 14 - 2 - 2 = 10 points are
  // added here. A change of `pad` thus leaves the sum at 14.
  stack->addSpacing(spacing - back->pad.top() - back->pad.bottom());

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(5);
  name = plainLabel(QString(), uiFont(15, QFont::Medium), paper(), this);
  count = plainLabel(QString(), uiFont(13), fade(), this);
  more = new PlainButton(this);
  more->symbol(QStringLiteral("ellipsis"), 16);
  more->setFixedWidth(22);
  more->setAccessibleName(::tr(QStringLiteral("More")));
  actions = new QMenu(this);
  titleRow->addWidget(name);
  titleRow->addWidget(count);
  titleRow->addStretch(1);
  titleRow->addWidget(more);
  stack->addLayout(titleRow);
  stack->addSpacing(spacing);

  // "Apps & Windows" on the darker strip above the rows.
  auto* strip = new CurveBox(stripFill(), this);
  strip->setFixedHeight(35);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(10, 0, 10, 0);
  stripRow->addWidget(plainLabel(::tr(QStringLiteral("Apps & Windows")), uiFont(12), fade(), strip));
  stripRow->addStretch(1);
  headerCount = plainLabel(QString(), uiFont(12), fade(), strip);
  stripRow->addWidget(headerCount);
  stack->addWidget(strip);
  stack->addSpacing(spacing);

  auto* rowsPage = new QWidget(this);
  list = scrollPage(rowsPage, 4);
  list->setContentsMargins(0, 0, 0, 0);
  // This stretch must stay the last item: it holds the rows at the top, and `render` inserts them
  // just before it.
  list->addStretch(1);
  stack->addWidget(rowsPage, 1);

  connect(back, &QAbstractButton::clicked, this, [this] { workspace::back(deck.m); });
  // The menu opens with its corner at the button's lower left. `popup` returns at once, so the
  // handler does not wait for a choice.
  connect(more, &QAbstractButton::clicked, this,
          [this] { actions->popup(more->mapToGlobal(QPoint(0, more->height()))); });
  // `shown` is read when the action is triggered, not when it is made, so the one menu serves
  // whichever set is drawn.
  actions->addAction(::tr(QStringLiteral("Edit")), this, [this] { workspace::edit(deck.m, shown); });
  actions->addAction(::tr(QStringLiteral("Remove workspace")), this, [this] { workspace::remove(deck.m, shown); });
}

void WorkspacePage::render() {
  const std::optional<GroupSet> set = deck::selectedSet(deck.m);
  if (!set) return;
  // `drawn` makes the first call go through even if the set equals the empty `shown`. The icon
  // generation counts too, since the same set needs new rows once other icons are there.
  if (drawn && *set == shown && shownIcons == deck.iconsGeneration) return;
  drawn = true;
  shown = *set;
  shownIcons = deck.iconsGeneration;
  name->setText(set->title);
  count->setText(workspace::countText(*set));
  headerCount->setText(QString::number(set->paths.size()));
  qDeleteAll(rows);
  rows.clear();
  for (const Item& entry : workspace::entries(*set)) {
    auto* row = new EntryRow(entry, list->parentWidget());
    Model& m = deck.m;
    // The entry is captured by value because the loop's list is gone by the time of a click; the
    // model is captured by reference and must outlive the row.
    connect(row, &QAbstractButton::clicked, this, [&m, entry] { m.select(entry); });
    // With the stretch alone the count is 1 and the first row goes to 0; the next finds 2 and goes
    // to 1. The rows so keep the set's order.
    list->insertWidget(list->count() - 1, row);
    rows << row;
  }
}
