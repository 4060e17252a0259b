// The frame's stand-in for a page another feature supplies.
#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/Pages.h"
#include "ui/Controls.h"
#include "ui/ScrollPage.h"

#include <QLabel>
#include <QVBoxLayout>

PendingPage::PendingPage(Deck& d, Page p, QWidget* parent) : PageView(parent), deck(d), page(p) {
  QVBoxLayout* column = scrollPage(this, 10);
  column->addWidget(Deck::title(page == Page::dex ? QStringLiteral("DEX") : QStringLiteral("X Scanner"), this));
  detail = plainLabel(QString(), uiFont(13), fade(), this);
  detail->setWordWrap(true);
  column->addWidget(detail);
  column->addStretch(1);
}

void PendingPage::render() {
  // Until its feature supplies the page, it shows what the page is about.
  const Model& m = deck.m;
  QString about;
  if (page == Page::dex) about = m.proposedAsset.get().value_or(QString());
  detail->setText(about);
  detail->setVisible(!about.isEmpty());
}
