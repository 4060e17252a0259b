/*
 * Turns the scanner's state into widgets, either the full history panel or the short preview of
 * saved posts. On each build, SavedHistoryPanel first reduces the model to plain values with
 * optional parts, and the code here adds a widget for each part that is present. Clicks go back
 * through functions of that namespace, or to acceptScannerItem for a token. Widgets hold no state
 * of their own that must survive: a change in the model leads to a new build. Callbacks that run
 * later therefore hold copies or ask the model again, and do not refer to locals of the build.
 */
#include "scanner/SavedHistoryView.h"

#include "model/Model.h"
#include "platform/Translation.h"
#include "scanner/AddressResultsView.h"
#include "scanner/RobinPanelView.h"
#include "scanner/SavedHistoryPanel.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/Spinner.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace ScannerWidgets;
using RobinPanel::Tint;
namespace H = SavedHistoryPanel;

constexpr double captionSize = 11;

QColor mintTint() {
  return robinColor(Tint::mint);
}

QLabel* selectable(QLabel* label) {
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The fixed font replaces the one set by text(). The forced direction keeps an address in its
// written order when the interface runs from right to left.
QLabel* mono(const QString& t, QWidget* parent) {
  QLabel* label = text(t, pixels(captionSize), paper(), true, parent);
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(int(captionSize));
  label->setFont(f);
  label->setLayoutDirection(Qt::LeftToRight);
  return selectable(label);
}

// The list is captured by value because the row callback can run after this function has returned.
QWidget* evidenceList(QList<PostEvidence> cards, QWidget* parent) {
  return new LazyColumn(
      cards.size(), 10, [cards](qsizetype i, QWidget* p) { return ScannerWidgets::evidence(cards[i], p); }, parent);
}

// A ticker on mint at 10 % in a capsule.
class TickerChip final : public PlainButton {
public:
  using PlainButton::PlainButton;

protected:
  void paintEvent(QPaintEvent* e) override {
    {
      // The inner scope ends this painter before the base class paints. Qt allows one active
      // painter per widget, and the base call must come second so that the label lands on top of
      // the fill.
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      QColor back = mintTint();
      back.setAlphaF(0.1f);
      p.fillPath(capsule(QRectF(rect())), back);
    }
    PlainButton::paintEvent(e);
  }
};

QWidget* spinnerRow(const QString& t, QWidget* parent) {
  auto [box, column] = stack(parent, 0);
  auto* row = ScannerWidgets::row(nullptr, 6);
  row->addWidget(new Spinner(12, box));
  row->addWidget(text(t, pixels(captionSize), fade(), false, box));
  row->addStretch(1);
  column->addLayout(row);
  return box;
}

}  // namespace

// build() reads piece, m, s and card, so the first refresh waits until all of them are set,
// including the fallback for an empty addressCard.
SavedHistoryView::SavedHistoryView(Piece piece, Model& m, ScannerModel& s, QWidget* parent,
                                   std::function<QWidget*(const QString&)> addressCard)
    : Rebuilt(s, parent), piece(piece), m(m), s(s), card(std::move(addressCard)) {
  // The fallback makes its label without a parent, so the code that calls card has to place the
  // widget somewhere that takes ownership.
  if (!card) card = [](const QString& address) { return mono(address, nullptr); };
  refresh();
}

