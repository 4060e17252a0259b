#include "panel/PageHeader.h"

#include "model/Model.h"
#include "panel/Controls.h"
#include "panel/Deck.h"
#include "platform/Translation.h"

#include <QHBoxLayout>

PageHeader::PageHeader(Deck& d, QWidget* parent) : QWidget(parent), deck(d) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 14);
  back = new PlainButton(this);
  back->symbol(QStringLiteral("chevron.left"), 12).label(::tr(QStringLiteral("Back")), uiFont(12)).tint(fade());
  back->spacing = 4;
  move = new PlainButton(this);
  move->label(::tr(QStringLiteral("Move panel")), uiFont(12));
  close = new PlainButton(this);
  close->symbol(QStringLiteral("xmark.circle.fill"), 16).tint(fade());
  // Not "Back": the real Back button already has that name, and this one closes the panel.
  close->setAccessibleName(::tr(QStringLiteral("Close")));
  row->addWidget(back);
  row->addStretch(1);
  row->addWidget(move);
  row->addWidget(close);
  setMinimumHeight(back->sizeHint().height() + 14);

  connect(back, &QAbstractButton::clicked, this, [this] { deck::back(deck.m); });
  connect(move, &QAbstractButton::clicked, this, [this] { deck::movePanel(deck.m); });
  connect(close, &QAbstractButton::clicked, this, [this] { deck.m.dismiss(); });
}

void PageHeader::render() {
  const bool moves = deck::headerMovesPanel(deck.m.page.get());
  move->setVisible(moves);
  close->setVisible(moves);
}
