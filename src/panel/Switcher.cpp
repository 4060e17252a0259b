/*
 * Draws the result list by assigning a small pool of row widgets to whichever entries are in view.
 * render() takes a snapshot of results, counts and row tops from the model, then sets visibility,
 * canvas size and scroll position, and ends in placeRows(). Scrolling and viewport resizes call
 * placeRows() alone, which works from that snapshot, so items and tops must stay the same length.
 * The free functions hold the decisions, such as what a click does, apart from any widget. Clicks
 * change the model through deck.animate() or select().
 */
#include "panel/Switcher.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/SwitchRow.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace switcher {

QString emptyText(const QString& query, const QString& section) {
  // A running search takes precedence over the section, so an unsuccessful search in Pinned says
  // there are no matches rather than explaining how to pin.
  const QString text = !query.isEmpty()       ? QStringLiteral("No matches")
                       : section == u"Pinned" ? QStringLiteral("Swipe an app to the right to pin it.")
                                              : QStringLiteral("No recent apps yet.");
  const QString shown = ::tr(text);
  return shown;
}

std::optional<Item> expandedApp(const Model& m) {
  const std::optional<QString>& path = m.expanded.get();
  if (!path) return std::nullopt;
  for (const Item& app : m.apps.get())
    if (app.path == *path) return app;
  // An expanded path that is no longer among the apps gives no app; render() then hides the
  // header, while the strip still follows m.expanded.
  return std::nullopt;
}

QList<Item> stripApps(const Model& m) {
  QList<Item> out;
  for (const Item& app : m.apps.get())
    if (app.path != m.expanded.get()) out << app;
  return out;
}

QHash<QString, qint64> windowCounts(const QList<Item>& extra) {
  QHash<QString, qint64> out;
  // A missing key starts at 0, so three entries sharing one path give 3. Apps without entries are
  // absent, and placeRows() reads them as 0.
  for (const Item& item : extra) ++out[item.path];
  return out;
}

bool chooseExpands(const Model& m, const Item& item) {
  // During a search even an app with windows is opened directly, since expanding is offered only
  // for an empty query.
  if (!item.app() || !m.query->isEmpty()) return false;
  return std::any_of(m.extra->begin(), m.extra->end(), [&](const Item& e) { return e.path == item.path; });
}

// Row buttons and strip buttons both come through here, so the two act alike. Only the expansion
// is animated; selecting goes straight to the model.
void choose(Model& m, const Item& item, const std::function<void(const std::function<void()>&)>& animate) {
  if (chooseExpands(m, item)) {
    const QString path = item.path;
    animate([&m, path] {
      m.expanded = path;
      m.usingKeys = false;
    });
    return;
  }
  m.select(item);
}

QString listIdentity(const Model& m) {
  // The prefixes keep a path and a section name with the same text from counting as the same list.
  if (const std::optional<QString>& e = m.expanded.get()) return QStringLiteral("expanded:") + *e;
  return QStringLiteral("section:") + m.section.get();
}

}  // namespace switcher

namespace {

// The expanded app's header: icon, name, the number of rows and a chevron; a click collapses.
class ExpandedHeader final : public PanelButton {
public:
  explicit ExpandedHeader(QWidget* parent) : PanelButton(parent) {
    setFixedHeight(36);
    // Until an app unfolds and names it, hidden but in the accessibility tree.
    setAccessibleName(::tr(QStringLiteral("Back")));
  }
  Item app;
  qint64 count = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    const QRect all = rect().adjusted(0, 0, -6, 0);
    const QRectF icon(0, (height() - 24) / 2.0, 24, 24);
    paintAppIcon(p, visual(icon), app.icon(), app.title);
    const double chevron = 11;
    const QFont countFont = uiFont(14, QFont::Bold);
    const QString number = QString::number(count);
    const double numberWidth = QFontMetricsF(countFont).horizontalAdvance(number);
    // QRect::right() is one less than the true edge, hence the 1. At width 300 the inset rectangle
    // ends at 294, so the chevron starts at 283.
    const double chevronX = all.right() + 1 - chevron;
    Symbols::draw(p, QStringLiteral("chevron.down"),
                  visual(QRectF(chevronX, (height() - chevron) / 2, chevron, chevron)), chevron, paper());
    // Laid out from the trailing edge inwards: the number sits 8 before the chevron, and the title
    // gets whatever is left and is elided to it. A longer count therefore shortens the title,
    // never the number.
    const double numberX = chevronX - 8 - numberWidth;
    p.setPen(paper());
    p.setFont(countFont);
    p.drawText(visual(QRectF(numberX, 0, numberWidth + 1, height())), Qt::AlignCenter, number);
    const QFont titleFont = uiFont(15, QFont::Medium);
    p.setFont(titleFont);
    const double titleX = 24 + 8;
    const double titleWidth = std::max(0.0, numberX - 8 - titleX);
    p.drawText(visual(QRectF(titleX, 0, titleWidth, height())),
               int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               QFontMetricsF(titleFont).elidedText(app.title, Qt::ElideRight, titleWidth));
  }
};