// Adds its parts from top to bottom: state rows, summary card, the list of the selected report,
// request rows. Everything after the state rows needs look.card.
QWidget* SavedHistoryView::panel() {
  const QString locale = userLocale();
  const H::Panel look = H::panel(s, locale);
  auto [box, column] = stack(this, 13);
  if (look.fetching) column->addWidget(spinnerRow(*look.fetching, box));
  if (look.failure) {
    auto* row = ScannerWidgets::row(nullptr, 6);
    QLabel* failure = text(*look.failure, pixels(captionSize), robinColor(Tint::orange), true, box);
    row->addWidget(failure, 1);
    auto* retry = new PlainButton(box);
    retry->label(look.retry, uiFont(captionSize)).tint(ember());
    retry->setEnabled(look.retryEnabled);
    // The view is the context object of this connection and the others below, so Qt drops them
    // when the view is destroyed and the captured this is not used afterwards.
    connect(retry, &QAbstractButton::clicked, this, [this] { H::retry(s); });
    row->addWidget(retry);
    column->addLayout(row);
  }
  if (look.checking) column->addWidget(spinnerRow(*look.checking, box));
  if (!look.card) return box;
  // Relies on look.card being set only while edgeHistory holds a value. The reference points into
  // the model, so it serves this build only; the lazy rows below capture a copy.
  const SavedXHistory& history = *s.edgeHistory.get();

  // This local hides the member of the same name for the rest of the function, which is why the
  // address list further down spells out this->card.
  auto* card = new CurveBox(tile(), box);
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(12, 12, 12, 12);
  inside->setSpacing(10);
  auto* header = ScannerWidgets::row(nullptr, 6);
  header->addWidget(symbol(QStringLiteral("externaldrive.fill"), captionSize, mintTint(), card));
  header->addWidget(text(::tr(QStringLiteral("ZirArad")), pixels(captionSize, QFont::DemiBold), paper(), false, card));
  if (look.time) {
    QLabel* time = text(*look.time, pixels(captionSize), fade(), false, card);
    time->setMinimumWidth(0);
    header->addWidget(time);
  }
  header->addStretch(1);
  // The mint tint is kept for a known amount; an unknown one is faded, so the two differ by more
  // than their wording.
  QLabel* credits = text(look.credits, pixels(captionSize), look.creditsKnown ? mintTint() : fade(), false, card);
  credits->setAccessibleName(look.credits);
  header->addWidget(credits);
  inside->addLayout(header);
  if (look.nothingSaved) inside->addWidget(text(*look.nothingSaved, pixels(13), fade(), true, card));
  if (const std::optional<H::Overview>& o = look.overview) {
    if (o->name) inside->addWidget(text(*o->name, pixels(13, QFont::DemiBold), paper(), true, card));
    if (o->handles) {
      auto* row = ScannerWidgets::row(nullptr, 2);
      row->addWidget(text(*o->handles, pixels(12, QFont::Medium), paper(), true, card), 1);
      row->addWidget(symbol(QStringLiteral("chevron.right"), captionSize, fade(), card));
      auto* handles = new RowButton(row, false, card);
      // The row shows handles, which do not tell where it leads, so assistive tools get the
      // report's title instead.
      handles->setAccessibleName(title(XReport::names));
      connect(handles, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::names); });
      inside->addWidget(handles);
    }
    // The heading row folds and unfolds the mentions. Unfolded, a list with one entry per mention
    // follows; folded, a single line of tickers, which unfolds the list when clicked.
    if (o->mentions) {
      inside->addWidget(divider(card));
      auto* row = ScannerWidgets::row(nullptr, 6);
      row->addWidget(text(*o->mentions, pixels(captionSize), fade(), false, card), 1);
      row->addWidget(symbol(o->expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), captionSize,
                            fade(), card));
      auto* toggle = new RowButton(row, false, card);
      toggle->setAccessibleName(*o->mentions);
      connect(toggle, &QAbstractButton::clicked, this, [this] { H::toggleMentions(s); });
      inside->addWidget(toggle);
      if (o->expanded) {
        // Copied out of the model, because rows can still be made after edgeHistory has been
        // replaced or cleared.
        const QList<XResult::Mention> mentions = history.mentions;
        // Made with the first row, once for the whole list.
        auto index = std::make_shared<std::optional<QHash<QString, qsizetype>>>();
        inside->addWidget(new LazyColumn(
            mentions.size(), 9,
            [this, mentions, history, locale, index](qsizetype i, QWidget* p) {
              // Copies of the row callback share one map through the pointer, which also lets this
              // callback fill it although its own captures are const. The optional tells a map not
              // yet made from one that came out empty.
              if (!*index) *index = H::postsByID(history);
              const H::Token t = H::savedToken(mentions[i], history, locale, &**index);
              auto [tokenBox, tokenColumn] = stack(p, 5);
              auto* line = ScannerWidgets::row(nullptr, 6);
              line->addWidget(text(t.symbol, pixels(13, QFont::DemiBold), paper(), false, tokenBox));
              line->addWidget(text(t.date, pixels(captionSize), fade(), false, tokenBox));
              line->addStretch(1);
              if (t.dex) {
                auto* dex = new PlainButton(tokenBox);
                dex->label(QStringLiteral("DEX →"), uiFont(13, QFont::DemiBold)).tint(mintTint());
                // The click happens after t is gone, so the address is copied for the lambda.
                const QString address = *t.dex;
                connect(dex, &QAbstractButton::clicked, this,
                        [this, address] { acceptScannerItem(m, DEXInput::token(address)); });
                line->addWidget(dex);
              }
              tokenColumn->addLayout(line);
              if (t.address) tokenColumn->addWidget(mono(*t.address, tokenBox));
              if (t.post) tokenColumn->addWidget(ScannerWidgets::evidence(*t.post, tokenBox));
              return tokenBox;
            },
            card));
      } else {
        auto* row2 = ScannerWidgets::row(nullptr, 0);
        row2->addWidget(text(o->tickers, pixels(13, QFont::DemiBold), mintTint(), true, card), 1);
        auto* tickers = new RowButton(row2, false, card);
        tickers->setAccessibleName(o->tickers);
        connect(tickers, &QAbstractButton::clicked, this, [this] { H::expandMentions(s); });
        inside->addWidget(tickers);
      }
    }
    if (o->symbolsTitle) {
      inside->addWidget(text(*o->symbolsTitle, pixels(captionSize), fade(), false, card));
      auto* strip = new QScrollArea(card);
      // One pixel more than the 30 px chips, so they fit without vertical scrolling. Both scroll
      // bars are hidden, as there is no room for them at this height.
      strip->setFixedHeight(31);
      strip->setFrameShape(QFrame::NoFrame);
      strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // The holder grows to the width of the strip when the chips need less; the stretch after the
      // last chip then takes the spare room and keeps them together at the leading edge.
      strip->setWidgetResizable(true);
      strip->setFocusPolicy(Qt::NoFocus);  // its tickers are the stops
      // The strip sits on the card: no background of its own.
      QPalette onCard = strip->palette();
      onCard.setColor(QPalette::Window, tile());
      strip->setPalette(onCard);
      strip->viewport()->setPalette(onCard);
      auto* holder = new QWidget(strip);
      holder->setPalette(onCard);
      auto* row = new QHBoxLayout(holder);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(7);
      for (const QString& symbolText : o->symbols) {
        auto* chip = new TickerChip(holder);
        chip->label(symbolText, uiFont(13, QFont::DemiBold)).tint(mintTint());
        // The size hint depends on the label, so it is read after the label is set. The extra 20
        // px make room for the round ends: a hint of 42 gives a chip of 62 by 30.
        chip->setFixedSize(chip->sizeHint().width() + 20, 30);
        chip->setAccessibleName(symbolText);
        connect(chip, &QAbstractButton::clicked, this,
                [this, symbolText] { acceptScannerItem(m, DEXInput::token(symbolText)); });
        row->addWidget(chip);
      }
      row->addStretch(1);
      // The holder is handed over with its layout complete, since a scroll area does not show a
      // widget whose layout is added later. The strip owns it from here on.
      strip->setWidget(holder);
      inside->addWidget(strip);
    }
    auto* footer = ScannerWidgets::row(nullptr, 6);
    // Captures by reference, which is fine because it is called only within this block, while
    // footer and card are in scope.
    auto footerButton = [&](const QString& label, const QString& icon) {
      auto* b = new PlainButton(card);
      b->symbol(icon, captionSize).label(label, uiFont(captionSize)).tint(fade());
      footer->addWidget(b);
      return b;
    };
    QAbstractButton* posts = footerButton(o->footer.posts, QStringLiteral("text.alignleft"));
    posts->setEnabled(o->footer.postsEnabled);
    // Posts and addresses come from the same report; the last argument chooses the side, true for
    // posts and false for addresses.
    connect(posts, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::addresses, true); });
    footer->addStretch(1);
    // The second stretch comes only with this button. With it the button sits between the two
    // others, and without it the first stretch alone pushes the last button to the far edge.
    if (o->footer.addresses) {
      QAbstractButton* addresses = footerButton(*o->footer.addresses, QStringLiteral("number"));
      connect(addresses, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::addresses, false); });
      footer->addStretch(1);
    }
    QAbstractButton* deleted = footerButton(o->footer.deleted, QStringLiteral("trash"));
    // The title goes in front for assistive tools, because the visible text is accompanied only by
    // an icon.
    deleted->setAccessibleName(title(XReport::deleted) + QStringLiteral(" · ") + o->footer.deleted);
    connect(deleted, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::deleted); });
    inside->addLayout(footer);
  }
  column->addWidget(card);

  if (look.detail) {
    // Computed from the selected report and the posts or addresses choice. An empty message,
    // names, the picker and cards are tested one by one, so any combination is laid out.
    const H::Detail d = H::savedDetail(history, s.selected.get(), s.edgePosts.get(), locale);
    if (d.empty) column->addWidget(text(*d.empty, pixels(captionSize), fade(), false, box));
    if (!d.names.isEmpty()) {
      column->addWidget(text(d.lastSeen, pixels(captionSize), fade(), false, box));
      for (const H::Detail::Name& n : d.names) {
        auto* row = ScannerWidgets::row(nullptr, 6);
        row->setContentsMargins(0, 3, 0, 3);
        row->addWidget(selectable(text(n.handle, pixels(13, QFont::Medium), paper(), false, box)));
        row->addStretch(1);
        row->addWidget(text(n.date, pixels(captionSize), fade(), false, box));
        column->addLayout(row);
      }
    }
    // postsSegment stands for the pair: addressesSegment is read below without a test of its own,
    // so savedDetail has to set both or neither.
    if (d.postsSegment) {
      auto* picker = new QWidget(box);
      picker->setObjectName(QStringLiteral("postPicker"));
      auto* row = ScannerWidgets::row(nullptr, 2);
      row->setContentsMargins(2, 2, 2, 2);
      picker->setLayout(row);
      // Segments on a card, the chosen one lit.
      picker->setAttribute(Qt::WA_StyledBackground);
      // The object name limits the card background to the picker itself, leaving the buttons
      // transparent. arg() fills the markers by number and not by position, so %4, paper at 40/255
      // or about 16 % opacity, may stand before %3.
      picker->setStyleSheet(
          QStringLiteral("#postPicker { background: %1; border-radius: 8px; }"
                         "QToolButton { background: transparent; color: %2; border: none; border-radius: 6px;"
                         " padding: 4px; font-size: 12px; }"
                         "QToolButton:checked { background: %4; color: %3; }")
              .arg(css(tile()), css(fade()), css(paper()), css(withAlpha(paper(), 40 / 255.0))));
      // Exclusive, so checking one segment unchecks the other and a click on the checked one does
      // not clear it.
      auto* group = new QButtonGroup(picker);
      group->setExclusive(true);
      for (const auto& [label, value] : {std::pair{*d.postsSegment, true}, std::pair{*d.addressesSegment, false}}) {
        auto* segment = new QToolButton(picker);
        segment->setText(label);
        segment->setCheckable(true);
        // Setting the state from code does not emit clicked, so building the picker does not call
        // choosePosts and cannot set off another rebuild that way.
        segment->setChecked(d.posts == value);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(segment);
        connect(segment, &QAbstractButton::clicked, this, [this, value] { H::choosePosts(s, value); });
        row->addWidget(segment);
      }
      column->addWidget(picker);
      if (d.addresses)
        column->addWidget(new AddressResultsView(
            s,
            [this] {
              // Asks the model on each call and does not keep the hits of this build. If the
              // history has been closed in the meantime, the list is empty.
              const std::optional<SavedXHistory>& h = s.edgeHistory.get();
              return h ? h->hits : QList<PostAddress>();
            },
            false, this->card, box));
    }
    if (!d.cards.isEmpty()) column->addWidget(evidenceList(d.cards, box));
  }

  for (const H::Request& r : look.requests) {
    auto* row = ScannerWidgets::row(nullptr, 6);
    row->setContentsMargins(12, 12, 12, 12);
    row->addWidget(symbol(QStringLiteral("arrow.down.circle"), 13, ember(), box));
    row->addWidget(text(r.title, pixels(13, QFont::Medium), ember(), false, box));
    row->addStretch(1);
    row->addWidget(text(r.cost, pixels(captionSize), ember(), false, box));
    auto* button = new RowButton(row, true, box);
    setPlainToolTip(button, r.help);
    button->setAccessibleName(r.title + QStringLiteral(" · ") + r.cost);
    // Copied because r refers into look, which ends with this function, while the click comes
    // later.
    const XReport kind = r.kind;
    connect(button, &QAbstractButton::clicked, this, [this, kind] { H::request(s, kind); });
    column->addWidget(button);
  }
  return box;
}

