#include "model/MovieService.h"

#include "platform/Translation.h"

QString title(MovieService service) {
  switch (service) {
    case MovieService::netflix: return QStringLiteral("Netflix");
    case MovieService::apple: return QStringLiteral("Apple TV");
    case MovieService::prime: return QStringLiteral("Prime Video");
    case MovieService::disney: return QStringLiteral("Disney+");
    case MovieService::kinopoisk:
      return appLanguage().startsWith(u"ru") ? QStringLiteral("Кинопоиск") : QStringLiteral("Kinopoisk");
  }
  return {};
}
