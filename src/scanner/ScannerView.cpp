#include "scanner/ScannerView.h"

#include "model/ProfileEdge.h"
#include "model/XHandle.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/Translation.h"
#include "scanner/RobinPanel.h"
#include "scanner/RobinPanelView.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/FocusMark.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace ScannerWidgets;

namespace {

constexpr qsizetype shownMentions = 5;

QString firstCharacters(const QString& value) { return truncateGraphemes(value, 10); }

QUrl kolPage(const QString& handle) {
  return ScannerHosts::current().dorEREdPage(QStringLiteral("/kol/") + handle.toLower());
}
QUrl dorEREdHome() { return ScannerHosts::current().dorEREdPage(QString()); }

}  // namespace

ScannerView::ScannerView(Model& model, Look theme, QWidget* parent)
    : QWidget(parent), m(model), s(*model.scanner), openURL([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      look(std::move(theme)), robinPanel(new RobinPanelView(m, s, this, [this] { return readerActions(); })),
      savedHistory(new SavedHistoryView(SavedHistoryView::Piece::panel, m, s, this)),
      savedPreview(new SavedHistoryView(SavedHistoryView::Piece::preview, m, s, this)) {
  robinPanel->hide();
  savedHistory->hide();
  savedPreview->hide();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes to the page's controls: the area itself would be a stop without a name.
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  connect(&s, &ObservableObject::objectWillChange, this, &ScannerView::scheduleRefresh);
  // Of the model only the two switches of the right edge's follow matter here; its other fields
  // change many times a second while the panel slides.
  QPointer<ScannerView> self(this);
  modelSwitches = combineSignal(
      [self] {
        if (self) self->scheduleRefresh();
      },
      m.edges, m.followX);
  refresh();
}

QString ScannerView::topControlTitle(const ScannerModel& s) {
  return QStringLiteral("DorEREd · @") + (s.handle->isEmpty() ? QStringLiteral("name") : s.handle.get());
}

bool ScannerView::placesRobinPanel(const ScannerModel& s) {
  return !s.setup.get() && s.robinActive.get() && s.selected.get() == XReport::tokens && s.robinEnabled.get();
}

bool ScannerView::placesSavedHistory(const ScannerModel& s) { return !s.setup.get() && s.robinActive.get(); }

bool ScannerView::placesSavedPreview(const ScannerModel& s) {
  return placesSavedHistory(s) && s.selected.get() == XReport::tokens &&
         (!s.robinEnabled.get() || s.robinNotTracked.get() || s.robinIssue.get());
}

bool ScannerView::placesTopCard(const ScannerModel& s) {
  if (s.selected.get() != XReport::tokens || !s.topEnabled.get() || s.showingSample.get()) return false;
  // The card's waiting row says "Checking…": only where a load runs or ran. Nothing loads without
  // an account, and the ZodivA view loads only once the switch is turned on there.
  if (s.handle->isEmpty()) return false;
  return !s.robinActive.get() || s.topStats.get() || s.topIssue.get() || s.topTask;
}

std::variant<ScannerView::WaitingRow, ScannerView::StatsCard> ScannerView::topCardContent(const ScannerModel& s,
                                                                                        const QString& locale) {
  const std::optional<TopStats>& stats = s.topStats.get();
  if (!stats) {
    const std::optional<QString>& issue = s.topIssue.get();
    return WaitingRow{QStringLiteral("DorEREd · ") + issue.value_or(::tr(QStringLiteral("Checking…"))), issue.has_value()};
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
      {QStringLiteral("ER · ") + basis.value_or(QStringLiteral("X")), rate ? formatPercent(*rate, 2, false, locale) : none},
  };
  if (stats->growth && stats->growth->d7 && stats->growth->d7->pct) {
    const double pct = *stats->growth->d7->pct;
    card.change = QStringLiteral("7d ") + formatPercent(pct, 2, true, locale);
    card.falling = pct < 0;
  }
  card.source = dorEREdHome();
  return card;
}

std::optional<ScannerView::MentionsPanel> ScannerView::mentionsContent(const ScannerModel& s, const QString& locale) {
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

std::optional<ScannerView::BrowserAccess> ScannerView::browserAccessContent(const Model& m) {
  const ScannerModel& s = *m.scanner;
  if (!s.automationDenied.get() || !ProfileEdge::blockedBrowser || !m.edges.get() || !m.followX.get()) return std::nullopt;
  const QString browser = ProfileEdge::name(*ProfileEdge::blockedBrowser);
  if (s.needsBrowserSettings.get())
    return BrowserAccess{fill(::tr(QStringLiteral("Turn on accessibility for %@, then move to the right edge again.")),
                              {browser}),
                         false};
  return BrowserAccess{fill(::tr(QStringLiteral("Connect %@ to follow the X profile in its front tab.")), {browser}), true};
}

QWidget* ScannerView::controlRow(const QString& title, bool state, std::function<void(bool)> set, const QString& icon) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  if (!icon.isEmpty() && look.symbol) {
    auto* symbol = new QLabel(row);
    symbol->setPixmap(look.symbol(icon, 14, look.fade, devicePixelRatioF()));
    symbol->setAccessibleName(QString());
    layout->addWidget(symbol);
  }
  layout->addWidget(text(title, pixels(13), paper(), true, row), 1);
  QColor track = look.fade;
  track.setAlphaF(0.45);
  auto* toggle = new Toggle(look.ember, track, row);
  toggle->display(state);
  toggle->setAccessibleName(title);
  toggle->set = std::move(set);
  layout->addWidget(toggle);
  return row;
}

QWidget* ScannerView::topControl() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QPointer<ScannerModel> scanner(&s);
  column->addWidget(controlRow(topControlTitle(s), s.topEnabled.get(), [scanner](bool on) {
    if (scanner) scanner->topEnabled = on;
  }));
  column->addWidget(text(::tr(QStringLiteral("Top notice")), caption(), look.fade, true, box));
  return box;
}

QWidget* ScannerView::robinControl() {
  const RobinPanel::Control c = RobinPanel::control(s.robinEnabled.get());
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QPointer<ScannerModel> scanner(&s);
  column->addWidget(controlRow(c.title, c.on, [scanner](bool on) {
    if (scanner) scanner->robinEnabled = on;
  }));
  column->addWidget(text(c.hint, caption(), look.fade, true, box));
  return box;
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
  if (look.symbol) clear->setIcon(QIcon(look.symbol(QStringLiteral("xmark.circle.fill"), 14, look.fade, devicePixelRatioF())));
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

QWidget* ScannerView::browserAccess() {
  const std::optional<BrowserAccess> access = browserAccessContent(m);
  if (!access) return nullptr;
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(text(access->text, pixels(13), paper(), true, inner));
  if (access->connect) {
    auto* connectButton = new QPushButton(::tr(QStringLiteral("Connect")), inner);
    connect(connectButton, &QPushButton::clicked, inner, [this] {
      if (ProfileEdge::blockedBrowser) m.app.connectScanner(*ProfileEdge::blockedBrowser);
    });
    column->addWidget(connectButton, 0, Qt::AlignLeft);
  }
  return card(inner);
}

void ScannerView::scheduleRefresh() {
  // A hidden page is built again when it is shown.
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
  const int offset = scroll->verticalScrollBar()->value();
  const std::optional<FocusMark> focus = content ? FocusMark::take(*content) : std::nullopt;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(12);
  if (QWidget* access = browserAccess()) column->addWidget(access);
  if (!s.input->isEmpty())
    column->addWidget(text(s.input.get(), pixels(14, QFont::DemiBold), paper(), true, page));
  if (!s.status->isEmpty()) column->addWidget(text(s.status.get(), caption(), look.fade, true, page));
  if (!s.automaticReports.get() && !s.setup.get()) {
    for (QWidget* row : {robinControl(), topControl()}) {
      auto* divider = new QFrame(page);
      divider->setFrameShape(QFrame::HLine);
      divider->setStyleSheet(QStringLiteral("color: %1;").arg(css(look.fade)));
      column->addWidget(divider);
      column->addWidget(row);
    }
  }
  // The kept panels move into the new page, or wait hidden on the view while the page has no
  // place for them; the former page is deleted with everything else it holds.
  for (const auto& [piece, placed] : {std::pair<QWidget*, bool>{savedHistory, placesSavedHistory(s)},
                                      {robinPanel, placesRobinPanel(s)},
                                      {savedPreview, placesSavedPreview(s)}}) {
    if (placed) {
      column->addWidget(piece);
      piece->show();
    } else {
      piece->hide();
      piece->setParent(this);
    }
  }
  if (s.setup.get()) {
    column->addWidget(readerSetup());
  } else {
    if (s.handle->isEmpty())
      if (QWidget* tracked = trackedList()) column->addWidget(tracked);
    if (placesPublicNames(s)) column->addWidget(publicNames());
    if (placesPublicDeleted(s)) column->addWidget(publicDeleted());
    if (placesTopCard(s)) column->addWidget(topCard());
    if (placesReaderActions(s))
      if (QWidget* actions = readerActions()) column->addWidget(actions);
    if (QWidget* mentions = topMentions()) column->addWidget(mentions);
    if (QWidget* panel = publicPanel()) column->addWidget(panel);
  }
  column->addStretch();
  scroll->setWidget(page);  // deletes the former page
  content = page;
  if (QPointer<QWidget> field = std::exchange(focusAfterRefresh, nullptr))
    field->setFocus(Qt::OtherFocusReason);
  else if (focus)
    focus->restore(*page);
  // A new ticker lookup starts at the top of the page.
  if (s.mentionSymbol.get() != shownSymbol) {
    shownSymbol = s.mentionSymbol.get();
    scroll->verticalScrollBar()->setValue(0);
  } else {
    scroll->verticalScrollBar()->setValue(offset);
  }
}

void ScannerView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (std::exchange(stale, false)) refresh();
  // The page asks once when it comes into view, unless a load already ran or is under way.
  if (s.topEnabled.get() && !s.robinActive.get() && !s.topStats.get() && !s.topIssue.get() && !s.topTask)
    s.loadTop();
}