// The strip's buttons take their picture as an icon.
QIcon appIcon(const Item& app, int size) {
  const QIcon own = app.icon();
  if (!own.isNull()) return own;
  // Drawn at twice the logical size for sharp high-density output: size 24 gives 48 by 48 pixels,
  // while the device pixel ratio lets the painter keep using 24.
  QPixmap picture(size * 2, size * 2);
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  paintAppIcon(p, QRectF(0, 0, size, size), QIcon(), app.title);
  return QIcon(picture);
}

QScrollArea* bareScroller(QWidget* parent, Qt::Orientation orientation) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  // The bars are hidden, yet their values still hold the scroll position that placeRows() and
  // scrollToRow() use.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only the strip lets the scroll area size its content. The list's canvas is sized by hand,
  // because its rows are not in a layout and most entries may have no widget to measure.
  area->setWidgetResizable(orientation == Qt::Horizontal);
  area->viewport()->setAutoFillBackground(false);
  area->setAutoFillBackground(false);
  area->setFocusPolicy(Qt::NoFocus);
  return area;
}

}  // namespace

Switcher::Switcher(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  auto* expandedHeader = new ExpandedHeader(this);
  header = expandedHeader;
  // The margins belong to this holder, so render() hides the holder rather than the header;
  // otherwise the page would keep the header's surroundings. The strip is handled the same way.
  auto* headerHolder = new QWidget(this);
  auto* headerLayout = new QHBoxLayout(headerHolder);
  headerLayout->setContentsMargins(8, 0, 8, 0);
  headerLayout->addWidget(header);
  stack->addWidget(headerHolder);

  empty = plainLabel(QString(), uiFont(13), fade(), this);
  empty->setAlignment(Qt::AlignCenter);
  empty->setWordWrap(true);
  // This label and the list both stretch, but render() shows just one of them, so either fills the
  // middle of the page.
  stack->addWidget(empty, 1);

  rows = bareScroller(this, Qt::Vertical);
  canvas = new QWidget();
  canvas->setAutoFillBackground(false);
  rows->setWidget(canvas);
  stack->addWidget(rows, 1);

  auto* stripHolder = new QWidget(this);
  auto* stripOuter = new QVBoxLayout(stripHolder);
  stripOuter->setContentsMargins(8, 8, 8, 0);
  strip = bareScroller(stripHolder, Qt::Horizontal);
  strip->setFixedHeight(32);
  stripContent = new QWidget();
  stripContent->setAutoFillBackground(false);
  stripLayout = new QHBoxLayout(stripContent);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->setSpacing(8);
  // The stretch stays last and pushes the buttons to the leading side; renderStrip() inserts
  // before it.
  stripLayout->addStretch(1);
  strip->setWidget(stripContent);
  stripOuter->addWidget(strip);
  stack->addWidget(stripHolder);

  connect(header, &QAbstractButton::clicked, this, [this] {
    Model& m = deck.m;
    deck.animate([&m] { m.expanded = std::nullopt; });
  });
  connect(rows->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
  // Installed last, since the filter uses rows and canvas, and both must be set by then.
  rows->viewport()->installEventFilter(this);
}

bool Switcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rows->viewport() && event->type() == QEvent::Resize) {
    // Only the width follows the viewport; the height is the list's full length, which render()
    // sets.
    canvas->resize(rows->viewport()->width(), canvas->height());
    placeRows();
  }
  return PageView::eventFilter(watched, event);
}

void Switcher::render() {
  Model& m = deck.m;
  items = m.results();
  counts = switcher::windowCounts(m.extra.get());
  // Before anything is shown: showing the list lays it out, which places the rows.
  tops.resize(items.size());
  int y = 0;
  for (qsizetype i = 0; i < items.size(); ++i) {
    tops[i] = y;
    // An app followed by two tabs gets tops 0, 40 and 81, and y ends at 122. The spacing after the
    // last row is taken off again below, giving a total of 118.
    y += (items[i].app() ? 36 : 37) + switcher::rowSpacing;
  }

  const std::optional<Item> app = switcher::expandedApp(m);
  header->parentWidget()->setVisible(app.has_value());
  if (app) {
    auto* h = static_cast<ExpandedHeader*>(header);
    // The count is the number of rows listed now, so it is compared as well: it can change while
    // the app stays the same.
    if (!(h->app == *app) || h->count != items.size()) {
      h->app = *app;
      h->count = items.size();
      h->setAccessibleName(app->title);
      h->update();
    }
  }
  empty->setVisible(items.isEmpty());
  if (items.isEmpty()) empty->setText(switcher::emptyText(m.query.get(), m.section.get()));
  rows->setVisible(!items.isEmpty());
  strip->parentWidget()->setVisible(m.expanded->has_value());
  if (m.expanded->has_value()) renderStrip();

  const int total = items.isEmpty() ? 0 : y - switcher::rowSpacing;
  const QSize size(rows->viewport()->width(), total);
  // Done before any scrolling, because the bar's range depends on the canvas height and would
  // clamp a position meant for a longer list.
  if (canvas->size() != size) canvas->resize(size);

  // A new list, a new search or a new filter starts at the top; the cursor scrolls just enough.
  const QString identity = switcher::listIdentity(m);
  // The first rendering counts as a restart, as nothing has been shown yet. On a restart the new
  // cursor is remembered but not scrolled to, so the list stays at the top.
  const bool restart = identity != shownIdentity || m.query.get() != shownQuery;
  shownIdentity = identity;
  shownQuery = m.query.get();
  if (restart) rows->verticalScrollBar()->setValue(0);
  if (m.cursor.get() != shownCursor) {
    shownCursor = m.cursor.get();
    if (!restart) scrollToRow(m.cursor.get());
  }
  // Needed even when the scroll position is unchanged: the bar then sends no signal, but the items
  // and their looks may have changed.
  placeRows();
}

