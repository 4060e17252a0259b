#include "scanner/ScannerView.h"

#include "model/ProfileEdge.h"
#include "model/XHandle.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/Translation.h"
#include "scanner/RobinPanel.h"
#include "scanner/RobinPanelView.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerWidgets.h"
#include "scanner/SelectedPanelView.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/ScrollPage.h"
#include "ui/Spinner.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

using namespace ScannerWidgets;
using namespace ScannerPanels;
using ScannerPage::Member;

namespace {

constexpr qsizetype shownMentions = 5;

QString firstCharacters(const QString& value) {
  return truncateGraphemes(value, 10);
}

QUrl kolPage(const QString& handle) {
  return ScannerHosts::current().dorEREdPage(QStringLiteral("/kol/") + handle.toLower());
}
QUrl dorEREdHome() {
  return ScannerHosts::current().dorEREdPage(QString());
}

// A report tab: the symbol, the count or loading mark, and the title, on `blue` when chosen.
class TabButton final : public PanelButton {
public:
  TabButton(std::function<QPixmap(const QString&, double, const QColor&)> symbol, QWidget* parent)
      : PanelButton(parent), symbol(std::move(symbol)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  void show(const ScannerPage::Tab& t) {
    if (tab && *tab == t) return;
    tab = t;
    setAccessibleName(t.title + QStringLiteral(" · ") + t.count);
    update();
  }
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

QLineEdit* plainField(const QString& placeholder, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setFrame(false);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(css(paper())));
  field->setPlaceholderText(placeholder);
  field->setAccessibleName(placeholder);
  return field;
}

// A field shows the model's text only when it differs, so typing keeps cursor, selection and undo.
void sync(QLineEdit* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

}  // namespace

struct ScannerView::Parts {
  // Above the scroll area.
  QWidget* header = nullptr;
  FitLabel* title = nullptr;
  QPushButton* done = nullptr;
  QPushButton* dex = nullptr;
  PlainButton* settings = nullptr;
  QWidget* search = nullptr;
  QLineEdit* field = nullptr;
  PlainButton* clear = nullptr;
  PlainButton* submit = nullptr;
  QWidget* tabs = nullptr;
  QList<TabButton*> tabButtons;
  // The content's members.
  std::map<Member, QWidget*> members;
  Slot* mentions = nullptr;
  Slot* topCard = nullptr;
  Slot* readerActions = nullptr;
  Slot* publicPanel = nullptr;
  SelectedPanelView* selectedPanel = nullptr;
  Slot* projectStrip = nullptr;
  // The start page.
  Slot* postBlock = nullptr;
  ScannerDropBox* drop = nullptr;
  QLabel* status = nullptr;
  Slot* browserAccess = nullptr;
  Slot* tracked = nullptr;
  QWidget* exampleRow = nullptr;
  PlainButton* projectsButton = nullptr;
  QWidget* projectList = nullptr;
  // The report view.
  QWidget* banner = nullptr;
  QLabel* handleLine = nullptr;
  QWidget* divider = nullptr;
  QWidget* sample = nullptr;
  // Settings.
  QWidget* controls = nullptr;
  std::map<ScannerPage::Control, QWidget*> controlRows;
  QWidget* visibleDivider = nullptr;
  QWidget* freeXDivider = nullptr;
  Toggle* rightEdge = nullptr;
  Toggle* visible = nullptr;
  Toggle* freeX = nullptr;
  QWidget* credentials = nullptr;
  QLineEdit* key = nullptr;
  QPushButton* keyClear = nullptr;
  QPushButton* login = nullptr;
  PlainButton* check = nullptr;
  Slot* credits = nullptr;
  Toggle* automatic = nullptr;
  QWidget* reportRow = nullptr;
  QPushButton* profile = nullptr;
  QAbstractButton* batch = nullptr;
  QWidget* readerSetup = nullptr;
  Toggle* robin = nullptr;
  Toggle* top = nullptr;
  QLabel* topTitle = nullptr;
  struct Reader {
    XReader reader;
    QLineEdit* field;
    QPushButton* clear;
  };
  QList<Reader> readers;
  // The pasted-text check.
  QWidget* local = nullptr;
  QLineEdit* localField = nullptr;
  QPushButton* localSearch = nullptr;
  QLabel* localNote = nullptr;
  QPushButton* localClear = nullptr;
  Slot* localResults = nullptr;

