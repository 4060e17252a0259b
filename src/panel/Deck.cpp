/*
 * Builds the panel's widgets once and then redraws them from the model. A model change or newly
 * loaded icons reach scheduleRefresh, which folds a burst of changes into one refresh on the next
 * turn of the loop. refresh picks the top slot, fetches the page's view through viewFor, which
 * makes it on first use, and places the column. The free functions in namespace deck hold the
 * rules and keep no state of their own; back and movePanel go the other way and act on the model.
 */
#include "panel/Deck.h"

#include "model/Model.h"
#include "panel/Footer.h"
#include "panel/Library.h"
#include "panel/PageHeader.h"
#include "panel/Pages.h"
#include "panel/Switcher.h"
#include "panel/Tabs.h"
#include "platform/AppFiles.h"
#include "platform/NotificationCenter.h"
#include "platform/Translation.h"
#include "platform/Workspace.h"
#include "ui/Controls.h"
#include "ui/EdgeShape.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace deck {

bool mainPage(Page p) {
  return p == Page::jump || p == Page::sets;
}

TopSlot topSlot(Page p) {
  if (mainPage(p)) return TopSlot::tabs;
  if (p == Page::pulse) return TopSlot::nothing;
  return TopSlot::header;
}

bool headerMovesPanel(Page p) {
  return p == Page::dex || p == Page::scanner;
}

// The notice uses up the gap first: with 14 points of notice the pulse page keeps 18 - 14 = 4 and
// another page 0, and a taller notice cannot make it negative.
int footerSpacing(Page p, int notice) {
  return std::max(0, (p == Page::pulse ? 18 : 14) - notice);
}

// The focus chain is a ring, so the walk ends when it meets root again. Each control goes to the
// first part that contains it, and one outside them all is left out. A part does not count as
// inside itself, so listing it does not make it a stop.
QList<QWidget*> tabStops(const QWidget& root, const QList<const QWidget*>& parts) {
  QList<QList<QWidget*>> bySlot(parts.size());
  for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() || !root.isAncestorOf(w)) continue;
    for (qsizetype i = 0; i < parts.size(); ++i) {
      if (parts[i]->isAncestorOf(w)) {
        bySlot[i].push_back(w);
        break;
      }
    }
  }
  QList<QWidget*> out;
  for (const QList<QWidget*>& stops : bySlot) out += stops;
  return out;
}

void back(Model& m) {
  if (m.page.get() == Page::scanner || m.fromScanner)
    m.app.openPage(m.returnPage());
  else
    m.page = m.returnPage();
}

// The side is stored before the page is opened again: dexLeft becomes true when the panel is now
// at the right, which is the opposite edge.
void movePanel(Model& m) {
  m.dexLeft = m.right.get();
  m.app.openPage(m.page.get());
}

std::optional<GroupSet> selectedSet(const Model& m) {
  const std::optional<QUuid>& id = m.selectedSet.get();
  if (!id) return std::nullopt;
  for (const GroupSet& set : m.groups.get())
    if (set.id == *id) return set;
  return std::nullopt;
}

bool showsWorkspace(const Model& m) {
  return selectedSet(m) && !m.draft.get();
}

}  // namespace deck

namespace {

// The panel's former look laid over its new one, fading out: the one animation of the panel.
class FadeOverlay final : public QWidget {
public:
  // The overlay is a child of the widget it covers and deletes itself when the fade finishes, so
  // the caller keeps no pointer to it.
  FadeOverlay(QWidget* over, QPixmap former) : QWidget(over), picture(std::move(former)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(over->rect());
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(190);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      opacity = v.toDouble();
      update();
    });
    connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
    fade->start();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(opacity);
    p.drawPixmap(0, 0, picture);
  }

private:
  QPixmap picture;
  double opacity = 1;
};

