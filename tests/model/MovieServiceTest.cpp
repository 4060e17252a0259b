/*
 * Checks the streaming services: their names and start pages, the pages each accepts, and the
 * browser window opened for those that do not play in the panel. The services fall into two
 * groups: those in the panel accept pages and have no window script, while the others accept no
 * page and get a script for a known browser. Start pages and accepted hosts come from WebHosts,
 * which the whole process shares, so a test that loads other hosts has to put the defaults back.
 */
#include "model/CinemaLink.h"
#include "model/MovieService.h"
#include "model/WebHosts.h"
#include "platform/SettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieService, CasesRawValuesAndStartPages) {
  const struct {
    MovieService service;
    const char* raw;
    const char* page;
    bool inPanel;
  } cases[] = {
      {MovieService::netflix, "Netflix", "https://www.netflix.com/", true},
      {MovieService::apple, "Apple TV", "https://tv.apple.com/", true},
      {MovieService::prime, "Prime Video", "https://www.primevideo.com/", false},
      {MovieService::disney, "Disney+", "https://www.disneyplus.com/", false},
      {MovieService::kinopoisk, "Кинопоиск", "https://hd.kinopoisk.ru/", false},
  };
  // Stops the test when a service is added without a row here, before the loop could index past
  // the shorter list.
  ASSERT_EQ(MovieService::allCases.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(MovieService(MovieService::allCases[i]), c.service);
    EXPECT_EQ(c.service.rawValue(), QString::fromUtf8(c.raw));
    EXPECT_EQ(MovieService::from(QString::fromUtf8(c.raw)), c.service);
    EXPECT_EQ(c.service.url(), c.page);
    EXPECT_EQ(c.service.inPanel(), c.inPanel);
  }
  // The title is for display and differs from the raw value, which is Cyrillic. Reading the title
  // back fails, as the list below shows, so only the raw value can identify a service.
  EXPECT_EQ(MovieService(MovieService::kinopoisk).title(), "Kinopoisk");
  for (const char* other : {"netflix", "Netflix ", "AppleTV", "Kinopoisk", ""})
    EXPECT_FALSE(MovieService::from(QString::fromUtf8(other))) << other;
}

