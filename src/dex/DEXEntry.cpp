#include "dex/DEXEntry.h"

#include "dex/DEXFlow.h"
#include "dex/PlainLabel.h"
#include "dex/XContractControl.h"
#include "model/Model.h"
#include "model/ProfileEdge.h"
#include "panel/Controls.h"
#include "panel/Theme.h"
#include "platform/Regex.h"
#include "platform/Text.h"
#include "platform/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const Regex longHex(uR"re((?i)0x[a-f0-9]{64})re");
constexpr qsizetype maxText = 12000;

}  // namespace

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
    m.dexQuery = QString();
    m.dexError = ::tr(QStringLiteral("Enter a full 0x address, $ticker or supported link."));
    return;
  }
  m.dexQuery = text;
  m.dexError = QString();
}

void DEXEntry::clear(Model& m) {
  m.dexQuery = QString();
  m.dexError = QString();
}

void DEXEntry::mainAction(Model& m) {
  if (m.dexQuery->trimmed().isEmpty())
    pasteDEX(m);
  else
    submitDEX(m);
}

void DEXEntry::example(Model& m, const QString& ticker) { acceptDEX(m, DEXInput::token(ticker), false); }

DEXEntry::DEXEntry(Model& model, QWidget* parent) : QWidget(parent), m(model) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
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
  auto* title = plainLabel(::tr(QStringLiteral("DEX")), 26, content, false);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  titleRow->addWidget(title);
  titleRow->addStretch();
  auto* chain = plainLabel(::tr(QStringLiteral("Robinhood Chain")), 12, content, false);
  chain->setStyleSheet(QStringLiteral("color: #8E8E93"));
  titleRow->addWidget(chain);
  column->addLayout(titleRow);

  auto* entry = new QVBoxLayout;
  entry->setSpacing(10);
  auto* fieldRow = new QHBoxLayout;
  field = new QLineEdit(content);
  field->setPlaceholderText(::tr(QStringLiteral("Contract, $ticker or link")));
  // The placeholder goes once text is typed; screen readers keep the field's name.
  field->setAccessibleName(field->placeholderText());
  // Addresses and links read left to right, also in a right-to-left interface.
  field->setLayoutDirection(Qt::LeftToRight);
  field->setMinimumHeight(46);
  clearButton = new QPushButton(QStringLiteral("✕"), content);
  clearButton->setFlat(true);
  clearButton->setAccessibleName(::tr(QStringLiteral("Clear")));
  fieldRow->addWidget(field, 1);
  fieldRow->addWidget(clearButton);
  entry->addLayout(fieldRow);
  hint = plainLabel(QString(), 12, content);
  hint->setStyleSheet(QStringLiteral("color: #FF9F0A"));
  entry->addWidget(hint);
  mainButton = new QPushButton(content);
  mainButton->setMinimumHeight(42);
  mainButton->setStyleSheet(QStringLiteral("QPushButton { background: #00C7BE; color: black; border-radius: 21px; font-weight: 600; }"));
  entry->addWidget(mainButton);
  auto* note = plainLabel(::tr(QStringLiteral("Paste a contract or an X post link. No browser access needed.")), 12, content);
  note->setStyleSheet(QStringLiteral("color: #8E8E93"));
  entry->addWidget(note);
  column->addLayout(entry);

  auto* shortcuts = new QHBoxLayout;
  shortcuts->setSpacing(8);
  QList<QPushButton*> buttons = {clearButton, mainButton};
  for (const QString& ticker : examples) {
    auto* chip = new QPushButton(ticker, content);
    buttons << chip;
    chip->setStyleSheet(QStringLiteral("QPushButton { color: #00C7BE; padding: 7px 13px; border-radius: 14px; background: #2C2C2E; }"));
    connect(chip, &QPushButton::clicked, this, [this, ticker] { example(m, ticker); });
    shortcuts->addWidget(chip);
  }
  shortcuts->addStretch();
  auto* scanner = new QPushButton(::tr(QStringLiteral("X Scanner")), content);
  scanner->setFlat(true);
  connect(scanner, &QPushButton::clicked, this, [this] { m.openPage(Page::scanner); });
  shortcuts->addWidget(scanner);
  column->addLayout(shortcuts);
  buttons << scanner;
  // A style sheet draws no focus of its own: the card's buttons show the keyboard's focus with
  // the panel's ring and, like the panel's painted buttons, take none on a click.
  const QString ring = focusRingRule();
  // A flat button under a style sheet has to name its look, or it loses its text.
  const QString flat = QStringLiteral("QPushButton { color: %1; background: transparent; border: 2px solid transparent;"
                                      " border-radius: 6px; padding: 4px 6px; }")
                           .arg(paper().name());
  for (QPushButton* button : buttons) {
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet((button->isFlat() ? flat : button->styleSheet()) + ring);
  }

  contracts = new XContractControl(m, content);
  contracts->setContentsMargins(14, 14, 14, 14);
  column->addWidget(contracts);
  dragHint = plainLabel(::tr(QStringLiteral("You can also drag a link to the screen edge.")), 12, content);
  dragHint->setStyleSheet(QStringLiteral("color: #8E8E93"));
  column->addWidget(dragHint);
  column->addStretch();

  connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { edit(m, text); });
  connect(field, &QLineEdit::returnPressed, this, [this] { submitDEX(m); });
  connect(clearButton, &QPushButton::clicked, this, [this] {
    clear(m);
    field->setFocus();
  });
  connect(mainButton, &QPushButton::clicked, this, [this] { mainAction(m); });
  connect(&m, &ObservableObject::objectWillChange, this, [this] { QTimer::singleShot(0, this, [this] { refresh(); }); });
  refresh();
}

void DEXEntry::refresh() {
  const Look l = look(m.dexQuery.get(), m.dragDEX.get(), m.dexLeft.get());
  if (field->text() != m.dexQuery.get()) field->setText(m.dexQuery.get());
  clearButton->setVisible(l.clearShown);
  hint->setText(m.dexError.get());
  hint->setVisible(!m.dexError->isEmpty());
  mainButton->setText(l.mainTitle);
  dragHint->setVisible(l.dragHint);
  dragHint->setText((m.dexLeft.get() ? QStringLiteral("⇤ ") : QStringLiteral("⇥ ")) +
                    ::tr(QStringLiteral("You can also drag a link to the screen edge.")));
}