  QList<QWidget*> placed;
  std::optional<ScannerPage::Watched> watched;
  bool dropActive = false;
};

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

void ScannerView::buildHeader() {
  Parts& p = *parts;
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
  connect(p.field, &QLineEdit::textEdited, this, [scanner](const QString& typed) {
    if (scanner) scanner->input = typed;
  });
  connect(p.field, &QLineEdit::returnPressed, this, [this] { ScannerPage::submitEntry(m); });
  bar->addWidget(p.field, 1);
  p.clear = new PlainButton(p.search);
  p.clear->symbol(QStringLiteral("xmark.circle.fill"), 15).tint(look.fade);
  p.clear->setAccessibleName(::tr(QStringLiteral("Clear")));
  setPlainToolTip(p.clear, ::tr(QStringLiteral("Clear")));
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
    for (qsizetype i = 0; i < tabs.size() && i < p.tabButtons.size(); ++i) p.tabButtons[i]->show(tabs[i]);
  }
}

void ScannerView::buildStart() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  p.postBlock = new Slot(page);
  p.drop = new ScannerDropBox(page);
  // The highlight repaints the box alone; nothing else of the page moves while a drag is over it.
  p.drop->target()->changed = [this](bool on) {
    parts->dropActive = on;
    parts->drop->setActive(on);
  };
  p.drop->target()->receive = [this](std::optional<DEXInput> input) { acceptScannerItem(m, input); };
  p.status = text(QString(), pixels(13), orange(), true, page);
  p.browserAccess = new Slot(page);
  p.tracked = new Slot(page);

  p.exampleRow = new QWidget(page);
  p.exampleRow->setFixedHeight(27);
  QHBoxLayout* example = row(p.exampleRow);
  example->setContentsMargins(5, 0, 5, 0);
  auto* demo = new PlainButton(p.exampleRow);
  demo->symbol(QStringLiteral("play.circle"), 13)
      .label(::tr(QStringLiteral("Demo")), pixels(13, QFont::Medium))
      .tint(look.ember);
  demo->setAccessibleName(::tr(QStringLiteral("Demo")));
  connect(demo, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->example();
  });
  example->addWidget(demo);
  example->addStretch();
  p.projectsButton = new PlainButton(p.exampleRow);
  p.projectsButton->label(::tr(QStringLiteral("Projects")), pixels(13, QFont::Medium)).tint(look.fade);
  p.projectsButton->setAccessibleName(::tr(QStringLiteral("Projects")));
  connect(p.projectsButton, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->moreExamples = !scanner->moreExamples.get();
  });
  example->addWidget(p.projectsButton);

  p.projectList = new QWidget(page);
  QVBoxLayout* list = column(p.projectList, 13);
  list->addWidget(text(QStringLiteral("DefiLlama"), caption(), look.fade, false, p.projectList));
  for (const QString& handle : ScannerPage::projectHandles()) {
    QHBoxLayout* line = row();
    line->setContentsMargins(12, 12, 12, 12);
    auto* button = new RowButton(line, true, p.projectList);
    line->addWidget(text(u'@' + handle, pixels(13), paper(), false, button));
    line->addStretch();
    line->addWidget(symbol(QStringLiteral("arrow.up.left"), 12, paper(), button));
    button->setAccessibleName(u'@' + handle);
    connect(button, &QAbstractButton::clicked, this, [scanner, handle] {
      if (scanner) scanner->scan(handle);
    });
    list->addWidget(button);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{p.postBlock, p.drop, p.status, p.browserAccess, p.tracked,
                                                    p.exampleRow, p.projectList})
    w->hide();
}

void ScannerView::updateStart() {
  Parts& p = *parts;
  const ScannerPage::Start st = ScannerPage::start(m);
  QPointer<ScannerModel> scanner(&s);
  p.postBlock->fill(st.post, [this, post = st.post]() -> QWidget* {
    if (!post) return nullptr;
    auto* box = new QWidget;
    QVBoxLayout* layout = column(box, 13);
    const QString openTitle = ::tr(QStringLiteral("Open in DEX"));
    auto* open = new PlainButton(box);
    open->symbol(QStringLiteral("chart.line.uptrend.xyaxis"), 14)
        .label(openTitle, pixels(14, QFont::DemiBold))
        .tint(ink());
    open->setAccessibleName(openTitle);
    open->setFixedHeight(42);
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    open->setAutoFillBackground(false);
    auto* fillBox = new CurveBox(mint(), box);
    QVBoxLayout* fillLayout = column(fillBox, 0);
    fillLayout->addWidget(open);
    connect(open, &QAbstractButton::clicked, this, [this, target = post->post] { ScannerPage::openPost(m, target); });
    layout->addWidget(fillBox);
    if (post->check) {
      QAbstractButton* check = look.button ? look.button(*post->check, false) : new QPushButton(*post->check);
      check->setParent(box);
      check->setIcon(icon(QStringLiteral("chart.line.uptrend.xyaxis"), 13, paper()));
      check->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      connect(check, &QAbstractButton::clicked, this, [this] { s.submitReview(s.input.get()); });
      layout->addWidget(check);
    }
    layout->addWidget(text(::tr(QStringLiteral("Only this public post is checked through FxTwitter.")), caption(),
                           look.fade, true, box));
    return box;
  });
  p.status->setText(st.status.value_or(QString()));
  const std::optional<ScannerPage::BrowserAccess> access =
      st.browserAccess ? ScannerPage::browserAccess(m) : std::nullopt;
  p.browserAccess->fill(access, [this, access]() -> QWidget* {
    if (!access) return nullptr;
    auto* inner = new QWidget;
    QVBoxLayout* layout = column(inner, 9);
    QHBoxLayout* title = row();
    title->addWidget(symbol(QStringLiteral("sidebar.right"), 14, paper(), inner));
    title->addWidget(text(access->title, pixels(14, QFont::DemiBold), paper(), true, inner), 1);
    layout->addLayout(title);
    layout->addWidget(text(access->text, pixels(13), look.fade, true, inner));
    auto* button = new QPushButton(inner);
    button->setEnabled(access->enabled);
    button->setMinimumHeight(36);
    button->setAccessibleName(access->button);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                                         " padding: 4px 12px; font-weight: 600; }")
                              .arg(css(look.ember), css(ink())) +
                          focusRingRule());
    QHBoxLayout* label = row(button);
    label->setContentsMargins(12, 4, 12, 4);
    label->addStretch();
    if (access->spinner) label->addWidget(new Spinner(14, button));
    QLabel* caption = text(access->button, pixels(13, QFont::DemiBold), ink(), true, button);
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    caption->setMaximumHeight(2 * QFontMetrics(caption->font()).lineSpacing());
    label->addWidget(caption);
    label->addStretch();
    connect(button, &QPushButton::clicked, this, [this] { ScannerPage::pressBrowserAccess(m); });
    layout->addWidget(button);
    auto* frame = new CurveBox(look.tile);
    QVBoxLayout* framed = column(frame, 0);
    framed->setContentsMargins(15, 15, 15, 15);
    framed->addWidget(inner);
    return frame;
  });
  p.tracked->fill(st.tracked ? std::optional(trackedListContent(s)) : std::nullopt,
                  [this, on = st.tracked]() -> QWidget* { return on ? trackedList() : nullptr; });
  p.projectsButton->trailing = st.projects ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
  p.projectsButton->update();
}

