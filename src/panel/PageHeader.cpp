#include "panel/PageHeader.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/Controls.h"

#include <QHBoxLayout>

PageHeader::PageHeader(Deck& d, QWidget* parent) : QWidget(parent), deck(d) {
  auto* row = new QHBoxLayout(this);
  // The buttons' pad comes out of the 14 points below the row, and out of the deck's margins at
  // the sides, so the texts stand where they would without it.
  row->setContentsMargins(0, 0, 0, 14 - 2 * pad.top());
  // Between two buttons their pads stand in for the spacing.
  row->setSpacing(0);
  back = new PlainButton(this);
  back->symbol(QStringLiteral("chevron.left"), 12).label(::tr(QStringLiteral("Back")), uiFont(12)).tint(fade());
  back->spacing = 4;
  move = new PlainButton(this);
  move->label(::tr(QStringLiteral("Move panel")), uiFont(12));
  close = new PlainButton(this);
  close->symbol(QStringLiteral("xmark.circle.fill"), 16).tint(fade());
  // Not "Back": the real Back button already has that name, and this one closes the panel.
  close->setAccessibleName(::tr(QStringLiteral("Close")));
  for (PlainButton* button : {back, move, close}) button->pad = pad;
  row->addWidget(back);
  row->addStretch(1);
  row->addWidget(move);
  row->addWidget(close);
  setMinimumHeight(back->sizeHint().height() + row->contentsMargins().bottom());

  connect(back, &QAbstractButton::clicked, this, [this] { deck::back(deck.m); });
  connect(move, &QAbstractButton::clicked, this, [this] { deck::movePanel(deck.m); });
  connect(close, &QAbstractButton::clicked, this, [this] { deck.m.app.dismiss(); });
}

void PageHeader::render() {
  const bool moves = deck::headerMovesPanel(deck.m.page.get());
  move->setVisible(moves);
  close->setVisible(moves);
}
