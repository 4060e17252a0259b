/*
 * Builds the DEX entry card and keeps it in step with the model. Typing goes through `edit` into
 * the query and error of `m.dex`; the model's change signals then queue `refresh`, which writes
 * the state back into the widgets. `look` derives the button's title and symbols from plain
 * values, without touching a widget. The buttons call the small static actions, which work on the
 * model alone, so the widgets hold no state of their own that has to be saved.
 */
#include "dex/DEXEntry.h"

#include "dex/ChartFormats.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/SymbolMark.h"
#include "dex/XContractControl.h"
#include "model/Model.h"
#include "model/ProfileEdge.h"
#include "platform/Regex.h"
#include "platform/Text.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/ScrollPage.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Finds 0x and 64 hex digits anywhere in the text, in either case. A contract address has 40
// digits and doesn't match.
const Regex longHex(uR"re((?i)0x[a-f0-9]{64})re");
// Counted in UTF-8 bytes, not characters: 6,001 letters of two bytes each are already too long.
constexpr qsizetype maxText = 12000;
constexpr int mainGap = 6;

}  // namespace

// The order of the cases matters: blank text wins over a profile, and a profile over a DEX search.
// Spaces alone count as blank for the title but still show the Clear button, since there is
// something to clear. "@name" gives X Scanner, "$name" without a profile handle gives Open in DEX.
DEXEntry::Look DEXEntry::look(const QString& query, bool dragDEX, bool dexLeft) {
  Look out;
  out.clearShown = !query.isEmpty();
  const bool empty = query.trimmed().isEmpty();
  const bool profile = query.startsWith(u'@') || ProfileEdge::handle(query).has_value();
  if (empty) {
    out.mainTitle = ::tr(QStringLiteral("Paste and open"));
    out.mainSymbol = QStringLiteral("doc.on.clipboard");
  } else if (profile) {
    out.mainTitle = ::tr(QStringLiteral("X Scanner"));
    out.mainSymbol = QStringLiteral("person.crop.circle");
  } else {
    out.mainTitle = ::tr(QStringLiteral("Open in DEX"));
    out.mainSymbol = QStringLiteral("chart.line.uptrend.xyaxis");
  }
  out.dragHint = dragDEX;
  out.dragSymbol = dexLeft ? QStringLiteral("arrow.left.to.line") : QStringLiteral("arrow.right.to.line");
  return out;
}

void DEXEntry::edit(Model& m, const QString& text) {
  // A key never stays in the field: the whole text goes, not just the edit.
  if (utf8Size(text) > maxText || denies(longHex.contains(text))) {
    // The field still holds the refused text at this point; `refresh` finds that it differs from
    // the query and empties it.
    m.dex->query = QString();
    m.dex->error = ::tr(QStringLiteral("Enter a full 0x address, $ticker or supported link."));
    return;
  }
  m.dex->query = text;
  // An accepted edit also takes away the message about the one before.
  m.dex->error = QString();
}

void DEXEntry::clear(Model& m) {
  m.dex->query = QString();
  m.dex->error = QString();
}

// Uses the same blank test as `look`, so the button does what its title says. A profile goes
// through `submitDEX` as well, not through a branch here.
void DEXEntry::mainAction(Model& m) {
  if (m.dex->query->trimmed().isEmpty())
    pasteDEX(m);
  else
    submitDEX(m);
}

// The input is built from the ticker directly and doesn't pass through `edit`.
void DEXEntry::example(Model& m, const QString& ticker) {
  acceptDEX(m, DEXInput::token(ticker), false);
}

QColor DEXEntry::outline(bool editing) {
  QColor c = editing ? ember() : paper();
  c.setAlphaF(editing ? 0.8f : 0.06f);
  return c;
}

namespace {

// The field row's ground: `tile` in the theme's curve, outlined inside its edge.
class FieldFrame final : public QWidget {
public:
  FieldFrame(QWidget* parent) : QWidget(parent) {}
  // Set after the frame is built, so painting has to cope with null; the QPointer also clears
  // itself when the field is destroyed.
  QPointer<QLineEdit> field;

  // Focus events go to the line edit, not to this frame; without the filter the outline would keep
  // its old colour. The event itself is passed on, so the field still handles it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    return QWidget::eventFilter(watched, event);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF box = QRectF(rect());
    paintCard(p, box);
    p.setPen(QPen(DEXEntry::outline(field && field->hasFocus()), 1));
    // A pen of width 1 covers half a unit on either side of its path; the inset keeps the whole
    // line inside the widget.
    p.drawPath(curve(box.adjusted(0.5, 0.5, -0.5, -0.5)));
  }
};

class Dot final : public QWidget {
public:
  Dot(QColor fill, QWidget* parent) : QWidget(parent), fill(std::move(fill)) { setFixedSize(6, 6); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()));
  }

private:
  QColor fill;
};

QLabel* wrapping(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
  QLabel* label = plainLabel(text, font, colour, parent);
  label->setWordWrap(true);
  return label;
}

