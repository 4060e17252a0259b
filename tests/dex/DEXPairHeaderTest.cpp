// The token pictures: the circular image and its placeholder, the search-result icon and the
// pair header with its popover, loading through the cache from the test server.
#include "dex/ChartFormats.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXPairHeader.h"
#include "dex/DEXSearchIcon.h"
#include "dex/DEXTab.h"
#include "dex/DEXTokenImage.h"
#include "dex/Pictures.h"
#include "dex/SearchFixtures.h"
#include "dex/ToServer.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using namespace pictures;

TEST(DEXTokenImage, PlaceholderLetters) {
  struct Case {
    QString label, letters;
  };
  // Counts characters as a reader sees them, not UTF-16 units: the rocket is one, and an e with
  // its combining accent is one. Upper-casing comes after the cut, so "ßa" gives three letters,
  // "SSA".
  const Case cases[] = {{"weth", "WE"}, {"WETH / USDC", "WE"}, {"$ai", "$A"}, {"a", "A"},
                        {"", ""},       {"🚀moon", "🚀M"},       {"ßa", "SSA"}, {"e\u0301tat", "E\u0301T"}};
  for (const Case& c : cases) EXPECT_EQ(DEXTokenImage::letters(c.label), c.letters) << c.label;
  // The letters are 0.36 of the diameter: 26 × 0.36 = 9.36 and 128 × 0.36 = 46.08.
  EXPECT_DOUBLE_EQ(DEXTokenImage::letterSize(26), 9.36);
  EXPECT_DOUBLE_EQ(DEXTokenImage::letterSize(128), 46.08);
}