QPalette panelPalette() {
  QPalette p;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, ink());
    p.setColor(group, QPalette::WindowText, paper());
    p.setColor(group, QPalette::Text, paper());
    p.setColor(group, QPalette::ButtonText, paper());
    p.setColor(group, QPalette::Button, chip());
    p.setColor(group, QPalette::Base, Qt::transparent);
    p.setColor(group, QPalette::AlternateBase, tile());
    p.setColor(group, QPalette::PlaceholderText, placeholder());
    p.setColor(group, QPalette::Highlight, blue());
    p.setColor(group, QPalette::HighlightedText, paper());
    p.setColor(group, QPalette::Link, ember());
    p.setColor(group, QPalette::ToolTipBase, chip());
    p.setColor(group, QPalette::ToolTipText, paper());
  }
  // This comes after the loop, which sets the same roles for the disabled group too and would
  // overwrite these.
  p.setColor(QPalette::Disabled, QPalette::WindowText, fade());
  p.setColor(QPalette::Disabled, QPalette::Text, fade());
  return p;
}

}  // namespace

Deck::Deck(Model& model, QWidget* parent) : QWidget(parent), m(model) {
  openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
  setLocale(appLocale());
  setPalette(panelPalette());
  setFont(uiFont(14));
  setFocusPolicy(Qt::NoFocus);

  // The column is wider than the content by 8 points on each side, so that the Switch rows and
  // their highlight can reach past the content's edge; every other slot keeps those 8 points.
  column = new QWidget(this);
  columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);

  tabs = new Tabs(*this, column);
  header = new PageHeader(*this, column);
  frame = new QWidget(column);
  pages = new QStackedLayout(frame);
  pages->setContentsMargins(0, 0, 0, 0);
  notice = new ClampedText(2, column);
  notice->setFont(uiFont(11));
  QPalette faded = notice->palette();
  faded.setColor(QPalette::WindowText, fade());
  notice->setPalette(faded);
  footerSlot = new QWidget(column);
  auto* footerLayout = new QVBoxLayout(footerSlot);
  footerLayout->setContentsMargins(8, 14, 8, 0);
  footer = new Footer(*this, footerSlot);
  footerLayout->addWidget(footer);

  // Each holder is the parentWidget that refresh shows or hides, so a hidden slot takes its
  // margins with it.
  auto wrap = [this](QWidget* w) {
    auto* holder = new QWidget(column);
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(8, 0, 8, 0);
    l->addWidget(w);
    return holder;
  };
  columnLayout->addWidget(wrap(tabs));
  QWidget* headerHolder = wrap(header);
  // The header has padding of its own; taking it off the holder's 8 points keeps the header's
  // content on the same edge as the other slots.
  headerHolder->layout()->setContentsMargins(8 - PageHeader::pad.left(), 0, 8 - PageHeader::pad.right(), 0);
  columnLayout->addWidget(headerHolder);
  columnLayout->addWidget(frame, 1);
  columnLayout->addWidget(wrap(notice));
  columnLayout->addWidget(footerSlot);

  // A change is announced before it is stored, so draw on the next turn of the loop.
  connect(&m, &ObservableObject::objectWillChange, this, &Deck::scheduleRefresh);
  QPointer<Deck> self(this);
  iconsSubscription = AppFiles::iconsLoaded().sink([self] {
    if (!self) return;
    ++self->iconsGeneration;
    self->scheduleRefresh();
  });
  // The app shell asks for the search focus after it has shown the Switch page.
  focusRequests = NotificationCenter::defaultCenter().observe(QStringLiteral("focusJump"), [self] {
    if (self) self->focusJump();
  });
  refresh();
}

Deck::~Deck() = default;

void Deck::scheduleRefresh() {
  // The flag is set and its former value tested in one step, so ten changes in a row start one
  // timer. It is cleared before refresh runs, so a change made while drawing queues another turn
  // instead of being lost.
  if (std::exchange(refreshQueued, true)) return;
  QTimer::singleShot(0, this, [this] {
    refreshQueued = false;
    refresh();
  });
}

