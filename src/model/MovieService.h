#pragma once
// The streaming services the side player knows.

#include <QString>

enum class MovieService { netflix, apple, prime, disney, kinopoisk };

// The service's display name; Kinopoisk's is written in Russian for a Russian interface.
QString title(MovieService service);
