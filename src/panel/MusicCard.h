#pragma once
// The music card: its decisions as plain functions (the progress row, the three keys), and the
// card that draws them from the model.

#include "ui/PageView.h"

#include <QString>

#include <vector>

class Deck;
class Model;

namespace music {

// Minutes and seconds ("1:05"), the seconds clamped to 0 … 99999 and truncated; minutes are not
// wrapped into hours, so the longest text is "1666:39". Not-a-number counts as 99999.
QString time(double seconds);
// The progress bar's filled width in a bar `width` wide: at least 1, at most the whole bar.
double fill(double width, double elapsed, double duration);

struct Key {
  QString name;    // the command it sends: "back", "play", "next"
  QString symbol;  // "backward.fill", ...
  QString help;    // translated
};
// The key row in its order; "play" shows the pause symbol while the player plays.
std::vector<Key> keys(bool playing);

// The card's state as it shows it.
struct Look {
  bool nowPlaying = false;  // a track is named: the now-playing layout, else the empty state
  QString connect;          // the empty state's button, translated
  QString elapsed, remaining;
  bool glow = false;  // the cover's gradient behind, else the flat ground
};
Look look(const Model& m);

}  // namespace music

class PlainButton;
class QLabel;
class QStackedLayout;

// `Deck.player`: the card, built once and brought up to date by `render`: its content, the
// ground behind it, clipped to the overview's card shape, and the card's outline.
class MusicCard final : public PageView {
  Q_OBJECT
public:
  explicit MusicCard(Deck& deck, QWidget* parent = nullptr);
  void render() override;

  // Heights of the two states.
  static constexpr int emptyHeight = 100, playingHeight = 86;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  // `Deck.mediaKeys`: one row of the three keys; the card holds two, one per state.
  struct Keys {
    QWidget* row = nullptr;
    std::vector<PlainButton*> buttons;
  };
  Keys keyRow(QWidget* parent, const QColor& tint);
  void renderKeys(Keys& keys, bool playing);

  Model& m;
  QStackedLayout* states = nullptr;
  QWidget* empty = nullptr;
  QWidget* playing = nullptr;
  PlainButton* connect = nullptr;
  Keys emptyKeys, playingKeys;
  QWidget* artwork = nullptr;
  QLabel* title = nullptr;
  QLabel* artist = nullptr;
  QLabel* elapsed = nullptr;
  QLabel* remaining = nullptr;
  QWidget* bar = nullptr;
};