bool Deck::reduced() const {
  return m.desktop.workspace && m.desktop.workspace->reduceMotion();
}

// The order matters: the old look is grabbed before change runs, and refresh draws the new one at
// once, since the overlay must fade to a finished picture rather than wait for a queued redraw.
// With a hidden panel or reduced motion the drawing is left to the scheduled refresh.
void Deck::animate(const std::function<void()>& change) {
  if (reduced() || !isVisible()) {
    change();
    return;
  }
  QPixmap former = column->grab();
  change();
  refresh();
  new FadeOverlay(column, std::move(former));
}

QLineEdit* Deck::searchField() const {
  return tabs->field();
}

bool Deck::searchFocused() const {
  return tabs->field()->hasFocus();
}

void Deck::setSearch(bool focused) {
  QLineEdit* field = tabs->field();
  if (focused) {
    // The field exists only on the Switch and Sets pages.
    if (deck::mainPage(m.page.get())) field->setFocus(Qt::OtherFocusReason);
  } else if (field->hasFocus()) {
    // The panel keeps the focus itself, so that no button takes it on the field's behalf.
    setFocus(Qt::OtherFocusReason);
  }
}

void Deck::focusJump() {
  setSearch(m.page.get() == Page::jump);
}

// Refreshing first makes the tabs' slot visible before the field asks for the focus.
void Deck::showEvent(QShowEvent*) {
  refresh();
  setSearch(m.page.get() == Page::jump);
}

