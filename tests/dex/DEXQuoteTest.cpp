/*
 * Exercises DEXQuote at two levels: decode turns a JSON array of pairs into one quote for a token,
 * and read fetches that array over HTTP by way of a DEXArtworkCache. The decoder tests build their
 * bodies from small row helpers, and the fetch tests run against a local test server and a fake
 * clock. Reuse of an answer has no flag to look at, so it is judged by how many requests the
 * server has counted.
 */
#include "dex/DEXArtworkCache.h"
#include "dex/DEXQuote.h"
#include "dex/SearchFixtures.h"
#include "model/PublicX.h"
#include "platform/JsonReader.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// A null price or liquidity leaves its field out altogether. The price is written as a JSON string
// and the liquidity as raw JSON, so callers pass a whole object such as {"usd":7}. The quote token
// is fixed at 0x1, which keeps the token under test on the base side.
QByteArray pair(const char* chain, const QString& base, const char* price, const char* liquidity = nullptr,
                const char* symbol = "WETH") {
  QByteArray row = QByteArray(R"({"chainId":")") + chain + R"(","baseToken":{"address":")" + base.toUtf8() +
                   R"(","symbol":")" + symbol + R"("},"quoteToken":{"address":"0x1","symbol":"USDC"})";
  if (price) row += QByteArray(R"(,"priceUsd":")") + price + '"';
  if (liquidity) row += QByteArray(R"(,"liquidity":)") + liquidity;
  return row + '}';
}
QByteArray array(std::initializer_list<QByteArray> rows) {
  QByteArrayList list(rows);
  return '[' + list.join(',') + ']';
}

