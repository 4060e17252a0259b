#pragma once
// A page of a supported streaming service. The services' page rules come with the side player;
// until then no text is recognised as one.

#include <QString>

#include <optional>

enum class MovieService { netflix, appleTV, primeVideo, disneyPlus, kinopoisk };

struct CinemaLink {
  MovieService service;
  QString url;
  static std::optional<CinemaLink> from(const QString&) { return std::nullopt; }
};