// Replaces Qt's own order with that of tabStops and wraps round: with 5 stops, going back from 0
// gives (0 + 4) % 5 = 4. If no stop has the focus, Tab starts at the first and Shift+Tab at the
// last.
bool Deck::focusNextPrevChild(bool next) {
  const QList<QWidget*> stops = deck::tabStops(*this, {tabs, header, frame, notice, footer});
  if (stops.isEmpty()) return false;
  QWidget* now = focusWidget();
  qsizetype at = -1;
  for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
    if (stops[i] == now || (now && stops[i]->isAncestorOf(now))) at = i;
  const qsizetype n = stops.size();
  const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  QWidget* target = stops[to];
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  for (QWidget* up = target->parentWidget(); up && up != this; up = up->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(target);
  return true;
}

void Deck::setPageView(Page page, QWidget* view) {
  makers.remove(page);
  if (QWidget* old = views.value(page)) {
    pages->removeWidget(old);
    // Deletion waits for the event loop, so the old view may be the one whose handler led here.
    old->deleteLater();
  }
  view->setParent(frame);
  pages->addWidget(view);
  views.insert(page, view);
  if (shownPage == page) {
    shownPage.reset();
    refresh();
  }
}

void Deck::setPageMaker(Page page, std::function<QWidget*()> make) {
  // A page on screen already, in its least form, takes its view now.
  if (views.contains(page)) {
    setPageView(page, make());
    return;
  }
  makers.insert(page, std::move(make));
}

QWidget* Deck::pageView(Page page) const {
  return views.value(page);
}

// Neither pointer may be null. The blocks wait as hidden children of the deck until a page places
// them, and the fields are QPointers, so they turn null if a block is destroyed.
void Deck::setPreferences(QWidget* hoverBlock, QWidget* accessCard) {
  for (QWidget* w : {hoverBlock, accessCard}) {
    w->setParent(this);
    w->hide();
  }
  hoverPreferences = hoverBlock;
  accessHelp = accessCard;
  scheduleRefresh();
}

// Three sources in order: the view kept from before, then a maker, which take removes so that it
// runs once, and last the built-in page. views holds QPointers, so a view destroyed elsewhere
// reads as null and is made anew.
QWidget* Deck::viewFor(Page page) {
  if (QWidget* existing = views.value(page)) return existing;
  if (auto make = makers.take(page)) {
    QWidget* made = make();
    made->setParent(frame);
    pages->addWidget(made);
    views.insert(page, made);
    return made;
  }
  QWidget* view = nullptr;
  switch (page) {
    case Page::jump:
      view = new Switcher(*this, frame);
      break;
    case Page::library:
      view = new Library(*this, frame);
      break;
    case Page::sets:
      view = new SetsFrame(*this, frame);
      break;
    case Page::tools:
      view = new ToolsPage(*this, frame);
      break;
    case Page::pulse:
      view = new OverviewPage(*this, frame);
      break;
    case Page::settings:
      view = new SettingsPage(*this, frame);
      break;
    case Page::dex:
    case Page::scanner:
      view = new PendingPage(*this, page, frame);
      break;
  }
  pages->addWidget(view);
  views.insert(page, view);
  return view;
}

// On the first draw shownPage is empty, so nothing counts as a page change and the search focus is
// left alone.
void Deck::refresh() {
  const Page page = m.page.get();
  // Leaving the Switch page drops the search focus; coming back to it restores it. The focus is
  // dropped before the field hides, so that it does not pass on to the next control.
  const bool pageChanged = shownPage && *shownPage != page;
  shownPage = page;
  // Off the search field the panel itself holds the focus: a screen reader names it by its page.
  const QString pageName = ::tr(rawValue(page));
  if (accessibleName() != pageName) setAccessibleName(pageName);
  if (pageChanged && page != Page::jump) setSearch(false);
  const deck::TopSlot top = deck::topSlot(page);
  tabs->parentWidget()->setVisible(top == deck::TopSlot::tabs);
  header->parentWidget()->setVisible(top == deck::TopSlot::header);
  if (top == deck::TopSlot::tabs) tabs->render();
  if (top == deck::TopSlot::header) header->render();

  QWidget* view = viewFor(page);
  if (pages->currentWidget() != view) pages->setCurrentWidget(view);
  // A view that is not a PageView is shown but gets no render call, so it has to keep itself up to
  // date.
  if (auto* drawn = qobject_cast<PageView*>(view)) drawn->render();

  notice->setText(m.notice.get());
  notice->parentWidget()->setVisible(!m.notice->isEmpty());
  // The notice stands in the column's inner width, inside its holder's 8-point margins.
  const int noticeHeight = m.notice->isEmpty() ? 0 : notice->heightForWidth(column->width() - 16);
  footerSlot->layout()->setContentsMargins(8, deck::footerSpacing(page, noticeHeight), 8, 0);
  footer->render();

  placeColumn();
  if (pageChanged && page == Page::jump) setSearch(true);
}

// A panel 300 wide gives a column of 284 starting at x = 8, moved by the shift rounded to whole
// pixels. The outline uses the unrounded drawnShift, and a repaint is requested here only when the
// shift or the side has changed.
void Deck::placeColumn() {
  const double shift = followsShift ? m.shift.get() : 0.0;
  const QRect target = rect().adjusted(8, 62, -8, -62).translated(int(std::lround(shift)), 0);
  if (column->geometry() != target) column->setGeometry(target);
  if (shift != drawnShift || m.right.get() != drawnRight) {
    drawnShift = shift;
    drawnRight = m.right.get();
    update();
  }
}

void Deck::resizeEvent(QResizeEvent*) {
  placeColumn();
}

void Deck::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline keeps its side whatever the interface language: only `right` decides it.
  const QPainterPath outline = EdgeShape{m.right.get()}.path(QRectF(rect()));
  // The path is made for the panel at rest; the painter moves it by the shift that placeColumn
  // stored.
  p.translate(drawnShift, 0);
  p.fillPath(outline, ink());
}

// text is a translation key, looked up once when the label is made, so callers pass it
// untranslated.
QLabel* Deck::label(const QString& text, QWidget* parent) {
  return plainLabel(::tr(text), uiFont(12, QFont::Medium), fade(), parent);
}

QLabel* Deck::title(const QString& text, QWidget* parent) {
  return plainLabel(::tr(text), uiFont(17, QFont::DemiBold), paper(), parent);
}