// A page needs https, no user name, the default port and a host of the service. Writing out port
// 443 is allowed, 8443 is not. Netflix takes its subdomains, such as help.netflix.com, while Apple
// takes single hosts: tv, idmsa and gsa pass but apple.com itself does not. The host must match at
// its end, so tv.apple.com.example.com belongs to example.com and is refused.
TEST(MovieService, AcceptedPages) {
  const struct {
    MovieService service;
    const char* url;
    bool accepted;
  } cases[] = {
      {MovieService::netflix, "https://www.netflix.com/", true},
      {MovieService::netflix, "https://netflix.com/browse", true},
      {MovieService::netflix, "https://help.netflix.com/en/node/1", true},
      {MovieService::netflix, "HTTPS://WWW.NETFLIX.COM/login", true},
      {MovieService::netflix, "https://www.netflix.com:443/", true},
      {MovieService::netflix, "https://tv.apple.com/", false},
      {MovieService::apple, "https://tv.apple.com/", true},
      {MovieService::apple, "https://idmsa.apple.com/appleauth/auth/signin", true},
      {MovieService::apple, "https://gsa.apple.com/", true},
      {MovieService::apple, "https://www.netflix.com/", false},
      {MovieService::apple, "https://tv.apple.com:8443/", false},
      {MovieService::apple, "itms-apps://tv.apple.com/", false},
      {MovieService::apple, "https://tv.apple.com.example.com/", false},
      {MovieService::apple, "https://apple.com/", false},
      {MovieService::netflix, "https://user@www.netflix.com/", false},
      {MovieService::netflix, "https://u:p@www.netflix.com/", false},
      {MovieService::netflix, "http://www.netflix.com/", false},
      {MovieService::netflix, "file:///www.netflix.com/", false},
      {MovieService::netflix, "https://example.com/", false},
      {MovieService::netflix, "about:blank", false},
      {MovieService::prime, "https://www.primevideo.com/", false},
      {MovieService::disney, "https://www.disneyplus.com/", false},
      {MovieService::kinopoisk, "https://hd.kinopoisk.ru/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.service.accepts(QString::fromUtf8(c.url)), c.accepted) << c.url;
  // Every in-panel start page is one of its own pages, and no other service's.
  EXPECT_TRUE(MovieService(MovieService::netflix).accepts(MovieService(MovieService::netflix).url()));
  EXPECT_TRUE(MovieService(MovieService::apple).accepts(MovieService(MovieService::apple).url()));
}

TEST(MovieService, HostsAreSettingsOfPlainNames) {
  MemorySettingsStore store;
  // Stored in mixed case and used in lower case.
  store.set("primeVideoHost", QStringLiteral("Prime.Test"));
  // The quote would end a string in a window script, where start pages are inserted. A value that
  // is not a plain host name is ignored and the default stays.
  store.set("netflixHost", QStringLiteral("flix.test/\"); do shell script \"x"));
  // The list replaces the default sign-in hosts and does not add to them, so idmsa.apple.com is
  // refused after the load.
  store.set("appleSignInHosts", QStringList{"signin.test", "other.test"});
  WebHosts::load(store);
  EXPECT_EQ(MovieService(MovieService::prime).url(), "https://prime.test/");
  EXPECT_EQ(MovieService(MovieService::netflix).url(), "https://www.netflix.com/");
  EXPECT_TRUE(MovieService(MovieService::apple).accepts("https://signin.test/"));
  EXPECT_FALSE(MovieService(MovieService::apple).accepts("https://idmsa.apple.com/"));
  // One bad name discards the whole list, the good one included, and the defaults apply again.
  store.set("appleSignInHosts", QStringList{"signin.test", "bad host"});
  WebHosts::load(store);
  EXPECT_TRUE(MovieService(MovieService::apple).accepts("https://idmsa.apple.com/"));
  // The hosts outlive this test. Left as they are, prime.test would break the start page checks
  // wherever they run later. A failed EXPECT does not end the test, so this line is still reached.
  WebHosts::set(WebHosts{});
}

// The window goes to the screen edge on the player's side and is centred in height. The input
// counts upwards and the result downwards from 900. In the first case the screen's centre is at
// -80 + 450 = 370, so a window 420 high reaches up to 580, and 900 - 580 gives the top, 320.
TEST(MovieService, BrowserWindowBesideThePlayer) {
  // Left of and below the origin, so a calculation that ignores the screen's own position gives
  // wrong results.
  const QRectF screen(-1440, -80, 1440, 900);
  const struct {
    QRectF side, screen;
    QRect window;
  } cases[] = {
      {{-1440, 0, 480, 420}, screen, {-1440, 320, 480, 420}},
      {{-480, 0, 480, 420}, screen, {-480, 320, 480, 420}},
      // At least 480 wide; a player wider than the screen gives the screen's width.
      {{0, 0, 360, 400}, {0, 0, 1440, 900}, {0, 0 + 900 - 450 - 210, 480, 420}},
      {{0, 0, 2000, 400}, {0, 0, 1440, 700}, {0, 900 - 350 - 350, 1440, 700}},
      // A centre exactly on the screen's centre line goes right.
      {{620, 0, 200, 400}, {0, 0, 1440, 900}, {960, 240, 480, 420}},
  };
  for (const auto& c : cases) EXPECT_EQ(MovieService::windowRect(c.side, c.screen, 900), c.window) << c.side;
}

TEST(MovieService, WindowScripts) {
  const QRect left(-1440, 320, 480, 420);
  const MovieService prime = MovieService::prime;
  // Bounds are left, top, right, bottom: -1440 + 480 = -960 and 320 + 420 = 740. QRect::right and
  // bottom would each be one less, so the sums must use width and height. The try block lets the
  // script report "opened" even when the window cannot be moved.
  EXPECT_EQ(*prime.windowScript("com.google.Chrome", left),
            "with timeout of 4 seconds\n"
            "  tell application id \"com.google.Chrome\"\n"
            "    set movieWindow to make new window\n"
            "set URL of active tab of movieWindow to \"https://www.primevideo.com/\"\n"
            "    try\n"
            "      set bounds of movieWindow to {-1440, 320, -960, 740}\n"
            "      activate\n"
            "    end try\n"
            "    return \"opened\"\n"
            "  end tell\n"
            "end timeout");
  // Safari may open the new document as a tab of an existing window. The script therefore counts
  // windows before and after, and when there are no more than before it returns early, so it does
  // not move a window the user already had.
  EXPECT_EQ(*MovieService(MovieService::disney).windowScript("com.apple.Safari", QRect(-480, 320, 480, 420)),
            "with timeout of 4 seconds\n"
            "  tell application id \"com.apple.Safari\"\n"
            "    set priorWindowCount to count windows\n"
            "set movieDocument to make new document with properties {URL:\"https://www.disneyplus.com/\"}\n"
            "if (count windows) \u2264 priorWindowCount then\n"
            "  activate\n"
            "  return \"opened\"\n"
            "end if\n"
            "set movieWindow to window 1\n"
            "    try\n"
            "      set bounds of movieWindow to {-480, 320, 0, 740}\n"
            "      activate\n"
            "    end try\n"
            "    return \"opened\"\n"
            "  end tell\n"
            "end timeout");
  // An unknown browser gives no script for any service, so the caller has to handle an empty
  // result.
  for (MovieService::Case c : MovieService::allCases) {
    EXPECT_FALSE(MovieService(c).windowScript("invalid", left));
    EXPECT_FALSE(MovieService(c).windowScript("com.brave.Browser", left));
  }
  // These two play in the panel, so even a supported browser gives them no script.
  for (MovieService service : {MovieService::netflix, MovieService::apple})
    for (const char* browser : {"com.google.Chrome", "com.apple.Safari"})
      EXPECT_FALSE(service.windowScript(browser, left));
}

// Ties two sets of rules together: a link that CinemaLink builds must pass the accepts check of
// its own service, or the panel would refuse it.
TEST(MovieService, EveryCanonicalLinkIsAnAcceptedPage) {
  for (const char* text : {"netflix.com/title/801001?trk=1", "https://tv.apple.com/us/movie/x/umc.cmc.sample?at=1"}) {
    const auto link = CinemaLink::from(QString::fromUtf8(text));
    // Ends the test here, since the next line would read an empty optional.
    ASSERT_TRUE(link) << text;
    EXPECT_TRUE(link->service.accepts(link->url)) << text;
  }
}

}  // namespace
