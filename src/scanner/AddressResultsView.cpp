#include "scanner/AddressResultsView.h"

#include "platform/Translation.h"
#include "scanner/PaintedRow.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace ScannerWidgets;

namespace {

// The gaps of a group as its real widgets stand: inside the card, between the card and the
// summary line, and in the summary line.
constexpr int cardMargin = 11, cardGap = 7, groupGap = 6, lineGap = 6, chevronSize = 11;

QFont monoFont() {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(12);
  return mono;
}

// The heights of a group's lines, the same for every group: measured once.
struct Heights {
  int address;  // the card's address line
  int link;     // the card's DEX link, a flat button with its 2 px border
  int summary;  // the date and count line
};
const Heights& heights() {
  static const Heights h{QFontMetrics(monoFont()).height(), QFontMetrics(caption()).height() + 4,
                         std::max(QFontMetrics(caption()).height(), chevronSize)};
  return h;
}

// The width a plain label asks for to show `text` in `font`, measured as the label measures it.
int labelWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).width();
}

// One group. Drawn, it paints its address card and summary line itself and has no children; real,
// it holds the card `card` made, the summary button and, while open, the posts. It turns real for
// good once the pointer moves over it or the keyboard's focus reaches it.
class GroupRow final : public QWidget, public PaintedRow::Parts {
public:
  GroupRow(AddressResultsView& view, ScannerModel& s, const SelectedPanel::AddressGroup& g, const AddressCardFace* face,
           QWidget* parent)
      : QWidget(parent), id(g.id), address(g.address), date(g.date), count(g.count), view(view), s(s), face(face) {
    if (!face) return;
    PaintedRow::install();
    link = face->opens && face->opens(address);
    // Tab reaches the drawn group as it would its first control; the real ones then take over.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    dateWidth = labelWidth(caption(), date);
    countWidth = labelWidth(caption(), count);
    if (link) linkWidth = QFontMetrics(caption()).size(Qt::TextShowMnemonic, face->link).width() + 4;
  }

  bool real() const { return chevron; }
  // Set once the real widgets are made.
  void madeReal(QLabel* mark, QWidget* first, QWidget* last) {
    chevron = mark;
    firstStop = first;
    lastStop = last;
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    updateGeometry();
    update();
  }

  const QString id, address, date, count;
  QLabel* chevron = nullptr;
  QPointer<QWidget> posts;

  QSize sizeHint() const override { return real() ? QWidget::sizeHint() : QSize(minimumWidth(), drawnHeight()); }
  QSize minimumSizeHint() const override {
    return real() ? QWidget::minimumSizeHint() : QSize(minimumWidth(), drawnHeight());
  }