void ScannerView::buildReport() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  p.banner = new QWidget(page);
  QHBoxLayout* banner = row(p.banner);
  QLabel* mark = symbol(QStringLiteral("testtube.2"), 13, orange(), p.banner);
  banner->addWidget(mark);
  banner->addWidget(
      text(::tr(QStringLiteral("Demo")) + QStringLiteral(" · AI"), pixels(13), orange(), false, p.banner));
  banner->addStretch();
  QPushButton* clear = flat(::tr(QStringLiteral("Clear")), pixels(13), look.ember, p.banner);
  connect(clear, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->resetProfile();
  });
  banner->addWidget(clear);
  p.handleLine = text(QString(), pixels(13), orange(), false, page);
  p.divider = divider(page);
  QHBoxLayout* line = row();
  line->setContentsMargins(11, 11, 11, 11);
  auto* sample = new RowButton(line, true, page);
  line->addWidget(symbol(QStringLiteral("play.circle.fill"), 14, look.ember, sample));
  const QString sampleTitle = ::tr(QStringLiteral("Demo")) + QStringLiteral(" · KOL · AI");
  line->addWidget(text(sampleTitle, pixels(13), look.ember, false, sample));
  line->addStretch();
  line->addWidget(symbol(QStringLiteral("chevron.right"), 11, look.ember, sample));
  sample->setAccessibleName(sampleTitle);
  connect(sample, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->example();
  });
  p.sample = sample;
}

void ScannerView::updateReport() {
  Parts& p = *parts;
  p.handleLine->setText(s.handle->isEmpty() ? QString() : u'@' + s.handle.get());
  const QString locale = userLocale();
  p.mentions->fill(mentionsContent(s, locale), [this] { return topMentions(); });
  const bool card = placesTopCard(s);
  p.topCard->fill(card ? std::optional(topCardContent(s, locale)) : std::nullopt,
                  [this, card]() -> QWidget* { return card ? topCard() : nullptr; });
  const bool actions = placesReaderActions(s);
  p.readerActions->fill(actions ? std::optional(readerActionsContent(s, locale)) : std::nullopt,
                        [this, actions]() -> QWidget* { return actions ? readerActions() : nullptr; });
  p.publicPanel->fill(publicPanelContent(s, locale), [this] { return publicPanel(); });
  p.selectedPanel->present(SelectedPanel::panel(s, locale));
  const ScannerPage::ProjectStrip strip = ScannerPage::projectStrip(s, locale);
  p.projectStrip->fill(std::pair(strip, s.topEnabled.get() && !s.showingSample.get()), [this, strip]() -> QWidget* {
    if (strip.checking) return text(*strip.checking, caption(), look.fade, true, nullptr);
    if (!strip.box) return nullptr;
    auto* box = new CurveBox(look.tile);
    QVBoxLayout* layout = column(box, 8);
    layout->setContentsMargins(12, 12, 12, 12);
    QHBoxLayout* head = row();
    head->addWidget(symbol(QStringLiteral("square.stack.3d.up.fill"), 11, paper(), box));
    head->addWidget(text(strip.header, caption(), paper(), false, box));
    head->addStretch();
    head->addWidget(text(QStringLiteral("DefiLlama"), caption(), look.fade, false, box));
    layout->addLayout(head);
    for (const ScannerPage::ProjectRow& r : strip.rows) {
      QHBoxLayout* line = row(nullptr, 6);
      line->addWidget(text(r.name, pixels(13, QFont::Medium), paper(), false, box));
      line->addStretch();
      line->addWidget(text(r.detail, caption(), look.fade, false, box));
      layout->addLayout(line);
    }
    if (!strip.tickers.isEmpty()) layout->addWidget(tickerButtons(strip.tickers));
    for (const QString& c : strip.contracts) {
      QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      mono.setPixelSize(11);
      auto* address = new FitLabel(mono, 0.7, look.fade, box);
      address->setLine(c);
      address->setTextInteractionFlags(Qt::TextSelectableByMouse);
      address->setLayoutDirection(Qt::LeftToRight);
      layout->addWidget(address);
    }
    return box;
  });
}

