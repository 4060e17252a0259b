/*
 * Builds the report part of the scanner page and keeps it in step with the model. buildReport
 * makes the widgets that stay and wires their clicks. updateReport then computes each panel's
 * content from the model and hands it to that panel's slot, with a function that builds the
 * widget. topCard and topMentions are two of those builders: they read their content from the
 * model again and return a fresh framed widget, or a bare row or nothing. Clicks go back to the
 * model through guarded pointers, or open a web page.
 */
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "scanner/SelectedPanelView.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace ScannerPanels;

// Must run before updateReport, which writes to handleLine without testing it. The parts made here
// get `page` as parent but are not put in a layout here.
void ScannerView::buildReport() {
  Parts& p = *parts;
  // The click handlers hold a copy of this guarded pointer instead of the model itself. It turns
  // null when the model is destroyed, so a late click does nothing.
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
  // The layout goes to the button while still empty and is filled afterwards, because the labels
  // need the button as their parent.
  QHBoxLayout* line = row();
  line->setContentsMargins(11, 11, 11, 11);
  auto* sample = new RowButton(line, true, page);
  line->addWidget(symbol(QStringLiteral("play.circle.fill"), 14, look.ember, sample));
  const QString sampleTitle = ::tr(QStringLiteral("Demo")) + QStringLiteral(" · KOL · AI");
  line->addWidget(text(sampleTitle, pixels(13), look.ember, false, sample));
  line->addStretch();
  line->addWidget(symbol(QStringLiteral("chevron.right"), 11, look.ember, sample));
  // The visible title sits in a child label, so the button needs the name set on itself for screen
  // readers.
  sample->setAccessibleName(sampleTitle);
  connect(sample, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->example();
  });
  p.sample = sample;
}

