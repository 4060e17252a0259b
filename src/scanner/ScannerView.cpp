#include "scanner/ScannerView.h"

#include "platform/Memory.h"
#include "scanner/RobinPanelView.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "scanner/SelectedPanelView.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/ScrollPage.h"

#include <QDesktopServices>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using ScannerPage::Member;

namespace {

// Long enough that a panel hidden and shown again at once keeps its report as it is.
constexpr int releaseDelay = 5000;  // ms

// The report's panels, which the page makes again from the scanner.
constexpr Member reportMembers[] = {Member::topMentions, Member::topCard,       Member::readerActions,
                                    Member::publicPanel, Member::selectedPanel, Member::projectStrip};

// The Tab stops under `w` in the order they stand on screen: each layout's items in turn, the
// children of a widget without one in the order they were made.
void tabStops(QWidget* w, const QWidget* root, QList<QWidget*>& out);
void tabStops(QLayout* layout, const QWidget* root, QList<QWidget*>& out) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* child = item->widget())
      tabStops(child, root, out);
    else if (QLayout* inner = item->layout())
      tabStops(inner, root, out);
  }
}
void tabStops(QWidget* w, const QWidget* root, QList<QWidget*>& out) {
  if (w != root && (w->isWindow() || !w->isVisibleTo(root))) return;
  if (w != root && (w->focusPolicy() & Qt::TabFocus)) out << w;
  if (QLayout* layout = w->layout()) {
    tabStops(layout, root, out);
    return;
  }
  for (QObject* child : w->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) tabStops(widget, root, out);
}

}  // namespace

ScannerView::ScannerView(Model& model, Look theme, QWidget* parent)
    : QWidget(parent),
      m(model),
      s(*model.scanner),
      openURL([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      look(std::move(theme)),
      robinPanel(new RobinPanelView(m, s, this, [this] { return readerActions(); })),
      savedHistory(new SavedHistoryView(SavedHistoryView::Piece::panel, m, s, this,
                                        [this](const QString& address) { return addressCard(address); })),
      savedPreview(new SavedHistoryView(SavedHistoryView::Piece::preview, m, s, this)),
      parts(std::make_unique<Parts>()) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 0, 4, 0);
  outer->setSpacing(12);
  buildHeader();
  outer->addWidget(parts->header);
  outer->addWidget(parts->search);
  outer->addWidget(parts->tabs);
  scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  slimScrollBars(scroll);
  // Tab goes to the page's controls: the area itself would be a stop without a name.
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll, 1);
  page = new QWidget;
  content = new QVBoxLayout(page);
  content->setContentsMargins(2, 0, 2, 0);
  content->setSpacing(13);
  scroll->setWidget(page);

  Parts& p = *parts;
  auto slot = [this] { return new Slot(page); };
  p.mentions = slot();
  p.topCard = slot();
  p.readerActions = slot();
  p.publicPanel = slot();
  p.selectedPanel = new SelectedPanelView(*this, look, page);
  p.projectStrip = slot();
  buildStart();
  buildReport();
  p.members = {
      {Member::topMentions, p.mentions},
      {Member::scannerControls, buildControls()},
      {Member::credentials, buildCredentials()},
      {Member::readerSetup, buildReaderSetup()},
      {Member::savedHistoryPanel, savedHistory},
      {Member::robinPanel, robinPanel},
      {Member::savedPostsPreview, savedPreview},
      {Member::demoBanner, p.banner},
      {Member::handleLine, p.handleLine},
      {Member::selectedPanel, p.selectedPanel},
      {Member::topCard, p.topCard},
      {Member::readerActions, p.readerActions},
      {Member::publicPanel, p.publicPanel},
      {Member::projectStrip, p.projectStrip},
      {Member::divider, p.divider},
      {Member::localAddresses, buildLocal()},
      {Member::sampleButton, p.sample},
  };
  for (const auto& [member, widget] : p.members) {
    widget->setParent(page);
    widget->hide();
  }
  content->addStretch();
  // Every part is drawn once, also those of the modes not on show, so each control has its name.
  updateControls();
  updateCredentials();
  updateReaderSetup();
  updateStart();
  updateLocal();
  releaseTimer = new QTimer(this);
  releaseTimer->setSingleShot(true);
  releaseTimer->setInterval(releaseDelay);
  connect(releaseTimer, &QTimer::timeout, this, &ScannerView::releaseReport);
  connect(&s, &ObservableObject::objectWillChange, this, &ScannerView::scheduleRefresh);
  // Of the model only the right edge's switches and the hover switch matter here; its other
  // fields change many times a second while the panel slides.
  QPointer<ScannerView> self(this);
  modelSwitches = combineSignal(
      [self] {
        if (self) self->scheduleRefresh();
      },
      m.edges, m.followX, m.hoverDEX);
  refresh();
}

ScannerView::~ScannerView() = default;

QPixmap ScannerView::pixmap(const QString& name, double size, const QColor& tint) const {
  return look.symbol ? look.symbol(name, size, tint, devicePixelRatioF()) : QPixmap();
}