QString ScannerPanels::topControlTitle(const ScannerModel& s) {
  return QStringLiteral("DorEREd · @") + (s.handle->isEmpty() ? QStringLiteral("name") : s.handle.get());
}

bool ScannerPanels::placesRobinPanel(const ScannerModel& s) {
  return !s.setup.get() && s.robinActive.get() && s.selected.get() == XReport::tokens && s.robinEnabled.get();
}

bool ScannerPanels::placesSavedHistory(const ScannerModel& s) {
  return !s.setup.get() && s.robinActive.get();
}

bool ScannerPanels::placesSavedPreview(const ScannerModel& s) {
  return placesSavedHistory(s) && s.selected.get() == XReport::tokens &&
         (!s.robinEnabled.get() || s.robinNotTracked.get() || s.robinIssue.get());
}

bool ScannerPanels::placesTopCard(const ScannerModel& s) {
  if (s.selected.get() != XReport::tokens || !s.topEnabled.get() || s.showingSample.get()) return false;
  // The card's waiting row says "Checking…": only where a load runs or ran. Nothing loads without
  // an account, and the ZodivA view loads only once the switch is turned on there.
  if (s.handle->isEmpty()) return false;
  return !s.robinActive.get() || s.topStats.get() || s.topIssue.get() || s.topTask;
}

std::variant<ScannerPanels::WaitingRow, ScannerPanels::StatsCard> ScannerPanels::topCardContent(const ScannerModel& s,
                                                                                                const QString& locale) {
  const std::optional<TopStats>& stats = s.topStats.get();
  if (!stats) {
    const std::optional<QString>& issue = s.topIssue.get();
    return WaitingRow{QStringLiteral("DorEREd · ") + issue.value_or(::tr(QStringLiteral("Checking…"))),
                      issue.has_value()};
  }
  const QString none = QStringLiteral("—");
  StatsCard card;
  card.title = u'@' + stats->handle;
  card.profile = kolPage(stats->handle);
  if (stats->measuredAt) card.measured = firstCharacters(*stats->measuredAt);
  const std::optional<qint64> followers = stats->followers ? stats->followers->count : std::nullopt;
  const std::optional<double> views =
      stats->averages && stats->averages->views ? stats->averages->views->average : std::nullopt;
  const std::optional<double> rate = stats->engagement ? stats->engagement->rate : std::nullopt;
  const std::optional<QString> basis = stats->engagement ? stats->engagement->basis : std::nullopt;
  card.figures = {
      {::tr(QStringLiteral("Followers")), followers ? compactNumber(double(*followers), 2, locale) : none},
      {::tr(QStringLiteral("Average views")), views ? compactNumber(*views, 1, locale) : none},
      {QStringLiteral("ER · ") + basis.value_or(QStringLiteral("X")),
       rate ? formatPercent(*rate, 2, false, locale) : none},
  };
  if (stats->growth && stats->growth->d7 && stats->growth->d7->pct) {
    const double pct = *stats->growth->d7->pct;
    card.change = QStringLiteral("7d ") + formatPercent(pct, 2, true, locale);
    card.falling = pct < 0;
  }
  card.source = dorEREdHome();
  return card;
}

std::optional<ScannerPanels::MentionsPanel> ScannerPanels::mentionsContent(const ScannerModel& s,
                                                                           const QString& locale) {
  if (!s.topEnabled.get() || !s.mentionSymbol.get()) return std::nullopt;
  MentionsPanel panel;
  panel.header = u'$' + *s.mentionSymbol.get() + QStringLiteral(" · KOL");
  panel.source = dorEREdHome();
  const std::optional<TopMentions>& result = s.mentionsResult.get();
  if (!result) {
    panel.message = s.mentionsIssue->value_or(::tr(QStringLiteral("Checking…")));
    return panel;
  }
  panel.total = groupedInteger(result->total, locale);
  if (result->items.isEmpty()) panel.empty = ::tr(QStringLiteral("No matches"));
  // Of the first five entries, one that is no bare handle is left out and nothing moves up.
  for (const TopMentions::Person& person : result->items.mid(0, shownMentions)) {
    if (!bareHandle(person.handle)) continue;
    panel.rows.append({u'@' + person.handle, person.handle,
                       person.firstMentionAt ? std::optional(firstCharacters(*person.firstMentionAt)) : std::nullopt,
                       kolPage(person.handle)});
  }
  return panel;
}

