#pragma once
// The streaming services the side player knows. Netflix and Apple TV play inside the player;
// the other three open their start page in a browser window at the player's edge. Start pages
// and accepted hosts are host settings (WebHosts).

#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class MovieService {
public:
  enum Case { netflix, apple, prime, disney, kinopoisk };
  constexpr MovieService(Case c) : value(c) {}
  constexpr operator Case() const { return value; }

  // Every case in the order of the service buttons.
  static constexpr std::array<Case, 5> allCases{netflix, apple, prime, disney, kinopoisk};
  // The service of exactly one of the five raw values, compared byte for byte.
  static std::optional<MovieService> from(const QString& rawValue);

  QString rawValue() const;
  QString id() const { return rawValue(); }
  // The name every view shows; Kinopoisk's is written in Russian for a Russian interface.
  QString title() const;
  // The start page: https, the service's start host, path "/".
  QString url() const;
  bool inPanel() const { return value == netflix || value == apple; }
  // Whether the inline page may load `url` for this service: https, no user or password, the
  // default port at most, exactly one of the service's own or sign-in hosts.
  bool accepts(const QString& url) const;

  // The browser window's frame beside the player, in a script window's top-left space: `side`
  // (the player) and `screen` (its visible frame) are in the bottom-left space, `top` is the
  // primary screen's maximum y.
  static QRect windowRect(const QRectF& side, const QRectF& screen, double top);
  // The script that opens the start page in a new window of Safari or Chrome at `rect`; none for
  // in-panel services and every other browser.
  std::optional<QString> windowScript(const QString& browser, const QRect& rect) const;

private:
  Case value;
};