void Switcher::scrollToRow(qint64 index) {
  if (index < 0 || index >= tops.size()) return;
  QScrollBar* bar = rows->verticalScrollBar();
  const int top = tops[index];
  const int bottom = top + (items[index].app() ? 36 : 37);
  const int view = rows->viewport()->height();
  // Scrolls by the least amount, and not at all if the row is fully in view. With a view 200 high
  // at position 0, a row from 240 to 276 moves the bar to 76.
  if (top < bar->value())
    bar->setValue(top);
  else if (bottom > bar->value() + view)
    bar->setValue(bottom - view);
}

void Switcher::placeRows() {
  const int from = rows->verticalScrollBar()->value();
  const int to = from + rows->viewport()->height();
  // The first row that reaches into view; the rest follow until one starts below it.
  const auto first = std::upper_bound(tops.begin(), tops.end(), from) - tops.begin();
  // The search finds the first row starting after the upper edge, so the one before it may reach
  // into view. With tops 0, 40 and 80 and an edge at 50 it finds 2, and placement starts at 1. An
  // empty list gives -1, raised to 0.
  qsizetype start = std::max<qsizetype>(0, first - 1);
  qsizetype used = 0;
  const Model& m = deck.m;
  for (qsizetype i = start; i < items.size() && tops[i] < to; ++i) {
    // The pool grows to the largest number of rows needed at once and does not shrink. Slots are
    // filled from the first visible row, so scrolling hands a widget a different item.
    if (used == pool.size()) pool << new SwitchRow(deck, canvas);
    SwitchRow* row = pool[used++];
    const Item& item = items[i];
    const switchrow::Look look = switchrow::look(m, item, i, counts.value(item.path));
    row->show(item, i, look, deck.iconsGeneration);
    const QRect place(0, tops[i], canvas->width(), look.height);
    if (row->geometry() != place) row->setGeometry(place);
    // SwitchRow::show() hides QWidget's function of the same name, so visibility is set through
    // setVisible().
    if (row->isHidden()) row->setVisible(true);
  }
  for (qsizetype i = used; i < pool.size(); ++i)
    if (!pool[i]->isHidden()) pool[i]->hide();
}

void Switcher::renderStrip() {
  const QList<Item> apps = switcher::stripApps(deck.m);
  // Buttons are rebuilt only when the apps or the icon generation change; other renderings leave
  // them alone.
  if (apps == drawnStrip && stripIcons == deck.iconsGeneration) return;
  drawnStrip = apps;
  stripIcons = deck.iconsGeneration;
  qDeleteAll(stripButtons);
  stripButtons.clear();
  for (const Item& app : apps) {
    auto* button = new PlainButton(stripContent);
    button->setFixedSize(24, 32);
    setPlainToolTip(button, app.title);
    button->setAccessibleName(app.title);
    button->setIcon(appIcon(app, 24));
    button->leadingSize = 24;
    connect(button, &QAbstractButton::clicked, this, [this, app] {
      switcher::choose(deck.m, app, [this](const std::function<void()>& c) { deck.animate(c); });
    });
    stripLayout->insertWidget(stripLayout->count() - 1, button);
    stripButtons << button;
  }
}

QList<SwitchRow*> Switcher::visibleRows() const {
  QList<SwitchRow*> out;
  for (SwitchRow* row : pool)
    if (!row->isHidden()) out << row;
  std::sort(out.begin(), out.end(), [](SwitchRow* a, SwitchRow* b) { return a->index() < b->index(); });
  return out;
}

SwitchRow* Switcher::rowAt(qint64 index) const {
  // A hidden row keeps the index it last had, so the hidden check must go with the comparison. An
  // entry that is out of view gives null.
  for (SwitchRow* row : pool)
    if (!row->isHidden() && row->index() == index) return row;
  return nullptr;
}

int Switcher::rowTop(qint64 index) const {
  // Measured in canvas coordinates, regardless of scrolling, and available for rows without a
  // widget; -1 means there is no such row.
  return index >= 0 && index < tops.size() ? tops[index] : -1;
}
