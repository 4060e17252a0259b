// The shared picture and pair cache against the test server, and its decoder on real files.
#include "dex/DEXArtworkCache.h"
#include "dex/Pictures.h"
#include "dex/SearchFixtures.h"
#include "dex/ToServer.h"
#include "model/PublicX.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using namespace pictures;

TEST(Thumbnail, DecodesOnlyTheFourTypesAndTurnsByEXIF) {
  const std::optional<QImage> fromPNG = DEXArtworkCache::thumbnail(encode(halves(40, 20), "PNG"));
  ASSERT_TRUE(fromPNG);
  EXPECT_EQ(fromPNG->size(), QSize(40, 20));

  // The file stores 40 × 20 pixels and an orientation tag; the swapped size shows that the tag was
  // applied.
  const std::optional<QImage> turned = DEXArtworkCache::thumbnail(jpegTurned(halves(40, 20)));
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size(), QSize(20, 40));
  // The left (red) half of the file stands at the top once turned clockwise.
  EXPECT_GT(qRed(turned->pixel(10, 5)), 200);
  // JPEG is lossy, so the colours are tested against a threshold and not for equality.
  EXPECT_GT(qBlue(turned->pixel(10, 35)), 200);

  const QByteArray webp = encode(halves(40, 20), "WEBP", 100);
  // Without the plugin the encoder yields no WebP data. Stopping here names the cause, where the
  // decoder would otherwise seem to be at fault.
  ASSERT_TRUE(webp.startsWith("RIFF")) << "no WebP writer: qt6-image-formats-plugins is missing";
  const std::optional<QImage> fromWebP = DEXArtworkCache::thumbnail(webp);
  ASSERT_TRUE(fromWebP);
  EXPECT_EQ(fromWebP->size(), QSize(40, 20));

  const std::optional<QImage> gif = DEXArtworkCache::thumbnail(gifTwoFrames());
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->size(), QSize(8, 8));
  EXPECT_EQ(QColor(gif->pixel(4, 4)), QColor(255, 0, 0)) << "not the first frame";

  // Qt reads these once their plugins are there; the cache never does.
  EXPECT_FALSE(DEXArtworkCache::thumbnail(svg()));
  EXPECT_FALSE(DEXArtworkCache::thumbnail(encode(halves(40, 20), "BMP")));
  EXPECT_FALSE(DEXArtworkCache::thumbnail(encode(halves(40, 20), "TIFF")));
  EXPECT_FALSE(DEXArtworkCache::thumbnail({}));
  // The signature is right and the rest is not, so recognising the type alone must not count as
  // success.
  EXPECT_FALSE(DEXArtworkCache::thumbnail(QByteArray("\x89PNG\r\n\x1a\n garbage", 17)));
}

TEST(Thumbnail, SizeBoundsAndScaling) {
  struct Case {
    int w, h;
    std::optional<QSize> out;
  };
  // Both sides must lie between 8 and 6144, and the area is bounded too: 6144 × 6144 is refused
  // while 4096 × 4096 passes. Large pictures shrink until the longer side is 384, or 768 for the
  // wider 1000 × 400, whose height becomes 400 × 0.768 = 307. At exactly 2:1 the bound is still
  // 384.
  const Case cases[] = {{8, 8, QSize(8, 8)},
                        {4096, 4096, QSize(384, 384)},
                        {7, 100, {}},
                        {6145, 10, {}},
                        {6144, 6144, {}},
                        {1000, 400, QSize(768, 307)},
                        {1000, 500, QSize(384, 192)},
                        {100, 6144, QSize(6, 384)}};
  for (const Case& c : cases) {
    const QByteArray file = png(c.w, c.h);
    // Makes sure that a refusal in this table comes from the dimensions and not from the file's
    // size.
    ASSERT_LE(file.size(), DEXArtworkCache::maxPicture) << c.w << "x" << c.h;
    const auto out = DEXArtworkCache::thumbnail(file);
    EXPECT_EQ(out ? std::optional(out->size()) : std::nullopt, c.out) << c.w << "x" << c.h;
  }
  // A file over 2 MiB is not even looked at.
  QByteArray big = png(8, 8);
  // The same 8 × 8 picture passes in the table above, and zeros after the end of a PNG do not
  // disturb its decoding, so the length alone explains the refusal.
  big.append(QByteArray(DEXArtworkCache::maxPicture, '\0'));
  EXPECT_FALSE(DEXArtworkCache::thumbnail(big));
}