  QList<PaintedRow::Part> parts() const override {
    if (real() || !face) return {};
    QList<PaintedRow::Part> out{{QAccessible::StaticText, address, visual(addressRect()), {}}};
    if (link) out.append({QAccessible::Button, face->link, visual(linkRect()), [this] { face->open(address); }});
    out.append(
        {QAccessible::Button, date + QStringLiteral(" · ") + count, visual(summaryRect()), [this] { toggle(); }});
    return out;
  }
  QAccessible::Role rowRole() const override { return QAccessible::Client; }

protected:
  bool event(QEvent* e) override {
    // A move, not the entry: a press that comes with its entry (a synthesized click) still lands
    // on the drawn parts, where real widgets made in between would miss it.
    if (e->type() == QEvent::MouseMove && face && !real() && pressed < 0) view.makeReal(this);
    return QWidget::event(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (!face) return;
    if (!real()) view.makeReal(this);
    QWidget* stop = e->reason() == Qt::BacktabFocusReason ? lastStop : firstStop;
    if (stop) stop->setFocus(e->reason());
  }
  // The link and the summary line take a click as their buttons would; a press anywhere else (to
  // select the address) gives the group its real widgets.
  void mousePressEvent(QMouseEvent* e) override {
    pressed = real() ? -1 : partAt(e->position().toPoint());
    if (pressed > 0) return e->accept();
    pressed = -1;
    if (face && !real()) view.makeReal(this);
    e->ignore();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const int part = std::exchange(pressed, -1);
    if (part < 0 || real() || part != partAt(e->position().toPoint())) return e->ignore();
    if (part == 1)
      face->open(address);
    else
      toggle();
  }
  void paintEvent(QPaintEvent*) override {
    if (real() || !face) return;
    QPainter p(this);
    paintCard(p, QRectF(0, 0, width(), cardHeight()), face->fill);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Each text is cut at its box, as a label's own widget cuts it.
    const QRect line = addressRect();
    p.setClipRect(visual(line));
    p.setPen(paper());
    const QFont fitted = fittedFont(monoFont(), address, line.width(), 0.72);
    p.setFont(fitted);
    p.drawText(visual(line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight,
               QFontMetrics(fitted).elidedText(address, Qt::ElideRight, std::max(0, line.width())));
    p.setFont(caption());
    if (link) {
      const QRect box = visual(linkRect().adjusted(2, 2, -2, -2));
      p.setClipRect(box);
      p.setPen(mint());
      p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, face->link);
    }
    const QRect summary = summaryRect();
    p.setPen(ember());
    const QRect dateBox = visual(QRect(summary.left(), summary.top(), dateWidth, summary.height()));
    p.setClipRect(dateBox);
    p.drawText(dateBox, labelAlign(date), date);
    const int chevronLeft = summary.right() + 1 - chevronSize;
    const QRect countBox =
        visual(QRect(chevronLeft - lineGap - countWidth, summary.top(), countWidth, summary.height()));
    p.setClipRect(countBox);
    p.drawText(countBox, labelAlign(count), count);
    const QRect mark = visual(QRect(chevronLeft, summary.top(), chevronSize, summary.height()));
    p.setClipRect(mark);
    p.drawPixmap(mark.left(), mark.top() + (mark.height() - chevronSize) / 2,
                 Symbols::pixmap(QStringLiteral("chevron.down"), chevronSize, ember(), devicePixelRatioF()));
  }

private:
  static int labelAlign(const QString& text) {
    return text.isRightToLeft() ? Qt::AlignRight | Qt::AlignVCenter | Qt::TextForceRightToLeft
                                : Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight;
  }
  QRect visual(const QRect& r) const { return QStyle::visualRect(layoutDirection(), rect(), r); }
  int cardHeight() const { return 2 * cardMargin + heights().address + (link ? cardGap + heights().link : 0); }
  int drawnHeight() const { return cardHeight() + groupGap + heights().summary; }
  int minimumWidth() const {
    return std::max(link ? 2 * cardMargin + linkWidth : 0, dateWidth + countWidth + chevronSize + 2 * lineGap);
  }
  QRect addressRect() const {
    return QRect(cardMargin, cardMargin, std::max(0, width() - 2 * cardMargin), heights().address);
  }
  QRect linkRect() const {
    return QRect(cardMargin, cardMargin + heights().address + cardGap, linkWidth, heights().link);
  }
  QRect summaryRect() const { return QRect(0, cardHeight() + groupGap, width(), heights().summary); }
  // 0 the address, 1 the link, 2 the summary line; -1 elsewhere.
  int partAt(QPoint at) const {
    if (visual(summaryRect()).contains(at)) return 2;
    if (link && visual(linkRect()).contains(at)) return 1;
    if (visual(addressRect()).contains(at)) return 0;
    return -1;
  }
  void toggle() const { SelectedPanel::toggleAddress(s, id); }

  AddressResultsView& view;
  ScannerModel& s;
  const AddressCardFace* face;
  bool link = false;
  int dateWidth = 0, countWidth = 0, linkWidth = 0;
  int pressed = -1;
  QWidget* firstStop = nullptr;
  QWidget* lastStop = nullptr;
};

}  // namespace

AddressResultsView::AddressResultsView(ScannerModel& scanner, std::function<QList<PostAddress>()> source,
                                       bool deletedPosts, std::function<QWidget*(const QString&)> makeCard,
                                       QWidget* parent, std::optional<AddressCardFace> cardFace)
    : QWidget(parent),
      s(scanner),
      groups(std::move(source)),
      deleted(deletedPosts),
      card(std::move(makeCard)),
      face(std::move(cardFace)),
      layout(column(this, 8)) {
  header = text(QString(), pixels(13, QFont::DemiBold), paper(), false, this);
  empty = text(::tr(QStringLiteral("No matches")), pixels(13), fade(), false, this);
  layout->addWidget(header);
  layout->addWidget(empty);
  // A published write signals before it stores: the groups follow once it has landed.
  connect(&s, &ObservableObject::objectWillChange, this, [this] {
    if (std::exchange(scheduled, true)) return;
    QTimer::singleShot(0, this, [this] {
      scheduled = false;
      refresh();
    });
  });
  refresh();
}

