#pragma once
// The page header of the pages without filter tabs: Back, and on the DEX and scanner pages
// "Move panel" and the close button.

#include <QMargins>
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
  // Room for the focus ring around each button's content.
  static constexpr QMargins pad{5, 3, 5, 3};

private:
  Deck& deck;
};
