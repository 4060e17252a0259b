// Streaming pages and window mirrors. Neither is built yet: a streaming link opens nothing, no
// mirror starts, and stopping them ends nothing but the picker's flag.
#include "video/SideMovie.h"

void SideMovie::launch(MovieService service, std::optional<CinemaLink> given) {
  (void)service;
  (void)given;
}

void SideMovie::stopWindow() {
  selection = nullptr;
  if (feed.get()) {
    feed.get()->stop();
    feed = nullptr;
  }
  if (choosing.get()) choosing = false;
}

void SideMovie::stopCinema() {
  if (!cinema.get()) return;
  cinema.get()->stop();
  cinema = nullptr;
}

void SideMovie::chooseWindow() {}