QWidget* ScannerView::metric(const QString& label, const QString& value, const QColor& color) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  auto* figure = new FitLabel(pixels(16, QFont::DemiBold), 0.7, color, box);
  figure->setLine(value);
  column->addWidget(figure);
  QLabel* name = text(label, caption(), look.fade, true, box);
  name->setMaximumHeight(2 * QFontMetrics(caption()).lineSpacing());
  column->addWidget(name);
  column->addStretch();
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return box;
}

QWidget* ScannerView::card(QWidget* inner) {
  auto* frame = new CurveBox(look.tile);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(inner);
  return frame;
}

QWidget* ScannerView::topCard() {
  const auto content = topCardContent(s, userLocale());
  QPointer<ScannerModel> scanner(&s);
  if (const auto* waiting = std::get_if<WaitingRow>(&content)) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text(waiting->text, caption(), look.fade, true, row), 1);
    if (waiting->retry) {
      QPushButton* retry = flat(::tr(QStringLiteral("Retry")), caption(), look.ember, row);
      connect(retry, &QPushButton::clicked, row, [scanner] {
        if (scanner) scanner->loadTop();
      });
      layout->addWidget(retry);
    }
    return row;
  }
  const StatsCard& stats = std::get<StatsCard>(content);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* header = new QHBoxLayout;
  QPushButton* profile = flat(stats.title, pixels(14, QFont::DemiBold), look.ember, inner);
  connect(profile, &QPushButton::clicked, inner, [this, url = stats.profile] { openURL(url); });
  header->addWidget(profile);
  header->addStretch();
  if (stats.measured) header->addWidget(text(*stats.measured, caption(), look.fade, false, inner));
  column->addLayout(header);

  auto* figures = new QHBoxLayout;
  figures->setSpacing(6);
  for (const Figure& f : stats.figures) figures->addWidget(metric(f.label, f.value), 1, Qt::AlignTop);
  column->addLayout(figures);

  auto* footer = new QHBoxLayout;
  if (stats.change) {
    if (look.symbol) {
      auto* people = new QLabel(inner);
      people->setPixmap(look.symbol(QStringLiteral("person.2"), 11, paper(), devicePixelRatioF()));
      footer->addWidget(people);
    }
    footer->addWidget(text(*stats.change, caption(), stats.falling ? orange() : mint(), false, inner));
  }
  footer->addStretch();
  QPushButton* source = flat(::tr(QStringLiteral("Data: DorEREd")), caption(), look.fade, inner);
  connect(source, &QPushButton::clicked, inner, [this, url = stats.source] { openURL(url); });
  footer->addWidget(source);
  column->addLayout(footer);
  return card(inner);
}

QWidget* ScannerView::topMentions() {
  const std::optional<MentionsPanel> panel = mentionsContent(s, userLocale());
  if (!panel) return nullptr;
  QPointer<ScannerModel> scanner(&s);
  auto* inner = new QWidget;
  inner->setFont(pixels(13));
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* header = new QHBoxLayout;
  header->addWidget(text(panel->header, pixels(13, QFont::Bold), paper(), false, inner));
  if (panel->total) header->addWidget(text(*panel->total, pixels(13), look.fade, false, inner));
  header->addStretch();
  auto* clear = new QPushButton(inner);
  clear->setFlat(true);
  if (look.symbol)
    clear->setIcon(QIcon(look.symbol(QStringLiteral("xmark.circle.fill"), 14, look.fade, devicePixelRatioF())));
  clear->setToolTip(::tr(QStringLiteral("Clear")));
  clear->setAccessibleName(::tr(QStringLiteral("Clear")));
  connect(clear, &QPushButton::clicked, inner, [scanner] {
    if (scanner) scanner->closeMentions();
  });
  header->addWidget(clear);
  column->addLayout(header);

  if (panel->empty) column->addWidget(text(*panel->empty, pixels(13), look.fade, true, inner));
  if (panel->message) column->addWidget(text(*panel->message, pixels(13), look.fade, true, inner));
  for (const MentionRow& r : panel->rows) {
    auto* row = new QHBoxLayout;
    QPushButton* account = flat(r.title, pixels(13), look.ember, inner);
    connect(account, &QPushButton::clicked, inner, [scanner, handle = r.handle] {
      if (scanner) scanner->scan(handle);
    });
    row->addWidget(account);
    row->addStretch();
    if (r.date) row->addWidget(text(*r.date, pixels(13), look.fade, false, inner));
    auto* link = new QPushButton(inner);
    link->setFlat(true);
    if (look.symbol) link->setIcon(QIcon(look.symbol(QStringLiteral("link"), 13, look.fade, devicePixelRatioF())));
    link->setAccessibleName(::tr(QStringLiteral("DorEREd")));
    connect(link, &QPushButton::clicked, inner, [this, url = r.page] { openURL(url); });
    row->addWidget(link);
    column->addLayout(row);
  }

  auto* footer = new QHBoxLayout;
  footer->addWidget(text(::tr(QStringLiteral("First mention")), caption(), look.fade, false, inner));
  footer->addStretch();
  QPushButton* source = flat(::tr(QStringLiteral("Data: DorEREd")), caption(), look.fade, inner);
  connect(source, &QPushButton::clicked, inner, [this, url = panel->source] { openURL(url); });
  footer->addWidget(source);
  column->addLayout(footer);
  return card(inner);
}