// Runs the cache against a local server: requests for the public https addresses arrive there and
// are matched by path. The order of the members matters, since the client is built on the clock
// and the server and the cache on the client, and destruction runs the other way. Cache ages
// follow the fake clock, while the server's delays pass in real time.
class Artwork : public ::testing::Test {
protected:
  FakeClock clock;
  TestHttpServer server;
  ToServer client{clock, server};
  DEXArtworkCache cache{client, clock, {QUrl("https://api.dexscreener.com"), QUrl("https://api.geckoterminal.com")}};

  // Waits for the cache's answer. A task that never finishes is reported as a failure here and
  // returned as nullopt, so get() is not called on an outcome that has no result.
  std::optional<QImage> image(const QString& address, CancelToken token = {}) {
    auto out = awaitTask(cache.image(address, token));
    EXPECT_TRUE(out.finished);
    return out.finished ? out.get() : std::nullopt;
  }
  // The type defaults to image/png whatever the body holds, which the row with a JPEG served as
  // PNG relies on.
  static TestHttpReply picture(QByteArray body, const char* type = "image/png") {
    return {200, {{"Content-Type", type}}, std::move(body)};
  }
};

TEST_F(Artwork, KeepsPicturesAndRemembersFailuresForAMinute) {
  const QString good = QStringLiteral("https://dd.dexscreener.com/logo.png");
  server.serve("GET", "/logo.png", picture(encode(halves(40, 20), "PNG")));
  ASSERT_TRUE(image(good));
  EXPECT_EQ(server.requests().front().header("Accept"), QByteArray("image/jpeg,image/png,image/webp,image/gif"));
  ASSERT_TRUE(image(good));
  // The second call was answered from memory, so the server has still seen one request.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(cache.bitmapCount(), 1);
  // The cost is that of the decoded pixels, four bytes each, 3200 here, and not the length of the
  // file.
  EXPECT_EQ(cache.bitmapCost(), 40 * 20 * 4);

  // Refused before any request, and nothing remembered.
  EXPECT_FALSE(image(QStringLiteral("https://evil.example/logo.png")));
  EXPECT_FALSE(image(QStringLiteral("http://dd.dexscreener.com/logo.png")));
  EXPECT_FALSE(awaitTask(cache.image(std::nullopt, {})).get());
  // Still 1: the foreign host, the plain http address and the missing address sent nothing.
  EXPECT_EQ(server.requests().size(), 1u);

  const QString failing = QStringLiteral("https://dd.dexscreener.com/gone.png");
  server.serve("GET", "/gone.png", TestHttpReply::json("{}", 404));
  EXPECT_FALSE(image(failing));
  clock.advance(Seconds(30));
  // The server has a good picture from now on, yet at 30 seconds the remembered failure still
  // answers and the count stays at 2. At exactly 60 seconds it has expired and the third request
  // goes out.
  server.serve("GET", "/gone.png", picture(encode(halves(40, 20), "PNG")));
  EXPECT_FALSE(image(failing));
  EXPECT_EQ(server.requests().size(), 2u);
  clock.advance(Seconds(30));
  EXPECT_TRUE(image(failing));
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(Artwork, RefusedRepliesAreFailures) {
  const QByteArray file = encode(halves(40, 20), "PNG");
  QByteArray exact = file;
  // Pads a valid picture to exactly the limit; `over` is then one byte too long. The two rows
  // built on them differ in length and in chunking, and a chunked reply announces no length, so
  // the bytes must be counted as they arrive.
  exact.append(QByteArray(DEXArtworkCache::maxPicture - file.size(), '\0'));
  QByteArray over = exact + 'x';
  struct Case {
    const char* what;
    TestHttpReply reply;
    bool decoded;
  };
  // The web page and the reply without a type carry a valid PNG, so their headers alone decide. In
  // the last row the header names the wrong picture type and the bytes still decode: the header
  // must name an allowed type, not the true one.
  const Case cases[] = {
      {"a web page", picture(file, "text/html; charset=utf-8"), false},
      {"no type", {200, {}, file}, false},
      // Sent slowly so the connection is still open when the client gives up on the headers: a
      // short body that closes first makes Qt send the request again.
      {"announces 3,000,000 bytes",
       {200,
        {{"Content-Type", "image/png"}, {"Content-Length", "3000000"}},
        file,
        {},
        8,
        std::chrono::milliseconds(100)},
       false},
      {"exactly 2 MiB", picture(exact), true},
      {"one byte more, chunked", {200, {{"Content-Type", "image/png"}}, over, {}, 0, {}, true}, false},
      // Far more than the limit, sent slowly: the server is still sending when the client stops.
      {"10 MiB, chunked",
       {200,
        {{"Content-Type", "image/png"}},
        over + QByteArray(8 << 20, 'x'),
        {},
        65536,
        std::chrono::milliseconds(4),
        true},
       false},
      {"a redirect",
       {302, {{"Location", "https://dd.dexscreener.com/logo.png"}, {"Content-Type", "image/png"}}, file},
       false},
      {"an SVG", picture(svg(), "image/svg+xml"), false},
      {"a BMP", picture(encode(halves(40, 20), "BMP"), "image/bmp"), false},
      {"a JPEG served as PNG", picture(jpegTurned(halves(40, 20))), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A path of its own for each row keeps the cache from answering with the result of an earlier
    // one.
    const QByteArray path = "/p" + QByteArray::number(++n) + ".png";
    server.serve("GET", path, c.reply);
    const QString address = QStringLiteral("https://dd.dexscreener.com") + QString::fromLatin1(path);
    EXPECT_EQ(image(address).has_value(), c.decoded) << c.what;
    // A failure is remembered: the next call sends nothing.
    const size_t sent = server.requests().size();
    // A decoded picture is served from memory as well, so the count stands still for rows of both
    // kinds.
    image(address);
    EXPECT_EQ(server.requests().size(), sent) << c.what;
  }
  // The oversized body was cut off while it arrived.
  ASSERT_EQ(server.requests().size(), std::size(cases));
  // Index 5 is the sixth row, the 10 MiB reply, and must follow it if rows are added or moved. It
  // matches because the check above found one request per row, which also shows that the redirect
  // was not followed.
  EXPECT_FALSE(server.deliveries()[5].complete);
}

TEST_F(Artwork, ACancelledCallerRecordsNothing) {
  const QString address = QStringLiteral("https://dd.dexscreener.com/slow.png");
  // The delay keeps the request open long enough to be cancelled while it is under way.
  server.serve("GET", "/slow.png", {404, {}, {}, std::chrono::milliseconds(200)});
  CancelToken token;
  auto out = std::make_shared<TaskOutcome<std::optional<QImage>>>();
  // Starts the task without waiting for it, unlike awaitTask, so the test can act while it runs.
  // The outcome is shared between the test and the collector.
  testing_detail::collect(cache.image(address, token), out, nullptr);
  // Cancelling before the server has seen the request would test a call that never went out.
  ASSERT_TRUE(server.waitUntil([&] { return !server.requests().empty(); }));
  token.cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return out->finished; }, 5000));
  EXPECT_FALSE(out->get());
  server.serve("GET", "/slow.png", picture(encode(halves(40, 20), "PNG")));
  // The clock has not moved, so a failure recorded by the cancelled call would still block this
  // one.
  EXPECT_TRUE(image(address));
}