// Content is computed afresh from the model on each call. A panel that has no place gets an empty
// value and a builder that returns null.
void ScannerView::updateReport() {
  Parts& p = *parts;
  // The "@" is joined only to a handle that exists: "abc" gives "@abc", while an empty handle
  // gives an empty line and not a lone "@".
  p.handleLine->setText(s.handle->isEmpty() ? QString() : u'@' + s.handle.get());
  const QString locale = userLocale();
  p.mentions->fill(mentionsContent(s, locale), [this] { return topMentions(); });
  const bool card = placesTopCard(s);
  // topCardContent runs only when the card is placed. The same flag is copied into the builder, so
  // the value and the widget agree on whether there is a card.
  p.topCard->fill(card ? std::optional(topCardContent(s, locale)) : std::nullopt,
                  [this, card]() -> QWidget* { return card ? topCard() : nullptr; });
  const bool actions = placesReaderActions(s);
  p.readerActions->fill(actions ? std::optional(readerActionsContent(s, locale)) : std::nullopt,
                        [this, actions]() -> QWidget* { return actions ? readerActions() : nullptr; });
  p.publicPanel->fill(publicPanelContent(s, locale), [this] { return publicPanel(); });
  p.selectedPanel->present(SelectedPanel::panel(s, locale));
  const ScannerPage::ProjectStrip strip = ScannerPage::projectStrip(s, locale);
  // The value joins the strip with whether the DorEREd switch is on and no example is shown. The
  // builder itself reads only the strip, which it holds as a copy.
  p.projectStrip->fill(std::pair(strip, s.topEnabled.get() && !s.showingSample.get()), [this, strip]() -> QWidget* {
    // The checking line wins over the box: while it is set, it is the whole strip, even if there
    // are rows. With neither, the strip has no widget.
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
      // A contract is set in a fixed-width font, can be selected with the mouse for copying, and
      // runs left to right even when the interface runs the other way.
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

// One figure of the DorEREd card, the value above its label. The caller must place the returned
// widget, which has no parent yet.
QWidget* ScannerView::metric(const QString& label, const QString& value, const QColor& color) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  auto* figure = new FitLabel(pixels(16, QFont::DemiBold), 0.7, color, box);
  figure->setLine(value);
  column->addWidget(figure);
  QLabel* name = text(label, caption(), look.fade, true, box);
  // Caps the label at two lines: with a line spacing of 14 pixels it gets at most 28, so a long
  // translation can't stretch the whole row of figures.
  name->setMaximumHeight(2 * QFontMetrics(caption()).lineSpacing());
  column->addWidget(name);
  // Takes up the spare height below, so value and label stay at the top of the box.
  column->addStretch();
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return box;
}

// Adding `inner` to the layout makes the frame its parent, so the caller hands it over and from
// then on places only the returned frame.
QWidget* ScannerView::card(QWidget* inner) {
  auto* frame = new CurveBox(look.tile);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(inner);
  return frame;
}

// Returns one of two shapes: a bare line, with Retry if asked for, while there are no figures, or
// the full card inside a frame.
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
  // Can't throw here: the variant has two alternatives, and the waiting one has already returned
  // above.
  const StatsCard& stats = std::get<StatsCard>(content);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* header = new QHBoxLayout;
  QPushButton* profile = flat(stats.title, pixels(14, QFont::DemiBold), look.ember, inner);
  // The address is copied into the handler because `content` is a local value, gone long before a
  // click. The same holds for the source link below.
  connect(profile, &QPushButton::clicked, inner, [this, url = stats.profile] { openURL(url); });
  header->addWidget(profile);
  header->addStretch();
  if (stats.measured) header->addWidget(text(*stats.measured, caption(), look.fade, false, inner));
  column->addLayout(header);

  auto* figures = new QHBoxLayout;
  figures->setSpacing(6);
  // Equal stretch gives the figures equal claims on the width, and the top alignment keeps their
  // values on one line when a label wraps.
  for (const Figure& f : stats.figures) figures->addWidget(metric(f.label, f.value), 1, Qt::AlignTop);
  column->addLayout(figures);

  auto* footer = new QHBoxLayout;
  if (stats.change) {
    // The symbol hook may be unset; the change then stands without its picture.
    if (look.symbol) {
      auto* people = new QLabel(inner);
      people->setPixmap(look.symbol(QStringLiteral("person.2"), 11, paper(), devicePixelRatioF()));
      footer->addWidget(people);
    }
    // Only a change below zero is orange, so an unchanged count is drawn in mint like a rise.
    footer->addWidget(text(*stats.change, caption(), stats.falling ? orange() : mint(), false, inner));
  }
  footer->addStretch();
  QPushButton* source = flat(::tr(QStringLiteral("Data: DorEREd")), caption(), look.fade, inner);
  connect(source, &QPushButton::clicked, inner, [this, url = stats.source] { openURL(url); });
  footer->addWidget(source);
  column->addLayout(footer);
  return card(inner);
}

// Returns null when there is nothing to show, as while the switch is off or no lookup is open.
// Otherwise builds the header, the notes, one row per mentioner and the footer.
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

  // The empty note and the message are independent of each other and of the rows, so the panel can
  // show rows and a message together.
  if (panel->empty) column->addWidget(text(*panel->empty, pixels(13), look.fade, true, inner));
  if (panel->message) column->addWidget(text(*panel->message, pixels(13), look.fade, true, inner));
  for (const MentionRow& r : panel->rows) {
    auto* row = new QHBoxLayout;
    QPushButton* account = flat(r.title, pixels(13), look.ember, inner);
    // The handler scans the plain handle, not the title, which carries an added "@". It keeps its
    // own copy, since `panel` ends with this method.
    connect(account, &QPushButton::clicked, inner, [scanner, handle = r.handle] {
      if (scanner) scanner->scan(handle);
    });
    row->addWidget(account);
    row->addStretch();
    if (r.date) row->addWidget(text(*r.date, pixels(13), look.fade, false, inner));
    auto* link = new QPushButton(inner);
    link->setFlat(true);
    if (look.symbol) link->setIcon(QIcon(look.symbol(QStringLiteral("link"), 13, look.fade, devicePixelRatioF())));
    // The button has no text, only an icon at most, so this name is what tells a screen reader
    // where it leads.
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