void AddressResultsView::refresh() {
  const QList<PostAddress> now = groups();
  const std::optional<QString> expanded = s.expandedAddress.get();
  if (list && now == shown && expanded == open) return;
  const QString locale = userLocale();
  const SelectedPanel::AddressResults a = SelectedPanel::addressResults(now, deleted, expanded, locale);
  header->setText(a.header);
  empty->setVisible(a.empty.has_value());
  if (list && now == shown) {
    // Only the groups that opened or closed change.
    for (const SelectedPanel::AddressGroup& g : a.groups)
      if ((g.id == open || g.id == expanded) && made.contains(g.id)) showPosts(made.value(g.id), g);
    open = expanded;
    return;
  }
  std::optional<ReadingPlace> place;
  if (list) {
    place = ReadingPlace::take(*list);
    list->hide();
    list->deleteLater();
  }
  made.clear();
  shown = now;
  open = expanded;
  const QList<SelectedPanel::AddressGroup> rows = a.groups;
  auto* lazy = new LazyColumn(
      rows.size(), 12,
      [this, rows](qsizetype i, QWidget* parent) {
        QWidget* g = makeGroup(rows[i], parent);
        made.insert(rows[i].id, g);
        return g;
      },
      this);
  list = lazy;
  layout->addWidget(lazy);
  lazy->show();
  if (place) place->restore(*lazy);
}

QWidget* AddressResultsView::makeGroup(const SelectedPanel::AddressGroup& g, QWidget* parent) {
  auto* row = new GroupRow(*this, s, g, face ? &*face : nullptr, parent);
  if (!face) makeReal(row);
  showPosts(row, g);
  return row;
}

void AddressResultsView::makeReal(QWidget* group) {
  auto* row = static_cast<GroupRow*>(group);
  if (row->real()) return;
  QVBoxLayout* inner = column(row, 6);
  QWidget* first = nullptr;
  if (QWidget* c = card(row->address)) {
    inner->addWidget(c);
    for (QWidget* w : c->findChildren<QWidget*>())
      if (!first && (w->focusPolicy() & Qt::TabFocus)) first = w;
  }
  QHBoxLayout* line = ScannerWidgets::row(nullptr, 6);
  line->addWidget(text(row->date, caption(), ember(), false, row));
  line->addStretch(1);
  line->addWidget(text(row->count, caption(), ember(), false, row));
  QLabel* chevron = picture(row);
  line->addWidget(chevron);
  auto* summary = new RowButton(line, false, row);
  summary->setAccessibleName(row->date + QStringLiteral(" · ") + row->count);
  connect(summary, &QAbstractButton::clicked, this, [this, id = row->id] { SelectedPanel::toggleAddress(s, id); });
  inner->addWidget(summary);
  chevron->setPixmap(Symbols::pixmap(QStringLiteral("chevron.down"), 11, ember(), row->devicePixelRatioF()));
  // In place now, not on the next turn: the focus may go to one of them at once.
  for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
  inner->activate();
  // Made after the page set its Tab order, they would stand at the window's end: Tab goes on from
  // the group's place.
  QWidget* previous = row;
  for (QWidget* w : row->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) {
      QWidget::setTabOrder(previous, w);
      previous = w;
    }
  row->madeReal(chevron, first ? first : summary, summary);
}

void AddressResultsView::showPosts(QWidget* group, const SelectedPanel::AddressGroup& g) {
  auto* parts = static_cast<GroupRow*>(group);
  if (g.open) makeReal(group);
  if (!parts->real()) return;
  parts->chevron->setPixmap(Symbols::pixmap(g.open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 11,
                                            ember(), group->devicePixelRatioF()));
  if (parts->posts) {
    parts->posts->hide();
    parts->posts->deleteLater();
  }
  if (!g.open) return;
  const QList<PostEvidence> posts = g.posts;
  parts->posts = new LazyColumn(
      posts.size(), 8, [posts](qsizetype i, QWidget* p) { return evidence(posts[i], p); }, group);
  group->layout()->addWidget(parts->posts);
  parts->posts->show();
}