TEST_F(Artwork, AtMostFourTransfersToOneHostAtATime) {
  std::vector<std::shared_ptr<TaskOutcome<std::optional<QImage>>>> outs;
  for (int i = 0; i < 6; ++i) {
    const QByteArray path = "/slow" + QByteArray::number(i) + ".png";
    // Each reply is held back for 1.5 seconds, well beyond the 300 ms pause below, so no transfer
    // ends and frees its place while the requests are counted.
    server.serve(
        "GET", path,
        {200, {{"Content-Type", "image/png"}}, encode(halves(40, 20), "PNG"), std::chrono::milliseconds(1500)});
    outs.push_back(std::make_shared<TaskOutcome<std::optional<QImage>>>());
    testing_detail::collect(cache.image(QStringLiteral("https://dd.dexscreener.com") + QString::fromLatin1(path), {}),
                            outs.back(), nullptr);
  }
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() >= 4; }));
  // Gives a fifth request time to appear; without the pause the count of 4 might just be read too
  // early.
  QTest::qWait(300);
  EXPECT_EQ(server.requests().size(), 4u);
  // The last two start when places become free, so the six take about two rounds of 1.5 seconds.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o->finished; }); }, 10000));
  EXPECT_EQ(server.requests().size(), 6u);
  for (auto& o : outs) EXPECT_TRUE(o->get());
}