QWidget* ScannerView::controlRow(const QString& title, bool state, std::function<void(bool)> set, const QString& icon) {
  auto* line = new QWidget;
  QHBoxLayout* layout = row(line, 8);
  const std::optional<QString> named = icon.isEmpty() ? std::nullopt : std::optional(icon);
  if (named) {
    QLabel* picture = ScannerWidgets::picture(line);
    picture->setPixmap(pixmap(icon, 14, look.fade));
    picture->setAccessibleName(QString());
    layout->addWidget(picture);
  }
  layout->addWidget(
      text(title, pixels(13, ScannerPage::semibold(named) ? QFont::DemiBold : QFont::Normal), paper(), true, line), 1);
  auto* toggle = new Toggle(look.ember, withAlpha(look.fade, 0.45), line);
  toggle->display(state);
  toggle->setAccessibleName(title);
  toggle->set = std::move(set);
  layout->addWidget(toggle);
  return line;
}

QWidget* ScannerView::buildControls() {
  Parts& p = *parts;
  using ScannerPage::Control;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new CurveBox(look.tile);
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 10);
  layout->setContentsMargins(13, 13, 13, 13);
  QWidget* edge = controlRow(
      ScannerPage::rightEdgeTitle(), false, [this](bool on) { ScannerPage::setRightEdge(m, on); },
      QStringLiteral("sidebar.right"));
  p.rightEdge = edge->findChild<Toggle*>();
  QLabel* browsers =
      text(QStringLiteral("Chromium · Chrome · Brave · Edge · Vivaldi"), caption(), look.fade, true, box);
  const QString linkText = ::tr(QStringLiteral("Check accessibility for Veltrax in the system settings."));
  auto* link = new PlainButton(box);
  link->symbol(QStringLiteral("exclamationmark.triangle"), 11).label(linkText, caption()).tint(orange());
  link->alignLeading = true;
  link->setAccessibleName(linkText);
  connect(link, &QAbstractButton::clicked, this, [this] { m.app.requestAccessibility(); });
  QWidget* visible = controlRow(ScannerPage::visibleTitle(), false, [scanner](bool on) {
    if (scanner) scanner->visibleEnabled = on;
  });
  p.visible = visible->findChild<Toggle*>();
  QWidget* help = look.accessHelp ? look.accessHelp() : nullptr;
  QWidget* freeX = controlRow(ScannerPage::freeXTitle(), false, [scanner](bool on) {
    if (scanner) scanner->freeX = on;
  });
  p.freeX = freeX->findChild<Toggle*>();
  QWidget* hover = look.hoverPreferences ? look.hoverPreferences() : nullptr;
  p.visibleDivider = divider(box);
  QWidget* always = divider(box);
  p.freeXDivider = divider(box);
  for (QWidget* w : {edge, static_cast<QWidget*>(browsers), static_cast<QWidget*>(link), p.visibleDivider, visible,
                     help, always, freeX, p.freeXDivider, hover})
    if (w) layout->addWidget(w);
  p.controlRows = {{Control::rightEdge, edge},
                   {Control::browsers, browsers},
                   {Control::automationLink, link},
                   {Control::visible, visible},
                   {Control::freeX, freeX}};
  if (help) p.controlRows[Control::accessHelp] = help;
  if (hover) p.controlRows[Control::hover] = hover;
  p.controls = box;
  return box;
}

void ScannerView::updateControls() {
  Parts& p = *parts;
  using ScannerPage::Control;
  const ScannerPage::Controls c = ScannerPage::controls(m, look.windowChosen && look.windowChosen());
  for (const auto& [row, widget] : p.controlRows) widget->setVisible(c.rows.contains(row));
  p.visibleDivider->setVisible(c.rows.contains(Control::visible));
  p.freeXDivider->setVisible(c.rows.contains(Control::freeX));
  p.rightEdge->display(c.rightEdge);
  p.visible->display(s.visibleEnabled.get());
  p.freeX->display(s.freeX.get());
}