// Without a preview the result is an empty box and not null, so build() still returns a widget.
// The heading and every post below lead to the same place, the posts side of the addresses report.
QWidget* SavedHistoryView::preview() {
  const QString locale = userLocale();
  auto [box, column] = stack(this, 13);
  const std::optional<H::Preview> look = H::savedPostsPreview(s, locale);
  if (!look) return box;
  auto* head = ScannerWidgets::row(nullptr, 6);
  head->addWidget(text(look->title, pixels(13, QFont::DemiBold), paper(), false, box), 1);
  head->addWidget(symbol(QStringLiteral("chevron.right"), captionSize, fade(), box));
  auto* header = new RowButton(head, false, box);
  header->setAccessibleName(look->title);
  connect(header, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::addresses, true); });
  column->addWidget(header);
  for (const H::Preview::Card& c : look->posts) {
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(11, 11, 11, 11);
    lines->setSpacing(5);
    lines->addWidget(text(c.date, pixels(captionSize), fade(), false, box));
    auto* body = new ClampedText(3, box);
    body->setFont(uiFont(13));
    // Changes a copy of the label's own palette, so only the text colour differs and its other
    // colours stay.
    QPalette palette = body->palette();
    palette.setColor(QPalette::WindowText, paper());
    body->setPalette(palette);
    body->setText(c.text);
    lines->addWidget(body);
    auto* post = new RowButton(lines, true, box);
    // The body is limited to 3, so the whole text is given to assistive tools here.
    post->setAccessibleName(c.text);
    connect(post, &QAbstractButton::clicked, this, [this] { H::show(s, XReport::addresses, true); });
    column->addWidget(post);
  }
  return box;
}
