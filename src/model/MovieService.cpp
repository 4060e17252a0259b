/*
 * Maps each streaming service to its stored name, shown name, start page and accepted hosts, and
 * works out the browser window for services that do not play in the panel. Start pages and the
 * accept check draw on the same host settings. For a browser service, `windowRect` gives the frame
 * that `windowScript` then turns into script bounds.
 */
#include "model/MovieService.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/BrowserScripts.h"
#include "platform/Translation.h"

#include <cmath>

std::optional<MovieService> MovieService::from(const QString& raw) {
  for (Case c : allCases)
    if (MovieService(c).rawValue() == raw) return MovieService(c);
  return std::nullopt;
}

QString MovieService::rawValue() const {
  switch (value) {
    case netflix:
      return QStringLiteral("Netflix");
    case apple:
      return QStringLiteral("Apple TV");
    case prime:
      return QStringLiteral("Prime Video");
    case disney:
      return QStringLiteral("Disney+");
    case kinopoisk:
      return QStringLiteral("Кинопоиск");
  }
  return {};
}

QString MovieService::title() const {
  // Only the shown name varies with the language. `from` does not recognise "Kinopoisk", so use
  // `rawValue` for anything that must be read back.
  if (value == kinopoisk && !appLanguage().startsWith(u"ru")) return QStringLiteral("Kinopoisk");
  return rawValue();
}

QString MovieService::url() const {
  const WebHosts& hosts = WebHosts::current();
  QString host;
  switch (value) {
    case netflix:
      host = QStringLiteral("www.") + hosts.netflix;
      break;
    case apple:
      host = hosts.appleTV;
      break;
    case prime:
      host = hosts.primeVideo;
      break;
    case disney:
      host = hosts.disneyPlus;
      break;
    case kinopoisk:
      host = hosts.kinopoisk;
      break;
  }
  return QStringLiteral("https://") + host + u'/';
}

bool MovieService::accepts(const QString& url) const {
  const WebHosts& hosts = WebHosts::current();
  QStringList own;
  if (value == netflix)
    own = {QStringLiteral("www.") + hosts.netflix, hosts.netflix, hosts.netflixHelp};
  else if (value == apple)
    own = QStringList{hosts.appleTV} + hosts.appleSignIn;
  else
    return false;
  const std::optional<UrlParts> parts = UrlParts::split(url);
  if (!parts || !parts->scheme || parts->scheme->toLower() != u"https") return false;
  if (parts->user || parts->password) return false;
  if (parts->port && *parts->port != u"443") return false;
  // Whole hosts are compared, so a subdomain not in the list is refused. The URL's host is
  // lowercased but the list is not, so configured hosts need to be in lower case.
  return parts->host && !parts->host->isEmpty() && own.contains(parts->host->toLower());
}

QRect MovieService::windowRect(const QRectF& side, const QRectF& screen, double top) {
  const double width = std::min(screen.width(), std::max(480.0, side.width()));
  // A 16:9 picture plus 150 for the rest: a 600-wide player gives round(337.5) + 150 = 488, and
  // the 480 minimum gives 420, both capped by the screen.
  const double height = std::min(screen.height(), std::round(width * 9 / 16) + 150);
  const double x = side.center().x() < screen.center().x() ? screen.left() : screen.right() - width;
  // Centres the window vertically and flips the axis: with `top` 1000, a screen centre at 500 and
  // height 420, y is 290.
  const double y = top - screen.center().y() - height / 2;
  // The smallest whole rectangle that holds it.
  const double left = std::floor(x), upper = std::floor(y);
  // Both edges are rounded outward before subtracting: x 10.5 and width 480 give left 10, right
  // edge 491 and width 481.
  return QRect(int(left), int(upper), int(std::ceil(x + width) - left), int(std::ceil(y + height) - upper));
}

std::optional<QString> MovieService::windowScript(const QString& browser, const QRect& rect) const {
  if (inPanel()) return std::nullopt;
  if (browser != u"com.google.Chrome" && browser != u"com.apple.Safari") return std::nullopt;
  const QString bounds =
      QStringList{QString::number(rect.left()), QString::number(rect.top()),
                  QString::number(rect.left() + rect.width()), QString::number(rect.top() + rect.height())}
          .join(QStringLiteral(", "));
  return BrowserScripts::newWindow(browser, url(), bounds);
}