QIcon ScannerView::icon(const QString& name, double size, const QColor& tint) const {
  const QPixmap picture = pixmap(name, size, tint);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

bool ScannerView::dropActive() const {
  return parts->dropActive;
}

void ScannerView::place(const QList<QWidget*>& order) {
  Parts& p = *parts;
  if (order != p.placed) {
    for (QWidget* w : p.placed)
      if (!order.contains(w)) w->hide();
    // Taken out and put back in order; no widget is deleted, so each keeps its state.
    while (QLayoutItem* item = content->takeAt(0)) delete item;
    for (QWidget* w : order) content->addWidget(w);
    content->addStretch();
    p.placed = order;
  }
  for (QWidget* w : order) w->show();
}

void ScannerView::scheduleRefresh() {
  // A hidden page is brought up to date when it is shown.
  if (!isVisible()) {
    stale = true;
    return;
  }
  if (std::exchange(queued, true)) return;
  QTimer::singleShot(0, this, [this] {
    queued = false;
    refresh();
  });
}

void ScannerView::refresh() {
  stale = false;
  Parts& p = *parts;
  p.reportDrawn = !s.handle->isEmpty();
  updateHeader();
  const ScannerPage::Frame f = ScannerPage::frame(s);
  QList<QWidget*> order;
  for (const Member member : f.content) {
    if (member == Member::scannerStart) {
      const ScannerPage::Start st = ScannerPage::start(m);
      order << (st.post ? static_cast<QWidget*>(p.postBlock) : p.drop);
      if (st.status) order << p.status;
      if (st.browserAccess) order << p.browserAccess;
      if (st.startBlock) {
        if (st.tracked) order << p.tracked;
        order << p.exampleRow;
        if (st.projects) order << p.projectList;
        order << p.members[Member::localAddresses];
      }
      continue;
    }
    QWidget* w = p.members[member];
    // A member that appears twice (never, by the slots' rules) stands once.
    if (!order.contains(w)) order << w;
  }
  switch (f.mode) {
    case ScannerPage::Mode::settings:
      updateControls();
      updateCredentials();
      updateReaderSetup();
      break;
    case ScannerPage::Mode::start:
      updateStart();
      updateLocal();
      break;
    case ScannerPage::Mode::report:
      updateLocal();
      break;
    case ScannerPage::Mode::review:
      break;
  }
  updateReport();
  // A member with nothing to draw takes no room: placed, it would still take the stack's spacing.
  order.removeIf([](QWidget* w) {
    const auto* slot = dynamic_cast<const Slot*>(w);
    return slot && slot->empty();
  });
  place(order);
  // Members move and panels are made anew, so the Tab order is set from the screen's order.
  QList<QWidget*> stops;
  tabStops(this, this, stops);
  for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);

  const ScannerPage::Watched now = ScannerPage::watched(s);
  if (p.watched) {
    const ScannerPage::Scroll move = ScannerPage::scroll(*p.watched, now);
    if (move.top) scroll->verticalScrollBar()->setValue(0);
    if (move.row)
      // Once the expanded row is laid out: the KOL view makes the rows down to it first.
      QTimer::singleShot(0, this, [this, key = *move.row] {
        QWidget* row = parts->selectedPanel->callRow(key);
        if (!row) return;
        // Rows besides this one may have changed too (the call that closed above it).
        ScannerWidgets::settleLayout(scroll, row);
        scroll->verticalScrollBar()->setValue(row->mapTo(page, QPoint(0, 0)).y());
      });
  }
  p.watched = now;
}

void ScannerView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  releaseTimer->stop();
  if (std::exchange(stale, false)) refresh();
  // Made again by the refresh: as many rows as the reader had, and the offset they left.
  for (const auto& [member, place] : std::exchange(parts->released, {})) place.restore(*parts->members[member]);
  if (ScannerPage::loadsOnAppear(s)) s.loadTop();
}

void ScannerView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  releaseTimer->start();
}

void ScannerView::releaseReport() {
  Parts& p = *parts;
  if (isVisible() || !p.released.empty()) return;
  // Without a report drawn there is nothing worth making again at the next show. The scanner
  // may have dropped the report since (a demo ends when the panel hides); its panels still stand.
  if (!p.reportDrawn) return;
  for (const Member member : reportMembers) {
    QWidget*& held = p.members[member];
    p.released.emplace_back(member, ReadingPlace::take(*held));
    QWidget* fresh = member == Member::selectedPanel ? static_cast<QWidget*>(new SelectedPanelView(*this, look, page))
                                                     : new Slot(page);
    fresh->hide();
    content->removeWidget(held);
    p.placed.removeAll(held);
    // At once, not later: the memory is handed back below.
    delete held;
    held = fresh;
  }
  p.mentions = static_cast<Slot*>(p.members[Member::topMentions]);
  p.topCard = static_cast<Slot*>(p.members[Member::topCard]);
  p.readerActions = static_cast<Slot*>(p.members[Member::readerActions]);
  p.publicPanel = static_cast<Slot*>(p.members[Member::publicPanel]);
  p.selectedPanel = static_cast<SelectedPanelView*>(p.members[Member::selectedPanel]);
  p.projectStrip = static_cast<Slot*>(p.members[Member::projectStrip]);
  stale = true;
  // The C library keeps what was freed unless it is asked to give it back.
  Memory::releaseFreed();
}
