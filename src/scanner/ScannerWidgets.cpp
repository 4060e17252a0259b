#include "scanner/ScannerWidgets.h"

#include "platform/Observable.h"
#include "platform/Translation.h"
#include "scanner/PostEvidence.h"
#include "scanner/ScannerPage.h"
#include "ui/Controls.h"
#include "ui/FocusMark.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// A wrapping label that asks for the height of its lines at its width: the page scrolls instead of
// squeezing the lines over one another once it is taller than the panel.
class WrappedLabel final : public QLabel {
public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override {
    const QSize base = QLabel::minimumSizeHint();
    return width() > 0 ? QSize(base.width(), std::max(base.height(), heightForWidth(width()))) : base;
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
  }
};

// Read-only text whose height follows its width; a label cannot wrap inside a word.
class BodyText final : public QTextEdit {
public:
  explicit BodyText(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
      measured.clear();
      updateGeometry();
    });
  }
  bool hasHeightForWidth() const override { return true; }
  // Layouts ask again and again for the same width: a list of many posts laid out the text anew
  // each time.
  int heightForWidth(int width) const override {
    if (const auto it = measured.constFind(width); it != measured.constEnd()) return *it;
    QTextDocument* d = document()->clone();
    d->setTextWidth(width);
    const int h = int(std::ceil(d->size().height()));
    delete d;
    if (measured.size() > 16) measured.clear();
    measured.insert(width, h);
    return h;
  }
  QSize sizeHint() const override {
    const int w = width() > 0 ? width() : 200;
    return QSize(w, heightForWidth(w));
  }
  QSize minimumSizeHint() const override { return QSize(0, width() > 0 ? heightForWidth(width()) : 0); }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QTextEdit::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
  }
  // The page scrolls, not the text.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) measured.clear();
    QTextEdit::changeEvent(event);
  }

private:
  mutable QHash<int, int> measured;  // height by width
};

}  // namespace

namespace ScannerWidgets {

QWidget* body(const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
  auto* edit = new BodyText(parent);
  edit->setFont(font);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::Base, Qt::transparent);
  edit->setPalette(palette);
  edit->setPlainText(value);
  edit->setAccessibleName(value.left(200));
  return edit;
}

QFont pixels(double size, QFont::Weight weight) {
  return uiFont(size, weight);
}

QFont caption() {
  return pixels(11);
}

QLabel* text(const QString& value, const QFont& font, const QColor& color, bool wrap, QWidget* parent) {
  QLabel* label = wrap ? new WrappedLabel(value, parent) : new QLabel(value, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  // Inside a button a label would take the button's text role and colour.
  label->setForegroundRole(QPalette::WindowText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // A word longer than the row (an address, a link) must not widen the page: it is cut instead.
  if (wrap) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QWidget* evidence(const PostEvidence& e, QWidget* parent) {
  auto* card = new CurveBox(tile(), parent);
  QVBoxLayout* layout = column(card, 4);
  layout->setContentsMargins(10, 10, 10, 10);
  QHBoxLayout* line = row();
  const QFont small = caption();
  if (e.deleted) line->addWidget(symbol(QStringLiteral("trash"), 11, orange(), card));
  if (e.repost) line->addWidget(text(::tr(QStringLiteral("↻ RT")), small, fade(), false, card));
  if (e.adTag) line->addWidget(text(::tr(QStringLiteral("#ad")), small, orange(), false, card));
  line->addWidget(text(e.date, small, fade(), false, card));
  // A long ID is cut at the card's edge, not wrapped.
  auto* number = new ClampedText(1, card);
  number->setFont(small);
  QPalette palette = number->palette();
  palette.setColor(QPalette::WindowText, fade());
  number->setPalette(palette);
  number->setText(e.number);
  number->setAccessibleName(e.number);
  QSizePolicy policy = number->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  number->setSizePolicy(policy);
  line->addWidget(number, 1);
  layout->addLayout(line);
  layout->addWidget(body(e.text, pixels(13), paper(), card));
  return card;
}

QLabel* picture(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* symbol(const QString& name, double size, const QColor& tint, QWidget* parent) {
  QLabel* label = picture(parent);
  label->setPixmap(Symbols::pixmap(name, size, tint, parent->devicePixelRatioF()));
  label->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
  return label;
}

// An outside title never becomes a mnemonic.
QPushButton* flat(const QString& title, const QFont& font, const QColor& color, QWidget* parent) {
  auto* button = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), parent);
  button->setFlat(true);
  button->setFont(font);
  button->setCursor(Qt::PointingHandCursor);
  // The transparent border holds the place of the keyboard's focus ring; a click takes no focus,
  // as on the panel's painted buttons.
  button->setFocusPolicy(Qt::TabFocus);
  button->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid transparent; border-radius: 4px; padding: 0;"
                                       " text-align: left; color: %1; }"
                                       "QPushButton:disabled { color: %2; }")
                            .arg(css(color), css(textDisabled())) +
                        focusRingRule());
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

QProgressBar* indeterminate(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(4);
  return bar;
}

QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  QColor c = paper();
  c.setAlphaF(0.12f);
  p.setColor(QPalette::Window, c);
  line->setPalette(p);
  return line;
}