TEST(DEXQuote, PicksTheBaseSidePairWithTheMostLiquidity) {
  const auto q = DEXQuote::decode(tokenPairs(), weth);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->pair, QStringLiteral("WETH / USDC"));
  EXPECT_EQ(q->usd, 3012.55);
  EXPECT_EQ(q->reserve, 50000.25);
  EXPECT_EQ(q->volume, 2400.75);
  EXPECT_EQ(q->change, 2.5);
  EXPECT_EQ(q->cap, 1000000.0);

  // An empty usd means that decode returns no quote. Bodies that must throw are checked after the
  // loop instead.
  const struct {
    const char* what;
    QByteArray body;
    std::optional<double> usd;
  } cases[] = {
      {"larger liquidity wins",
       array({pair("robinhood", weth, "1", R"({"usd":1000})"), pair("robinhood", weth, "2", R"({"usd":50000})")}), 2},
      {"first of equals",
       array({pair("robinhood", weth, "1", R"({"usd":7})"), pair("robinhood", weth, "2", R"({"usd":7})")}), 1},
      {"absent counts as 0", array({pair("robinhood", weth, "1"), pair("robinhood", weth, "2", R"({"usd":0})")}), 1},
      {"mixed-case base", array({pair("robinhood", weth.toUpper().replace("0X", "0x"), "3")}), 3},
      {"quote side only", array({pair("robinhood", "0x9", "3")}), std::nullopt},
      {"price 0", array({pair("robinhood", weth, "0")}), std::nullopt},
      {"price -1", array({pair("robinhood", weth, "-1")}), std::nullopt},
      {"price abc", array({pair("robinhood", weth, "abc")}), std::nullopt},
      {"price nan", array({pair("robinhood", weth, "nan")}), std::nullopt},
      {"price missing", array({pair("robinhood", weth, nullptr)}), std::nullopt},
      {"small fraction", array({pair("robinhood", weth, "0.000000012345678912")}), 0.000000012345678912},
      {"other chain", array({pair("ethereum", weth, "3")}), std::nullopt},
      {"empty", "[]", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto quote = DEXQuote::decode(c.body, weth);
    EXPECT_EQ(quote ? std::optional(quote->usd) : std::nullopt, c.usd) << c.what;
  }
  // The symbol has 25 letters and keeps the first 18, A to R. The quote symbol after the slash is
  // added to the cut name.
  const auto longSymbol =
      DEXQuote::decode(array({pair("robinhood", weth, "1", nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXY")}), weth);
  EXPECT_EQ(longSymbol->pair, QStringLiteral("ABCDEFGHIJKLMNOPQR / USDC"));
  EXPECT_THROW(DEXQuote::decode(R"({"pairs":[]})", weth), JsonError);
  // Neither side of this row is the token asked for, yet the text in marketCap still throws: the
  // field types are checked on rows that could not give the quote.
  EXPECT_THROW(
      DEXQuote::decode(
          R"([{"chainId":"robinhood","baseToken":{"address":"0x1","symbol":"A"},"quoteToken":{"address":"0x2","symbol":"B"},"marketCap":"1"}])",
          weth),
      JsonError);
}

// What the call prices and the pictures read of the same pairs fails no quote.
TEST(DEXQuote, IgnoresWhatItDoesNotRead) {
  // Chopping the closing brace reopens the row, so that two fields of the wrong type can be added
  // before it is closed again.
  const QByteArray row = pair("robinhood", weth, "2").chopped(1) + R"(, "pairAddress": 7, "info": 5})";
  const auto quote = DEXQuote::decode(array({row}), weth);
  ASSERT_TRUE(quote);
  EXPECT_EQ(quote->usd, 2);
}

// The members are declared in the order they depend on each other: the client takes the clock, and
// the cache takes the client, the clock and the server's address.
class Pairs : public ::testing::Test {
protected:
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  DEXArtworkCache cache{client, clock, {server.url("/"), server.url("/")}};
  const QByteArray path = "/tokens/v1/robinhood/" + weth.toUtf8();
};

TEST_F(Pairs, ReusesAnAnswerFor45SecondsAndSharesAFetchUnderWay) {
  // The delay of 100 ms keeps the first fetch under way while the second read starts. With an
  // instant reply the test could not tell sharing from reuse.
  server.serve("GET", path,
               {200, {{"Content-Type", "application/json"}}, tokenPairs(), std::chrono::milliseconds(100)});
  auto one = std::make_shared<TaskOutcome<std::optional<DEXQuote>>>();
  auto two = std::make_shared<TaskOutcome<std::optional<DEXQuote>>>();
  testing_detail::collect(DEXQuote::read(weth, CancelToken(), cache), one, nullptr);
  testing_detail::collect(DEXQuote::read(weth, CancelToken(), cache), two, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return one->finished && two->finished; }, 5000));
  EXPECT_EQ(one->get()->usd, 3012.55);
  EXPECT_EQ(two->get()->usd, 3012.55);
  EXPECT_EQ(server.requests().size(), 1u);
  clock.advance(Seconds(44));
  EXPECT_TRUE(awaitTask(DEXQuote::read(weth, CancelToken(), cache)).finished);
  EXPECT_EQ(server.requests().size(), 1u);
  // The answer is now 44 + 1 = 45 seconds old, and that age already counts as too old, so a second
  // request goes out.
  clock.advance(Seconds(1));
  EXPECT_TRUE(awaitTask(DEXQuote::read(weth, CancelToken(), cache)).finished);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Pairs, RefusesNonCanonicalAddressesAndPassesFetchErrorsOn) {
  // The mixed-case address is refused here although decode accepts the same spelling inside a
  // body: the caller must pass the lower-case form.
  for (const QString& bad :
       {weth.toUpper().replace("0X", "0x"), QStringLiteral("0x") + QString(40, u'0'), QStringLiteral("$WETH")}) {
    auto out = awaitTask(DEXQuote::read(bad, CancelToken(), cache));
    EXPECT_EQ(out.errorAs<PublicX::Problem>(), PublicX::Problem::invalid()) << bad;
  }
  EXPECT_TRUE(server.requests().empty());
  server.serve("GET", path, TestHttpReply::json("{}", 429));
  auto out = awaitTask(DEXQuote::read(weth, CancelToken(), cache));
  EXPECT_EQ(out.errorAs<PublicX::Problem>(), PublicX::Problem::http(429));
  // The failed answer is not kept. This read reaches the server at once, without the clock moving,
  // and fails on the new body instead of repeating the 429.
  server.serve("GET", path, TestHttpReply::json(R"({"not":"an array"})"));
  EXPECT_TRUE(awaitTask(DEXQuote::read(weth, CancelToken(), cache)).errorAs<JsonError>());
}

}  // namespace
