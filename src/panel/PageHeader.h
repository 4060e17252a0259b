#pragma once
// The page header of the pages without filter tabs: Back, and on the DEX and scanner pages
// "Move panel" and the close button.

#include <QWidget>

class Deck;
class PlainButton;

class PageHeader final : public QWidget {
  Q_OBJECT
public:
  PageHeader(Deck& deck, QWidget* parent);
  void render();

  PlainButton* back;
  PlainButton* move;
  PlainButton* close;

private:
  Deck& deck;
};
