#pragma once
// The player's surface: the dark outline at the docked edge, the control bar, the editing panel
// (the source list) while the link editor is open, and the player area with whichever source
// the player holds. Built once; each change of the player lays the same widgets out again, so
// the web view shown stays the same page. Its decisions are MovieLook's.

#include "video/MovieLook.h"

#include <QWidget>

class SideMovie;

class MovieSurface final : public QWidget {
  Q_OBJECT
public:
  explicit MovieSurface(SideMovie& movie, QWidget* parent = nullptr);
  ~MovieSurface() override;

  // Lays the player's current state out; coalesced, on the next turn of the loop, since the
  // player announces a change before it stores it.
  void refresh();
  // Stops following the player, which is about to let go of this surface.
  void detach();

  MovieLook look() const;
  static MovieLook::State state(const SideMovie& movie);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void apply();

  SideMovie* movie;
  bool pending = false;
  struct Parts;
  Parts* parts;
};