// The symbol as a button's icon; `gap` points of nothing after it part it from the title.
QIcon symbolIcon(const QString& name, double size, const QColor& tint, const QWidget& on, double gap = 0) {
  // The pixmap is drawn for this widget's pixel density at the time of the call.
  const qreal ratio = on.devicePixelRatioF();
  const QPixmap symbol = Symbols::pixmap(name, size, tint, ratio);
  if (gap == 0) return QIcon(symbol);
  // Sizes here are device pixels: a 14-point symbol with a gap of 6 at ratio 2 makes a pixmap 40
  // wide, which counts as 20 points once the ratio is set.
  QPixmap padded(QSize(int(std::lround((size + gap) * ratio)), symbol.height()));
  // Before painting, so that the painter works in points and the symbol keeps its size.
  padded.setDevicePixelRatio(ratio);
  padded.fill(Qt::transparent);
  // The painter is a temporary and ends with this statement, so the pixmap is no longer being
  // painted on when the icon copies it.
  QPainter(&padded).drawPixmap(0, 0, symbol);
  return QIcon(padded);
}

}  // namespace

// Lays out the card from top to bottom, then styles the buttons in one loop, then connects the
// signals. Texts and visibility that depend on the model are left blank here and filled by the
// `refresh` at the end.
DEXEntry::DEXEntry(Model& model, QWidget* parent) : QWidget(parent), m(model) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  slimScrollBars(scroll);
  // Tab goes to the card's controls: the area itself would be a stop without a name.
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(16);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(9);
  titleRow->addWidget(new SymbolMark(QStringLiteral("chart.line.uptrend.xyaxis"), 22, mint(), content));
  titleRow->addWidget(plainLabel(::tr(QStringLiteral("DEX")), uiFont(26, QFont::Bold), paper(), content));
  titleRow->addStretch();
  auto* badge = new QHBoxLayout;
  badge->setSpacing(5);
  badge->addWidget(new Dot(mint(), content));
  badge->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(12, QFont::Medium), fade(), content));
  titleRow->addLayout(badge);
  column->addLayout(titleRow);

  auto* entry = new QVBoxLayout;
  entry->setSpacing(10);
  auto* frame = new FieldFrame(content);
  frame->setFixedHeight(46);
  auto* fieldRow = new QHBoxLayout(frame);
  fieldRow->setContentsMargins(13, 0, 13, 0);
  fieldRow->setSpacing(9);
  fieldRow->addWidget(new SymbolMark(QStringLiteral("magnifyingglass"), 14, fade(), frame));
  field = new QLineEdit(frame);
  frame->field = field;
  // Lets the frame repaint its outline when the field gains or loses focus.
  field->installEventFilter(frame);
  field->setFrame(false);
  field->setFont(uiFont(14));
  QPalette bare = field->palette();
  // The frame paints the ground, so the field's own must be see-through.
  bare.setColor(QPalette::Base, Qt::transparent);
  bare.setColor(QPalette::Text, paper());
  field->setPalette(bare);
  field->setPlaceholderText(::tr(QStringLiteral("Contract, $ticker or link")));
  // The placeholder goes once text is typed; screen readers keep the field's name.
  field->setAccessibleName(field->placeholderText());
  // Addresses and links read left to right, also in a right-to-left interface.
  field->setLayoutDirection(Qt::LeftToRight);
  clearButton = new QPushButton(frame);
  clearButton->setFlat(true);
  clearButton->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), 14, fade(), *this));
  clearButton->setIconSize(QSize(14, 14));
  clearButton->setAccessibleName(::tr(QStringLiteral("Clear")));
  fieldRow->addWidget(field, 1);
  fieldRow->addWidget(clearButton);
  entry->addWidget(frame);
  hint = wrapping(QString(), uiFont(12), orange(), content);
  entry->addWidget(hint);
  mainButton = new QPushButton(content);
  mainButton->setMinimumHeight(42);
  mainButton->setFont(uiFont(14, QFont::DemiBold));
  // Includes the gap built into the icon; a size of 14 by 14 would shrink the symbol to make the
  // padded picture fit.
  mainButton->setIconSize(QSize(14 + mainGap, 14));
  mainButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid transparent;"
                                           " border-radius: 21px; }")
                                .arg(css(mint()), css(ink())));
  entry->addWidget(mainButton);
  entry->addWidget(wrapping(::tr(QStringLiteral("Paste a contract or an X post link. No browser access needed.")),
                            uiFont(12), fade(), content));
  column->addLayout(entry);

  auto* shortcuts = new QHBoxLayout;
  shortcuts->setSpacing(8);
  // Buttons in this list get the keyboard focus rule and ring below; the chips and the scanner
  // button join as they are made.
  QList<QPushButton*> buttons = {clearButton, mainButton};
  const QFont chipFont = uiFont(13, QFont::DemiBold);
  // The capsule's ends are half its height: the text's line, the 7-point padding above and below.
  const int chipHeight = QFontMetrics(chipFont).height() + 14;
  for (const QString& ticker : examples) {
    auto* chip = new QPushButton(ticker, content);
    buttons << chip;
    chip->setFont(chipFont);
    // Fixed because the corner radius is computed from it: a text line of 17 gives a height of 31
    // and a radius of 15. The 14 added above is 5 of padding and 2 of border on both sides.
    chip->setFixedHeight(chipHeight);
    // The transparent border holds the focus ring's place; the fill runs under it.
    chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 2px solid transparent;"
                                       " padding: 5px 11px; border-radius: %3px; }")
                            .arg(css(mint()), css(tile()))
                            .arg(chipHeight / 2));
    connect(chip, &QPushButton::clicked, this, [this, ticker] { example(m, ticker); });
    shortcuts->addWidget(chip);
  }
  shortcuts->addStretch();
  auto* scanner = new QPushButton(::tr(QStringLiteral("X Scanner")), content);
  scanner->setFlat(true);
  scanner->setFont(uiFont(14));
  connect(scanner, &QPushButton::clicked, this, [this] { m.app.openPage(Page::scanner); });
  shortcuts->addWidget(scanner);
  column->addLayout(shortcuts);
  buttons << scanner;
  // A style sheet draws no focus of its own: the card's buttons show the keyboard's focus with
  // the panel's ring and, like the panel's painted buttons, take none on a click.
  const QString ring = focusRingRule();
  // A flat button under a style sheet has to name its look, or it loses its text.
  const auto flat = [](const QColor& colour) {
    return QStringLiteral(
               "QPushButton { color: %1; background: transparent; border: 2px solid transparent;"
               " border-radius: 6px; padding: 4px 6px; }")
        .arg(css(colour));
  };
  for (QPushButton* button : buttons) {
    button->setFocusPolicy(Qt::TabFocus);
    // A new style sheet replaces the old one, so the ring is appended to the sheet a button
    // already has. The flat buttons have none yet and get theirs here.
    button->setStyleSheet((button->isFlat() ? flat(button == scanner ? ember() : paper()) : button->styleSheet()) +
                          ring);
  }

  auto* contractsBox = new CurveBox(tile(), content);
  auto* contractsPadding = new QVBoxLayout(contractsBox);
  contractsPadding->setContentsMargins(14, 14, 14, 14);
  contracts = new XContractControl(m, contractsBox);
  contractsPadding->addWidget(contracts);
  column->addWidget(contractsBox);

  dragRow = new QWidget(content);
  auto* dragLine = new QHBoxLayout(dragRow);
  dragLine->setContentsMargins(0, 0, 0, 0);
  dragLine->setSpacing(6);
  dragMark = new SymbolMark(QString(), 12, fade(), dragRow);
  dragLine->addWidget(dragMark);
  dragHint =
      wrapping(::tr(QStringLiteral("You can also drag a link to the screen edge.")), uiFont(12), fade(), dragRow);
  dragLine->addWidget(dragHint, 1);
  column->addWidget(dragRow);
  column->addStretch();

  // `textEdited` reports the user's edits only. `textChanged` would also fire for the `setText` in
  // `refresh` and send the model's own text back through `edit`.
  connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { edit(m, text); });
  // Return submits even when the field is blank; pasting is left to the main button.
  connect(field, &QLineEdit::returnPressed, this, [this] { submitDEX(m); });
  connect(clearButton, &QPushButton::clicked, this, [this] {
    clear(m);
    // Clear is hidden once the query is empty, so the focus goes to the field and typing can go
    // on.
    field->setFocus();
  });
  connect(mainButton, &QPushButton::clicked, this, [this] { mainAction(m); });
  // Waits for the next turn of the event loop, so `refresh` reads the values after the code that
  // changed them has finished. With `this` as context, a pending call is dropped when the card is
  // destroyed.
  const auto later = [this] { QTimer::singleShot(0, this, [this] { refresh(); }); };
  connect(&m, &ObservableObject::objectWillChange, this, later);
  connect(m.dex.get(), &ObservableObject::objectWillChange, this, later);
  refresh();
}

// Copies the model's state into the widgets and writes nothing back, so it can run any number of
// times in a row.
void DEXEntry::refresh() {
  const Look l = look(m.dex->query.get(), m.dragDEX.get(), m.dexLeft.get());
  // Only on a difference: `setText` moves the cursor to the end, which would disturb typing in the
  // middle of the text.
  if (field->text() != m.dex->query.get()) field->setText(m.dex->query.get());
  clearButton->setVisible(l.clearShown);
  hint->setText(m.dex->error.get());
  // Hidden rather than left empty, so the layout keeps no space for it.
  hint->setVisible(!m.dex->error->isEmpty());
  mainButton->setText(l.mainTitle);
  // The icon is drawn anew only when the symbol changes, not on each keystroke.
  if (mainSymbol != l.mainSymbol) {
    mainSymbol = l.mainSymbol;
    mainButton->setIcon(symbolIcon(mainSymbol, 14, ink(), *this, mainGap));
  }
  dragRow->setVisible(l.dragHint);
  dragMark->setSymbol(l.dragSymbol);
}
