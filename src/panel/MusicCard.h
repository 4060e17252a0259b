#pragma once
// The Pulse page's music card in its least form: the track and artist that play, or "Nothing
// Playing" with the connect button, on the card's ground with its outline.

#include "ui/PageView.h"

class Deck;
class QAbstractButton;
class QLabel;
class PlainButton;

class MusicCard final : public PageView {
  Q_OBJECT
public:
  MusicCard(Deck& deck, QWidget* parent);
  void render() override;
  QLabel* title;
  QLabel* artist;
  PlainButton* connectButton;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  Deck& deck;
};