TEST(DEXTokenImage, ABitmapFillsTheCircle) {
  const auto paint = [](const std::optional<QImage>& bitmap) {
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(qRgb(10, 20, 30));
    QPainter p(&canvas);
    // Paints over a known background colour, so a pixel that still has it was left untouched.
    DEXTokenImage::paint(p, QRectF(0, 0, 100, 100), bitmap, QStringLiteral("wx"));
    return canvas;
  };
  // A wide picture: the height meets the circle, the sides are cut. Red left third, green
  // middle, blue right third: the circle shows only green.
  QImage wide(300, 100, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 100; ++y)
      wide.setPixel(x, y, x < 100 ? qRgb(255, 0, 0) : x < 200 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
  const QImage drawn = paint(wide);
  EXPECT_EQ(drawn.pixelColor(50, 50), QColor(0, 255, 0));
  // Tells filling from fitting. Filled at scale 1, this point shows column 110 of the picture,
  // which is green. Fitted to the width, it would show column 30, which is red.
  EXPECT_EQ(drawn.pixelColor(10, 50), QColor(0, 255, 0));
  // Outside the circle the background stays.
  EXPECT_EQ(drawn.pixelColor(2, 2), QColor(10, 20, 30));
  // A transparent picture shows what lies behind it: no disc under a bitmap.
  QImage clear(50, 50, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  // This point is 20 from the centre and so well inside the circle.
  EXPECT_EQ(paint(clear).pixelColor(50, 70), QColor(10, 20, 30));
  // Without one, the mint disc.
  QColor disc = paint(std::nullopt).pixelColor(20, 50);
  // The point is 30 from the centre, inside the circle. The test asks only for clearly more green
  // than the background's 20, so the exact shade can change with the theme.
  EXPECT_GT(disc.green(), 20 + 10);
}

// The cache is given public hosts, but its client sends the requests to the local server, which
// answers by path alone. The client and the cache refer to the members above them, so the
// declaration order must stay.
struct Pictures : ::testing::Test {
  FakeClock clock;
  TestHttpServer server;
  ToServer client{clock, server};
  DEXArtworkCache cache{client, clock, {QUrl("https://api.dexscreener.com"), QUrl("https://api.geckoterminal.com")}};
  const QByteArray pairsPath = "/tokens/v1/robinhood/" + weth.toUtf8();
  const QByteArray geckoPath = "/api/v2/networks/robinhood/tokens/" + weth.toUtf8();

  // The delay lets a test decide which of two pictures arrives first, or make an answer come too
  // late.
  static TestHttpReply picture(int w, int h, std::chrono::milliseconds delay = {}) {
    return {200, {{"Content-Type", "image/png"}}, encode(halves(w, h), "PNG"), delay};
  }
  // info is pasted in as raw JSON, so it has to be a complete JSON value. It is the part that
  // names the logo and the cover.
  static QByteArray pairs(const char* info) {
    return R"([{"chainId": "robinhood", "dexId": "uniswap", "pairAddress": "0xaaaa",
      "baseToken": {"address": ")" +
           weth.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": "WETH"},
      "quoteToken": {"address": "0x1111111111111111111111111111111111111111", "symbol": "USDC"},
      "priceUsd": "3012.55", "info": )" +
           QByteArray(info) + "}]";
  }
  // image is raw JSON too, so a string has to bring its own quotes.
  static QByteArray gecko(const char* image) {
    return R"({"data": {"id": "robinhood_)" + weth.toUtf8() + R"(", "type": "token", "attributes": {"address": ")" +
           weth.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": "WETH", "image_url": )" + image + "}}}";
  }
  // Compares the whole path with the requests received so far. Use it inside a wait when the
  // request may still be on its way.
  bool asked(const QByteArray& path) const {
    for (const auto& r : server.requests())
      if (r.path == path) return true;
    return false;
  }
};

TEST_F(Pictures, TheHeaderShowsLogoAndCoverAndTheirPopover) {
  server.serve("GET", pairsPath, TestHttpReply::json(pairs(R"({"imageUrl": "https://dd.dexscreener.com/logo.png",
                                           "header": "https://dd.dexscreener.com/header.png"})")));
  // The logo is held back by 150 ms so that the cover, served at once, gets there first.
  server.serve("GET", "/logo.png", picture(40, 40, std::chrono::milliseconds(150)));
  server.serve("GET", "/header.png", picture(300, 100));
  DEXPairHeader header(weth, cache);
  header.setTexts(QStringLiteral("WETH / USDC"), QStringLiteral("Uniswap V3"));
  header.resize(380, 40);
  // Nothing is there yet: a click opens nothing.
  header.toggle();
  EXPECT_FALSE(header.expanded());
  header.show();
  // The cover arrived first but waits for the logo.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= 3; }, 5000));
  // Long enough for the cover to arrive, but shorter than the logo's 150 ms delay.
  QTest::qWait(50);
  EXPECT_FALSE(header.cover());
  ASSERT_TRUE(QTest::qWaitFor([&] { return header.logo() && header.cover(); }, 5000));
  EXPECT_EQ(header.logo()->size(), QSize(40, 40));
  // DEX Screener supplied a logo, so GeckoTerminal was not needed.
  EXPECT_FALSE(asked(geckoPath));

  header.toggle();
  ASSERT_TRUE(header.expanded());
  const auto images = header.popup()->findChildren<DEXTokenImage*>();
  ASSERT_EQ(images.size(), 1);
  // With a cover the popover shows the logo at 50; without one it is 128, as the next test checks.
  EXPECT_EQ(images.front()->diameter(), 50);
  QStringList texts;
  for (QLabel* l : header.popup()->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(weth));
  EXPECT_TRUE(texts.contains(QStringLiteral("WETH / USDC")));
  header.toggle();
  EXPECT_FALSE(header.expanded());
}

TEST_F(Pictures, WithoutADEXScreenerLogoGeckoTerminalIsAsked) {
  // DEX Screener refuses; GeckoTerminal knows the token.
  server.serve("GET", pairsPath, TestHttpReply::json("{}", 429));
  server.serve("GET", geckoPath, TestHttpReply::json(gecko(R"("https://assets.geckoterminal.com/w.png")")));
  server.serve("GET", "/w.png", picture(64, 64));
  DEXPairHeader header(weth, cache);
  header.setTexts(QStringLiteral("WETH / USDC"), QStringLiteral("Uniswap V3"));
  header.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return header.logo().has_value(); }, 5000));
  // The fallback brings a logo only, and the header works without a cover.
  EXPECT_FALSE(header.cover());
  header.toggle();
  ASSERT_TRUE(header.expanded());
  EXPECT_EQ(header.popup()->findChildren<DEXTokenImage*>().front()->diameter(), 128);
  header.toggle();
}

TEST_F(Pictures, NoPictureAnywhereLeavesThePlaceholder) {
  // The pair data does name a logo, but on a host that is not accepted. That counts as having no
  // logo, so GeckoTerminal is asked next.
  server.serve("GET", pairsPath, TestHttpReply::json(pairs(R"({"imageUrl": "https://evil.example/a.png"})")));
  server.serve("GET", geckoPath, TestHttpReply::json("{}", 404));
  DEXPairHeader header(weth, cache);
  header.setTexts(QStringLiteral("weth / USDC"), QStringLiteral("Uniswap V3"));
  header.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked(geckoPath); }, 5000));
  // The 404 changes nothing that can be seen, so there is nothing to wait for; this gives the
  // reply time to be handled.
  QTest::qWait(50);
  EXPECT_FALSE(header.logo());
  // The image keeps the pair's text as its label, from which the placeholder letters are made.
  EXPECT_EQ(header.findChild<DEXTokenImage*>()->label(), QStringLiteral("weth / USDC"));
  header.toggle();
  // With neither logo nor cover, a click opens nothing even after loading has ended.
  EXPECT_FALSE(header.expanded());
  // No request went to the refused host.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Pictures, ASearchIconLoadsWhileShownAndDropsALateAnswer) {
  server.serve("GET", "/a.png", picture(32, 32, std::chrono::milliseconds(200)));
  auto icon = std::make_unique<DEXSearchIcon>(QStringLiteral("https://dd.dexscreener.com/a.png"),
                                              QStringLiteral("WETH"), cache);
  icon->show();
  // The icon must be hidden while its request is under way. Hidden any earlier, it would not show
  // that a late answer is dropped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().empty(); }, 5000));
  icon->hide();  // a new search replaces the rows
  // Twice the reply's 200 ms delay, so the answer would have been shown by now if it had been
  // accepted.
  QTest::qWait(400);
  EXPECT_FALSE(icon->bitmap());
  icon->show();  // shown again: the placeholder, then the logo
  EXPECT_FALSE(icon->bitmap());
  ASSERT_TRUE(QTest::qWaitFor([&] { return icon->bitmap().has_value(); }, 5000));
  // Another address: the old logo goes at once.
  icon->setRaw(QStringLiteral("http://dd.dexscreener.com/b.png"));
  EXPECT_FALSE(icon->bitmap());
  const size_t sent = server.requests().size();
  QTest::qWait(50);
  EXPECT_EQ(server.requests().size(), sent);  // an unencrypted address is never fetched
  // An icon without an address sends no request and draws its letters from the label.
  DEXSearchIcon none(std::nullopt, QStringLiteral("AI"), cache);
  none.show();
  QTest::qWait(20);
  EXPECT_EQ(server.requests().size(), sent);
  EXPECT_EQ(DEXTokenImage::letters(none.label()), QStringLiteral("AI"));
}

TEST(DEXTab, CornersSquareOnTheScreenSide) {
  const QRectF area(0, 0, DEXTab::areaWidth, DEXTab::areaHeight);
  const auto draw = [&](bool left, bool hot) {
    QImage image(int(area.width()), int(area.height()), QImage::Format_ARGB32);
    // Black behind the tab: a pixel cut away by a rounded corner stays black and so differs from
    // the fill.
    image.fill(Qt::black);
    QPainter p(&image);
    DEXTab{left, hot}.paint(p, area);
    return image;
  };
  for (bool hot : {false, true}) {
    const QImage left = draw(true, hot), right = draw(false, hot);
    const QColor fill = DEXTab{true, hot}.fill();
    // The tab is centred in height: the area is 40 higher than the tab's 126, which puts its top
    // at 20.
    const double top = (area.height() - DEXTab::tabHeight) / 2;
    // Two points in from a corner: inside a square corner, outside a rounded one.
    EXPECT_EQ(left.pixelColor(3, int(top) + 3), fill) << hot;
    // The left tab touches the screen edge on its left, so its right corners are the rounded ones.
    // The right tab mirrors this.
    EXPECT_NE(left.pixelColor(DEXTab::tabWidth - 4, int(top) + 3), fill) << hot;
    EXPECT_EQ(right.pixelColor(int(area.width()) - 4, int(top) + 3), fill) << hot;
    EXPECT_NE(right.pixelColor(int(area.width() - DEXTab::tabWidth) + 3, int(top) + 3), fill) << hot;
    // The left tab leaves 26 points free on its inner side.
    EXPECT_EQ((DEXTab{true, hot}.frame(area)), QRectF(0, 20, 82, 126));
    // The right tab begins at 26 and ends at 26 + 82 = 108, the full width of the area.
    EXPECT_EQ((DEXTab{false, hot}.frame(area)), QRectF(26, 20, 82, 126));
  }
  // Hovering has to change both the fill and the ink. The pixel checks above compare each state
  // with its own fill and would not notice if the two were equal.
  EXPECT_NE((DEXTab{true, true}.fill()), (DEXTab{true, false}.fill()));
  EXPECT_NE((DEXTab{true, true}.ink()), (DEXTab{true, false}.ink()));
}

}  // namespace