QWidget* ScannerView::buildCredentials() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 11);
  auto* keyRow = new CurveBox(look.tile, box);
  QHBoxLayout* fields = row(keyRow);
  fields->setContentsMargins(11, 11, 11, 11);
  p.key = plainField(QStringLiteral("ZirArad API key"), keyRow);
  // The key is typed unseen, marked as sensitive, kept in memory only, and runs left to right.
  p.key->setEchoMode(QLineEdit::Password);
  p.key->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  p.key->setLayoutDirection(Qt::LeftToRight);
  connect(p.key, &QLineEdit::textEdited, this, [scanner](const QString& typed) {
    if (scanner) scanner->key = typed;
  });
  fields->addWidget(p.key, 1);
  p.keyClear = new QPushButton(::tr(QStringLiteral("Clear")), keyRow);
  connect(p.keyClear, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->key = QString();
  });
  fields->addWidget(p.keyClear);
  layout->addWidget(keyRow);
  p.login = flat(QStringLiteral("ZirArad · API key"), pixels(13), look.ember, box);
  connect(p.login, &QPushButton::clicked, this, [this] { openURL(ScannerHosts::current().loginPage()); });
  layout->addWidget(p.login);
  p.check = new PlainButton(box);
  p.check->alignLeading = true;
  connect(p.check, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->reloadRates();
  });
  layout->addWidget(p.check);
  QString notice = ::tr(QStringLiteral("Archive notice"));
  // The key names the text; without a translation the English one stands.
  if (notice == QStringLiteral("Archive notice"))
    notice = QStringLiteral("Reports come from the ZirArad archive with your own key and cost its credits.");
  layout->addWidget(text(notice, caption(), look.fade, true, box));
  p.credits = new Slot(box);
  layout->addWidget(p.credits);
  QWidget* automatic = controlRow(::tr(QStringLiteral("Automatic scan · 4 requests")), false, [scanner](bool on) {
    if (scanner) scanner->automaticReports = on;
  });
  automatic->setParent(box);
  p.automatic = automatic->findChild<Toggle*>();
  layout->addWidget(automatic);
  p.reportRow = new QWidget(box);
  QHBoxLayout* reports = row(p.reportRow);
  p.profile = new QPushButton(p.reportRow);
  connect(p.profile, &QPushButton::clicked, this, [scanner] {
    if (scanner) ScannerPage::fetchProfile(*scanner);
  });
  reports->addWidget(p.profile);
  reports->addStretch();
  p.batch = look.button ? look.button(QString(), true) : new QPushButton;
  p.batch->setParent(p.reportRow);
  connect(p.batch, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) ScannerPage::fetchAll(*scanner);
  });
  reports->addWidget(p.batch);
  layout->addWidget(p.reportRow);
  p.credentials = box;
  return box;
}

void ScannerView::updateCredentials() {
  Parts& p = *parts;
  const ScannerPage::Credentials c = ScannerPage::credentials(s, userLocale());
  sync(p.key, s.key.get());
  p.keyClear->setVisible(c.clear);
  p.login->setVisible(c.action == ScannerPage::KeyAction::login);
  p.check->setVisible(c.action == ScannerPage::KeyAction::check);
  const QColor tint = c.verified ? mint() : look.ember;
  p.check->symbol(c.verified ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("key"), 13)
      .label(c.checkTitle, pixels(13))
      .tint(tint);
  p.check->setAccessibleName(c.checkTitle);
  p.check->setEnabled(c.checkEnabled);
  p.credits->fill(c, [this, c]() -> QWidget* {
    auto* box = new CurveBox(look.tile);
    const QFont digits = caption();
    box->setFont(digits);
    QVBoxLayout* layout = column(box, 6);
    layout->setContentsMargins(10, 10, 10, 10);
    QHBoxLayout* head = row();
    QFont bold = digits;
    bold.setBold(true);
    head->addWidget(text(c.header, bold, paper(), false, box));
    head->addStretch();
    head->addWidget(text(c.updated, digits, look.fade, false, box));
    layout->addLayout(head);
    if (c.progress) layout->addWidget(indeterminate(box));
    if (c.rateError) layout->addWidget(text(*c.rateError, digits, orange(), true, box));
    for (const auto& [title, price] : c.rows) {
      QHBoxLayout* line = row();
      line->addWidget(text(title, digits, look.fade, false, box));
      line->addStretch();
      line->addWidget(text(price, digits, paper(), false, box));
      layout->addLayout(line);
    }
    if (c.used) {
      layout->addWidget(divider(box));
      layout->addWidget(text(*c.used, digits, look.ember, false, box));
    }
    return box;
  });
  p.automatic->display(s.automaticReports.get());
  p.automatic->setEnabled(c.automaticEnabled);
  p.reportRow->setVisible(c.reportRow);
  p.profile->setText(c.profileTitle);
  p.profile->setEnabled(c.reportsEnabled);
  p.batch->setText(c.batchTitle);
  p.batch->setAccessibleName(c.batchTitle);
  p.batch->setEnabled(c.reportsEnabled);
}