TEST_F(Artwork, FallbackAsksGeckoTerminalEveryTime) {
  const QByteArray record = R"({"data": {"id": "robinhood_)" + weth.toUtf8() + R"(", "type": "token",
    "attributes": {"address": ")" +
                            weth.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": "WETH",
      "image_url": "https://assets.geckoterminal.com/weth.png", "coingecko_coin_id": null, "decimals": 18}}})";
  server.serve("GET", "/api/v2/networks/robinhood/tokens/" + weth.toUtf8(), TestHttpReply::json(record));
  server.serve("GET", "/weth.png", picture(encode(halves(40, 20), "PNG")));
  EXPECT_TRUE(awaitTask(cache.fallback(weth, {})).get());
  // toUpper turns the prefix into 0X too, and the address is refused unsent: the count of 2 below
  // is the token record and the picture of the first call.
  EXPECT_FALSE(awaitTask(cache.fallback(weth.toUpper(), {})).get());
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_FALSE(awaitTask(cache.fallback(usdc, {})).get());
  // Nothing is served for this token, so both calls fail, and both send their request. Unlike
  // failures of image(), these are not remembered.
  EXPECT_FALSE(awaitTask(cache.fallback(usdc, {})).get());
  EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(Artwork, PairsAreSharedStoredAndBounded) {
  const QByteArray path = "/tokens/v1/robinhood/" + weth.toUtf8();
  // The delay makes the three calls below overlap, so they can share one request.
  server.serve("GET", path,
               {200, {{"Content-Type", "application/json"}}, tokenPairs(), std::chrono::milliseconds(100)});
  std::vector<std::shared_ptr<TaskOutcome<QByteArray>>> outs;
  for (int i = 0; i < 3; ++i) {
    outs.push_back(std::make_shared<TaskOutcome<QByteArray>>());
    testing_detail::collect(cache.pairs(weth, {}), outs.back(), nullptr);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return outs[0]->finished && outs[1]->finished && outs[2]->finished; }, 5000));
  for (auto& o : outs) EXPECT_EQ(o->get(), tokenPairs());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(server.requests().front().header("Accept"));

  // Errors reach every waiting caller and are not kept.
  server.serve("GET", "/tokens/v1/robinhood/" + usdc.toUtf8(), {404, {}, {}, std::chrono::milliseconds(100)});
  auto a = std::make_shared<TaskOutcome<QByteArray>>(), b = std::make_shared<TaskOutcome<QByteArray>>();
  testing_detail::collect(cache.pairs(usdc, {}), a, nullptr);
  testing_detail::collect(cache.pairs(usdc, {}), b, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->finished && b->finished; }, 5000));
  EXPECT_EQ(a->errorAs<PublicX::Problem>(), PublicX::Problem::http(404));
  EXPECT_EQ(b->errorAs<PublicX::Problem>(), PublicX::Problem::http(404));
  // By now the shared request has ended. This call sends a new one, the third in total after one
  // for weth and one for the two callers above.
  EXPECT_EQ(awaitTask(cache.pairs(usdc, {})).errorAs<PublicX::Problem>(), PublicX::Problem::http(404));
  EXPECT_EQ(server.requests().size(), 3u);

  // A redirect is the answer, not followed.
  const QString fake = fakeWeth;
  server.serve("GET", "/tokens/v1/robinhood/" + fake.toUtf8(),
               TestHttpReply::redirect(302, "https://api.dexscreener.com/x"));
  EXPECT_EQ(awaitTask(cache.pairs(fake, {})).errorAs<PublicX::Problem>(), PublicX::Problem::http(302));
  EXPECT_EQ(server.requests().size(), 4u);

  // A reply over 512 KiB is handed over but not kept.
  const QString large = QStringLiteral("0x3333333333333333333333333333333333333333");
  // 600,000 spaces and two brackets make 600,002 bytes, above the limit of 524,288.
  server.serve("GET", "/tokens/v1/robinhood/" + large.toUtf8(),
               TestHttpReply::json("[" + QByteArray(600000, ' ') + "]"));
  EXPECT_EQ(awaitTask(cache.pairs(large, {})).get().size(), 600002);
  EXPECT_EQ(awaitTask(cache.pairs(large, {})).get().size(), 600002);
  // Both calls for the large reply went to the server, taking the count from 4 to 6.
  EXPECT_EQ(server.requests().size(), 6u);
}

}  // namespace
