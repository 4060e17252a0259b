#pragma once
// A title page of a streaming service the side player shows inside the panel (Netflix, Apple TV),
// in its canonical form. Made only by `from`; parsing `url` again gives an equal link.

#include "model/MovieService.h"

#include <QString>

#include <optional>

struct CinemaLink {
  MovieService service;
  QString url;  // the canonical address, absolute

  bool operator==(const CinemaLink&) const = default;

  // Netflix watch and title pages (an optional locale first) become the watch page on the "www."
  // host without query; Netflix video pages under "tudum" likewise. Apple TV movie, episode,
  // show, clip and sporting-event pages keep their path and only the known query items. https
  // only, no user, password or port, no dot segments, at most 2048 bytes, no white space or
  // backslash anywhere.
  static std::optional<CinemaLink> from(const QString& text);
};