QVBoxLayout* column(QWidget* box, int spacing) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout* row(QWidget* box, int spacing) {
  auto* layout = box ? new QHBoxLayout(box) : new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  if (spacing >= 0) layout->setSpacing(spacing);
  return layout;
}

std::pair<QWidget*, QVBoxLayout*> stack(QWidget* parent, int spacing) {
  auto* box = new QWidget(parent);
  return {box, column(box, spacing)};
}

RowButton::RowButton(QBoxLayout* row, bool card, QWidget* parent) : PanelButton(parent), card(card) {
  setLayout(row);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RowButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintTile(p, card);
}

LazyColumn::LazyColumn(qsizetype count, int spacing, std::function<QWidget*(qsizetype, QWidget*)> make, QWidget* parent)
    : QWidget(parent), count(count), make(std::move(make)), column(new QVBoxLayout(this)) {
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  more();
}

bool LazyColumn::more() {
  // The first rows are what the first frame waits for: about a panel's height of them; the rest
  // follow as they are painted.
  makeAtLeast(made + (made ? batch : first));
  return made < count;
}

void LazyColumn::makeAtLeast(qsizetype rows) {
  const qsizetype end = std::min(count, rows);
  if (made >= end) return;
  // A batch is laid out in a box of its own that shows at once: a row shown on its own would lay
  // the whole column out again, and a long column would take longer than a frame per batch.
  auto* box = new QWidget;
  QVBoxLayout* inner = ScannerWidgets::column(box, column->spacing());
  for (; made < end; ++made) inner->addWidget(make(made, box));
  column->addWidget(box);
  // Now, not on the next turn of the loop: a scroll to a row just made measures the rows above it.
  box->show();
}

void LazyColumn::paintEvent(QPaintEvent* e) {
  // The painted part reaching the last rows made means they are in view.
  if (made >= count || scheduled || e->rect().bottom() < height() - 400) return;
  scheduled = true;
  QTimer::singleShot(0, this, [this] {
    scheduled = false;
    more();
  });
}

ColumnGrid::ColumnGrid(int least, int spacing, QWidget* parent) : QWidget(parent), least(least), spacing(spacing) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ColumnGrid::add(QWidget* cell) {
  cell->setParent(this);
  cell->show();
  cells << cell;
  updateGeometry();
  place();
}

int ColumnGrid::columns() const {
  return ScannerPage::gridColumns(width(), least, spacing);
}

QList<int> ColumnGrid::rowHeights(int width) const {
  const int across = ScannerPage::gridColumns(width, least, spacing);
  const int cell = std::max(1, (width - (across - 1) * spacing) / across);
  QList<int> rows;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    const QWidget* c = cells[i];
    const int h = c->hasHeightForWidth() ? c->heightForWidth(cell) : c->sizeHint().height();
    if (i % across == 0)
      rows << h;
    else
      rows.last() = std::max(rows.last(), h);
  }
  return rows;
}

int ColumnGrid::heightForWidth(int width) const {
  const QList<int> rows = rowHeights(width);
  int h = rows.isEmpty() ? 0 : int(rows.size() - 1) * spacing;
  for (int r : rows) h += r;
  return h;
}

QSize ColumnGrid::sizeHint() const {
  return QSize(least, heightForWidth(width() > 0 ? width() : least));
}

// As tall as its width now needs: a taller least height would stand as a gap under it.
QSize ColumnGrid::minimumSizeHint() const {
  return QSize(least, width() > 0 ? heightForWidth(width()) : 0);
}

bool ColumnGrid::event(QEvent* event) {
  // A cell whose size changed asks its parent, which has no layout of its own.
  if (event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    place();
  }
  return QWidget::event(event);
}

void ColumnGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) updateGeometry();
  place();
}

void ColumnGrid::place() {
  const int across = columns();
  const QList<int> rows = rowHeights(width());
  int top = 0;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    const int column = int(i % across);
    const int row = int(i / across);
    if (i > 0 && column == 0) top += rows[row - 1] + spacing;
    // The columns share the width; the leftover pixels of the division go one to a column.
    const int left = column * (width() + spacing) / across;
    const int right = (column + 1) * (width() + spacing) / across - spacing;
    const QRect box(left, top, std::max(0, right - left), rows[row]);
    cells[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
  }
}

Rebuilt::Rebuilt(ObservableObject& source, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // A published write signals before it stores: the rows are built once it has landed.
  connect(&source, &ObservableObject::objectWillChange, this, [this] {
    if (scheduled) return;
    scheduled = true;
    QTimer::singleShot(0, this, [this] {
      scheduled = false;
      refresh();
    });
  });
}

ReadingPlace ReadingPlace::take(const QWidget& old) {
  ReadingPlace out;
  for (const LazyColumn* c : old.findChildren<LazyColumn*>()) out.rows.append(c->built());
  for (QWidget* w = old.parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      out.area = area;
      out.offset = area->verticalScrollBar()->value();
      break;
    }
  return out;
}

namespace {

// Counts the layout requests delivered while it watches.
class LayoutRequests final : public QObject {
public:
  int seen = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    seen += event->type() == QEvent::LayoutRequest;
    return false;
  }
};

}  // namespace

void settleLayout(QScrollArea* area, QWidget* from) {
  LayoutRequests pending;
  QCoreApplication::instance()->installEventFilter(&pending);
  for (int level = 0; level < 64; ++level) {
    pending.seen = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!pending.seen) break;
  }
  QCoreApplication::instance()->removeEventFilter(&pending);
  QWidget* page = area->widget();
  for (QWidget* w = from; w && w != page; w = w->parentWidget())
    if (QLayout* l = w->layout()) l->activate();
  if (from && page && page->layout()) page->layout()->activate();
  QEvent relayout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(area, &relayout);
}

void ReadingPlace::restore(QWidget& fresh) const {
  // Columns stand in the order they were made, which a build of the same kind repeats.
  const QList<LazyColumn*> columns = fresh.findChildren<LazyColumn*>();
  for (qsizetype i = 0; i < columns.size() && i < rows.size(); ++i) columns[i]->makeAtLeast(rows[i]);
  if (!area || offset == 0 || !area->widget()) return;
  // The new rows' heights, up to the scrolled page, before the offset is set: a range not yet
  // grown would clamp it. Rows added to a shown column show only on the next turn, and a layout
  // request climbs one level per delivery: both are done now.
  for (QWidget* w : fresh.findChildren<QWidget*>())
    if (!w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
  settleLayout(area);
  area->verticalScrollBar()->setValue(offset);
}

Slot::Slot(QWidget* parent) : QWidget(parent), layout(new QVBoxLayout(this)) {
  layout->setContentsMargins(0, 0, 0, 0);
}

void Slot::replace(const std::function<QWidget*()>& build) {
  std::optional<ReadingPlace> place;
  if (child) {
    place = ReadingPlace::take(*child);
    child->hide();
    // Later: the click that led here may still be on the way out of one of its buttons.
    child->deleteLater();
  }
  child = build();
  if (!child) return;
  layout->addWidget(child);
  // Shown now, not on the next turn as a layout would: the page orders its Tab stops at once.
  child->show();
  if (place) place->restore(*child);
}

void Rebuilt::refresh() {
  const std::optional<FocusMark> focus = content ? FocusMark::take(*content) : std::nullopt;
  const std::optional<ReadingPlace> place = content ? std::optional(ReadingPlace::take(*content)) : std::nullopt;
  QWidget* next = build();
  if (content) {
    layout()->replaceWidget(content, next);
    // Hidden at once: until its deletion runs, the old rows would still paint under the new ones.
    content->hide();
    content->deleteLater();
  } else {
    layout()->addWidget(next);
  }
  content = next;
  // Shown now, not on the next turn as a layout would: hidden, its rows would take no room, and
  // the restored offset would clamp to the top.
  next->show();
  if (place) place->restore(*next);
  if (focus) focus->restore(*next);
}

}  // namespace ScannerWidgets
