/*
 * Pins which Netflix and Apple TV addresses are accepted as links and the exact address each is
 * turned into. Each row goes through the same reader; an accepted one must also name the right
 * service and survive being read again. The service titles are checked separately.
 */
#include "model/CinemaLink.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Netflix title and watch pages both end as /watch/ with the number, and a region such as /de or
// /de-en is dropped, though a region before /tudum is refused. A port is refused even when it is
// 443, the default for https.
TEST(CinemaLink, CanonicalPagesOrNothing) {
  const QString netflix = QStringLiteral("https://www.netflix.com");
  const QString apple = QStringLiteral("https://tv.apple.com");
  // Apple TV queries are filtered by parameter: playableId=abc.1-2_X stays while at=1 and the
  // fragment go. An unacceptable value, such as an empty playableId or a targetId of 129
  // characters, is left out and the link itself still stands.
  const struct {
    QString text;
    std::optional<QString> url;  // none: no link
    // Rows without a link never reach the service check, so the default matters only for accepted
    // Netflix rows.
    MovieService service = MovieService::netflix;
  } cases[] = {
      {netflix + "/title/801001?trk=123", netflix + "/watch/801001"},
      {"netflix.com/watch/801001", netflix + "/watch/801001"},
      {netflix + "/de/watch/123", netflix + "/watch/123"},
      {netflix + "/de-en/title/123", netflix + "/watch/123"},
      {netflix + "/tudum/videos/the-trailer_2#x", netflix + "/tudum/videos/the-trailer_2"},
      {netflix + "/de/tudum/videos/abc", std::nullopt},
      {netflix + "/watch/1234567890123456", std::nullopt},
      {netflix + "/WATCH/123", std::nullopt},
      {netflix + "/login", std::nullopt},
      {"https://www.netflix.com:999/watch/1", std::nullopt},
      {"https://www.netflix.com:443/watch/1", std::nullopt},
      {"https://www.netflix.com@example.com/watch/1", std::nullopt},
      {netflix + "/watch/1/../../login", std::nullopt},
      {"http://www.netflix.com/watch/1", std::nullopt},
      {"file:///watch/1", std::nullopt},
      {netflix + "/watch/1 x", std::nullopt},
      {netflix + "/watch/1\\", std::nullopt},
      {apple + "/us/movie/test/umc.cmc.sample?at=123", apple + "/us/movie/test/umc.cmc.sample", MovieService::apple},
      {apple + "/episode/umc.cmc.e1?playableId=abc.1-2_X&at=1#frag", apple + "/episode/umc.cmc.e1?playableId=abc.1-2_X",
       MovieService::apple},
      {apple + "/show/x/umc.cmc.s?playableId=&showId=a%2Bb&targetId=" + QString(129, u'a'), apple + "/show/x/umc.cmc.s",
       MovieService::apple},
      {apple + "/signin", std::nullopt},
      {apple + "/us/movie/umc.cmc.x/extra/umc.cmc.y", std::nullopt},
      {apple + "/us/movie/a%2Fb/umc.cmc.x", std::nullopt},
      {"https://tv.apple.com.example.com/movie/umc.cmc.x", std::nullopt},
      {netflix + "/watch/" + QString(2040, u'1'), std::nullopt},
      // Netflix links are rebuilt on the one host; Apple TV's keep the scheme, host and path as
      // typed. Either way the address reads back as the same link.
      {"HTTPS://WWW.NetFlix.COM//de//watch//801001/", netflix + "/watch/801001"},
      {"Netflix.com/tudum/videos/x", netflix + "/tudum/videos/x"},
      {"HTTPS://TV.Apple.COM//us//movie//umc.cmc.x/?l=en&x=1", "HTTPS://TV.Apple.COM//us//movie//umc.cmc.x/?l=en",
       MovieService::apple},
      {"tv.apple.com/clip/a%41b/umc.cmc.x?playableId=a%2Eb", apple + "/clip/a%41b/umc.cmc.x?playableId=a%2Eb",
       MovieService::apple},
      {"TV.APPLE.COM/MOVIE/umc.cmc.x", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto link = CinemaLink::from(c.text);
    EXPECT_EQ(link ? std::optional(link->url) : std::nullopt, c.url) << c.text;
    // Nothing further can be compared without a link, and going on would dereference an empty
    // optional.
    if (!link) continue;
    EXPECT_EQ(link->service, c.service) << c.text;
    // Reading the canonical address must give an equal link, so a stored address can be read again
    // without drifting.
    EXPECT_EQ(CinemaLink::from(link->url), link) << "read back: " << c.text;
  }
}

// Covers services that no row of the link table produces, so their titles are checked here alone.
TEST(CinemaLink, ServiceTitles) {
  EXPECT_EQ(MovieService(MovieService::netflix).title(), "Netflix");
  EXPECT_EQ(MovieService(MovieService::apple).title(), "Apple TV");
  EXPECT_EQ(MovieService(MovieService::prime).title(), "Prime Video");
  EXPECT_EQ(MovieService(MovieService::disney).title(), "Disney+");
}

}  // namespace