QWidget* ScannerView::buildReaderSetup() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 11);
  const RobinPanel::Control c = RobinPanel::control(s.robinEnabled.get());
  auto* robin = new QWidget(box);
  QVBoxLayout* robinColumn = column(robin, 4);
  QWidget* robinRow = controlRow(c.title, c.on, [scanner](bool on) {
    if (scanner) scanner->robinEnabled = on;
  });
  p.robin = robinRow->findChild<Toggle*>();
  robinColumn->addWidget(robinRow);
  robinColumn->addWidget(text(c.hint, caption(), look.fade, true, robin));
  layout->addWidget(robin);
  layout->addWidget(divider(box));
  auto* top = new QWidget(box);
  QVBoxLayout* topColumn = column(top, 4);
  QWidget* topRow = controlRow(topControlTitle(s), s.topEnabled.get(), [scanner](bool on) {
    if (scanner) scanner->topEnabled = on;
  });
  p.top = topRow->findChild<Toggle*>();
  p.topTitle = topRow->findChild<QLabel*>();
  topColumn->addWidget(topRow);
  topColumn->addWidget(text(::tr(QStringLiteral("Top notice")), caption(), look.fade, true, top));
  layout->addWidget(top);
  layout->addWidget(divider(box));
  layout->addWidget(text(::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · X"), pixels(13, QFont::DemiBold),
                         paper(), false, box));
  layout->addWidget(text(::tr(QStringLiteral("Provider notice")), caption(), look.fade, true, box));
  for (const KeyRow& k : readerSetupRows(s)) {
    auto* block = new QWidget(box);
    QVBoxLayout* inner = column(block, 6);
    QHBoxLayout* title = row();
    QPushButton* link = flat(k.name, pixels(13), look.ember, block);
    connect(link, &QPushButton::clicked, block, [this, url = k.account] { openURL(url); });
    title->addWidget(link);
    title->addStretch();
    title->addWidget(text(k.price, caption(), look.fade, false, block));
    inner->addLayout(title);
    auto* keyRow = new CurveBox(look.tile, block);
    QHBoxLayout* fields = row(keyRow);
    fields->setContentsMargins(10, 10, 10, 10);
    QLineEdit* field = plainField(k.placeholder, keyRow);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    field->setLayoutDirection(Qt::LeftToRight);
    connect(field, &QLineEdit::textEdited, this, [scanner, reader = k.reader](const QString& typed) {
      if (!scanner) return;
      if (reader == XReader::get)
        scanner->getSecret = typed;
      else
        scanner->twitterSecret = typed;
    });
    fields->addWidget(field, 1);
    QPushButton* clear = flat(::tr(QStringLiteral("Clear")), caption(), look.ember, keyRow);
    connect(clear, &QPushButton::clicked, this, [scanner, reader = k.reader] {
      if (!scanner) return;
      if (reader == XReader::get)
        scanner->getSecret = QString();
      else
        scanner->twitterSecret = QString();
    });
    fields->addWidget(clear);
    inner->addWidget(keyRow);
    layout->addWidget(block);
    p.readers.append({k.reader, field, clear});
  }
  const QString backTitle = ::tr(QStringLiteral("X Scanner"));
  QAbstractButton* back = look.button ? look.button(backTitle, true) : new QPushButton(backTitle);
  back->setParent(box);
  back->setIcon(icon(QStringLiteral("arrow.backward"), 13, paper()));
  back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(back, &QAbstractButton::clicked, box, [scanner] {
    if (scanner) scanner->setup = false;
  });
  layout->addWidget(back);
  p.readerSetup = box;
  return box;
}

void ScannerView::updateReaderSetup() {
  Parts& p = *parts;
  p.robin->display(s.robinEnabled.get());
  p.top->display(s.topEnabled.get());
  const QString topTitle = topControlTitle(s);
  if (p.topTitle && p.topTitle->text() != topTitle) p.topTitle->setText(topTitle);
  p.top->setAccessibleName(topTitle);
  for (const KeyRow& k : readerSetupRows(s))
    for (const Parts::Reader& r : p.readers)
      if (r.reader == k.reader) {
        sync(r.field, k.reader == XReader::get ? s.getSecret.get() : s.twitterSecret.get());
        r.clear->setVisible(k.clear);
      }
}

QWidget* ScannerView::buildLocal() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 9);
  QHBoxLayout* input = row();
  p.localField = plainField(QStringLiteral("0x…  /  $AI"), box);
  p.localField->setFont(pixels(13, QFont::Medium));
  // A pasted thread may run far past a line edit's default 32767 units; the check reads what is
  // over 64000 bytes as unread instead of seeing a cut text.
  p.localField->setMaxLength(1 << 20);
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
  ScannerPage::LocalCheck shown = c;
  shown.searchEnabled = false;
  p.localResults->fill(std::pair(shown, s.topEnabled.get() && !s.showingSample.get()), [this, c]() -> QWidget* {
    if (!c.analysed) return nullptr;
    auto* box = new QWidget;
    QVBoxLayout* layout = column(box, 9);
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

QWidget* ScannerView::addressCard(const QString& address) {
  auto* box = new CurveBox(look.tile);
  QVBoxLayout* layout = column(box, 7);
  layout->setContentsMargins(11, 11, 11, 11);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(12);
  auto* line = new FitLabel(mono, 0.72, paper(), box);
  line->setLine(address);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->setLayoutDirection(Qt::LeftToRight);
  line->setAccessibleName(address);
  layout->addWidget(line);
  if (ScannerPage::addressOpens(address)) {
    QPushButton* open = flat(QStringLiteral("Robinhood · DEX →"), caption(), mint(), box);
    connect(open, &QPushButton::clicked, this, [this, address] { ScannerPage::openToken(m, address); });
    layout->addWidget(open);
  }
  return box;
}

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
    connect(dex, &QAbstractButton::clicked, this, [this, ticker = t.ticker] { ScannerPage::openToken(m, ticker); });
    auto* dexFill = new CurveBox(withAlpha(mint(), 0.11), cell);
    column(dexFill, 0)->addWidget(dex);
    line->addWidget(dexFill, 1);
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
  if (std::exchange(stale, false)) refresh();
  if (ScannerPage::loadsOnAppear(s)) s.loadTop();
}
