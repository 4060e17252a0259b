/*
 * Exercises DEXSearch from the inside out: the strict decoders of the two sources, address
 * checking and ranking, the step from a search body to token matches, and the whole lookup over
 * HTTP. A lookup asks GeckoTerminal first and turns to DEX Screener when the first source fails or
 * finds nothing. The decoders report a bad body by throwing JsonError, which the lookup treats as
 * one more reason to go on to the next source. The lookup tests count requests on a local server
 * to show which sources were asked.
 */
#include "dex/DEXSearch.h"
#include "dex/SearchFixtures.h"
#include "model/PublicX.h"
#include "model/market/MarketHosts.h"
#include "platform/JsonReader.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace fixtures;

// Only JsonError counts as a refusal. Another exception leaves this helper and fails the test, so
// a case marked false cannot pass for the wrong reason.
bool decodes(auto decoder, const QByteArray& body) {
  try {
    decoder(body);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

// The smallest pool row that decodes: attributes may be empty, but both tokens need a data object
// with an id. The cases below break one requirement at a time.
const QByteArray row =
    R"({"id":"robinhood_0xp","attributes":{},"relationships":{"base_token":{"data":{"id":"a"}},"quote_token":{"data":{"id":"b"}}}})";

TEST(DEXSearch, DirectoryDecodingIsStrict) {
  const auto decode = [](const QByteArray& b) { return DEXSearch::Directory::decode(b); };
  // One bad element refuses the whole document: the case with a good row followed by 1 is false. A
  // reserve given as a number is refused too, since the decoder takes it as text.
  const struct {
    QByteArray body;
    bool ok;
  } cases[] = {
      {R"({"data":[]})", true},
      {R"({"data":[],"included":null})", true},
      {R"({"included":[]})", false},
      {"{\"data\":[" + row + "]}", true},
      {R"({"data":[{"id":"x","attributes":{}}]})", false},
      {R"({"data":[{"id":"x","attributes":{},"relationships":{"base_token":{"data":{"id":"a"}},"quote_token":{}}}]})",
       false},
      {R"({"data":[{"id":"x","attributes":{"reserve_in_usd":1234.5},"relationships":{"base_token":{"data":{"id":"a"}},"quote_token":{"data":{"id":"b"}}}}]})",
       false},
      {R"({"data":[],"included":[{"id":"t","attributes":{"address":"0x1","symbol":"A"}}]})", true},
      {R"({"data":[],"included":[{"id":"t","attributes":{"address":"0x1"}}]})", false},
      {R"({"data":[],"included":[{"id":"t","attributes":{"address":"0x1","symbol":"A","name":7}}]})", false},
      {"{\"data\":[" + row + ",1]}", false},
      {"[]", false},
      {"<html>busy</html>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(decodes(decode, c.body), c.ok) << c.body;
  const auto d = DEXSearch::Directory::decode("{\"data\":[" + row + "]}");
  // Missing optional fields stay empty instead of turning into 0 or an empty list. The step to
  // matches decides later what an absent reserve counts as.
  EXPECT_FALSE(d.data[0].reserve_in_usd);
  EXPECT_FALSE(d.included);
  EXPECT_TRUE(decodes(decode, geckoTerminalSearch()));
}

TEST(DEXSearch, ScreenerDecodingIsStrict) {
  const auto decode = [](const QByteArray& b) { return DEXSearch::Screener::decode(b); };
  // The text has no braces around it, so each case can append fields before it closes the object.
  const QByteArray base = R"("chainId":"robinhood","baseToken":{"address":"0x1","symbol":"A"})";
  // Unlike Directory, a body without its list decodes here: both {} and a null list are accepted.
  // A quoteToken may be absent, but one that is present must be complete.
  const struct {
    QByteArray body;
    bool ok;
  } cases[] = {
      {"{}", true},
      {R"({"pairs":null})", true},
      {"{\"pairs\":[{" + base + "}]}", true},
      {"{\"pairs\":[{" + base + R"(,"liquidity":{}}]})", true},
      {"{\"pairs\":[{" + base + R"(,"liquidity":{"usd":"12"}}]})", false},
      {"{\"pairs\":[{" + base + R"(,"info":{"imageUrl":null}}]})", true},
      {"{\"pairs\":[{" + base + R"(,"info":{"header":3}}]})", false},
      {R"({"pairs":[{"chainId":"robinhood"}]})", false},
      {R"({"pairs":[{"baseToken":{"address":"0x1","symbol":"A"}}]})", false},
      {"{\"pairs\":[{" + base + R"(,"quoteToken":{"address":"0x2"}}]})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(decodes(decode, c.body), c.ok) << c.body;
  // An empty liquidity object is not the same as none: hasLiquidity is true while the amount stays
  // empty. A null imageUrl reads the same as a missing one.
  const auto s = DEXSearch::Screener::decode("{\"pairs\":[{" + base + R"(,"liquidity":{},"info":{"imageUrl":null}}]})");
  EXPECT_TRUE(s.pairs->at(0).hasLiquidity);
  EXPECT_FALSE(s.pairs->at(0).liquidityUSD);
  EXPECT_FALSE(s.pairs->at(0).imageUrl);
  EXPECT_FALSE(s.pairs->at(0).quoteToken);
}

TEST(DEXSearch, ValidGivesTheCanonicalAddress) {
  const QString upper = QStringLiteral("0xABCDEF0123456789ABCDEF0123456789ABCDEF01");
  EXPECT_EQ(DEXSearch::valid(upper), upper.toLower());
  // One trailing line break is tolerated and dropped from the result, while a leading space is
  // refused.
  EXPECT_EQ(DEXSearch::valid(upper + u'\n'), upper.toLower());
  EXPECT_EQ(DEXSearch::valid(u' ' + upper), std::nullopt);
  // Digits may be in either case, but the prefix must be a lower-case 0x.
  EXPECT_EQ(DEXSearch::valid(QStringLiteral("0X") + upper.mid(2)), std::nullopt);
  EXPECT_EQ(DEXSearch::valid(QStringLiteral("0x") + QString(40, u'0')), std::nullopt);
  // The full text has 42 characters, so cutting it to 41 leaves 39 digits, and the next line makes
  // 41 digits. Both miss the required 40.
  EXPECT_EQ(DEXSearch::valid(upper.left(41)), std::nullopt);
  EXPECT_EQ(DEXSearch::valid(upper + u'1'), std::nullopt);
  EXPECT_EQ(DEXSearch::valid(u"$WETH"), std::nullopt);
  EXPECT_EQ(DEXSearch::valid(weth), weth);
}

TEST(DEXSearch, SortedRanksByLiquidityThenIdAndKeepsTheFirstOfEachToken) {
  auto m = [](const char* id, std::optional<double> liquidity, const char* name = "") {
    return TokenMatch{QString(id), QString(name), liquidity, {}, {}};
  };
  // The name is joined to the id so that the expectations can tell which of two entries with the
  // same id was kept.
  auto ids = [](const QList<TokenMatch>& list) {
    QStringList out;
    for (const auto& x : list) out << x.id + u':' + x.name;
    return out;
  };
  // The input has 0xb first, yet 0xa comes out first: a missing liquidity does not outrank 0, and
  // the id settles the order.
  EXPECT_EQ(ids(DEXSearch::sorted({m("0xb", std::nullopt), m("0xa", 0)})), (QStringList{"0xa:", "0xb:"}));
  // Repeats are dropped after ranking, so the entry with 20 stays although the one with 10 came
  // first in the input.
  EXPECT_EQ(ids(DEXSearch::sorted({m("0xa", 10, "ten"), m("0xa", 20, "twenty")})), QStringList{"0xa:twenty"});
  // 0xb leads with 9. The two 0xa entries tie on both liquidity and id, so input order decides and
  // "first" is kept; an unstable sort could break this.
  EXPECT_EQ(ids(DEXSearch::sorted({m("0xa", 5, "first"), m("0xb", 9), m("0xa", 5, "second")})),
            (QStringList{"0xb:", "0xa:first"}));
  const TokenMatch bare{"0xa", "A", std::nullopt, {}, std::nullopt};
  EXPECT_TRUE(bare.venues.isEmpty());
  EXPECT_FALSE(bare.logo);
}

TEST(DEXSearch, PrimaryKeepsTheSearchedTokensOfAcceptedRowsWithTheirVenues) {
  const QList<TokenMatch> matches = DEXSearch::primary(geckoTerminalSearch(), "WETH");
  ASSERT_EQ(matches.size(), 1);  // USDC is another symbol; the copycat has only a negative reserve
  const TokenMatch& t = matches[0];
  EXPECT_EQ(t.id, weth);
  EXPECT_EQ(t.name, QStringLiteral("Wrapped Ether"));
  // The liquidity is that of the largest venue, 50000.25, and not the sum with the second pool,
  // which would be 50900.25.
  EXPECT_EQ(t.liquidity, 50000.25);
  EXPECT_EQ(t.logo, QStringLiteral("https://assets.example/weth.png"));
  ASSERT_EQ(t.venues.size(), 2);
  EXPECT_EQ(t.venues[0], (Venue{pool1, "base", "Uniswap V3", 50000.25, 2400.75, 1000000.5, 2.5}));
  // The token is on the quote side of this pool, and the last two figures stay empty here, while
  // the base-side venue above has them.
  EXPECT_EQ(t.venues[1], (Venue{pool2, "quote", "Pancake Swap", 900, 12, std::nullopt, std::nullopt}));

  // Unreadable or missing reserves count as 0; an unknown network, an orphan token and a pools
  // document that does not decode leave out rows, tokens or venues only.
  const QByteArray odd = R"({"data":[
      {"id":"robinhood_0xp","attributes":{"reserve_in_usd":"abc"},"relationships":{"base_token":{"data":{"id":"ROBINHOOD_0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73"}},"quote_token":{"data":{"id":"robinhood_0x1"}}}},
      {"id":"base_0xq","attributes":{"reserve_in_usd":"99"},"relationships":{"base_token":{"data":{"id":"robinhood_0x2222222222222222222222222222222222222222"}},"quote_token":{"data":{"id":"x"}}}}],
    "included":[
      {"id":"robinhood_0x0bd7d308f8e1639fab988df18a8011f41eacad73","attributes":{"address":"0x0bd7d308f8e1639fab988df18a8011f41eacad73","symbol":"weth"}},
      {"id":"robinhood_0x2222222222222222222222222222222222222222","attributes":{"address":"0x2222222222222222222222222222222222222222","symbol":"WETH"}},
      {"id":"robinhood_0x3333333333333333333333333333333333333333","attributes":{"address":"0x3333333333333333333333333333333333333333","symbol":"WETH","name":")" +
                         QByteArray(60, 'n') + R"("}}]})";
  // Only one of three listed tokens is left. The first row writes its token id in upper case and
  // still finds the lower-case entry. The token ending in 2222 is named only by a row whose id
  // starts with base_, and the one ending in 3333 by no row at all.
  const QList<TokenMatch> loose = DEXSearch::primary(odd, "WETH");
  ASSERT_EQ(loose.size(), 1);
  EXPECT_EQ(loose[0].id, weth);
  EXPECT_EQ(loose[0].liquidity, 0.0);
  // The entry has no name, so its symbol stands in, spelled as the source gives it. The symbol
  // matched WETH without regard to case.
  EXPECT_EQ(loose[0].name, QStringLiteral("weth"));
  EXPECT_TRUE(loose[0].venues.isEmpty());
  // An empty list is a valid answer with no matches, while a body without the list is an error.
  // The lookup depends on this difference: only the error can be reported if the second source
  // finds nothing either.
  EXPECT_TRUE(DEXSearch::primary(R"({"data":[]})", "WETH").isEmpty());
  EXPECT_THROW(DEXSearch::primary("{}", "WETH"), JsonError);
}

TEST(DEXSearch, PrimaryCutsNamesToFortyEightCharacters) {
  const QString name = QString(60, u'n');
  const QByteArray body =
      R"({"data":[{"id":"robinhood_0xp","attributes":{},"relationships":{"base_token":{"data":{"id":"robinhood_0x0bd7d308f8e1639fab988df18a8011f41eacad73"}},"quote_token":{"data":{"id":"b"}}}}],
    "included":[{"id":"robinhood_0x0bd7d308f8e1639fab988df18a8011f41eacad73","attributes":{"address":"0x0bd7d308f8e1639fab988df18a8011f41eacad73","symbol":"WETH","name":")" +
      name.toUtf8() + R"("}}]})";
  EXPECT_EQ(DEXSearch::primary(body, "WETH").at(0).name, QString(48, u'n'));
}

TEST(DEXSearch, FallbackReadsRobinhoodPairsBothSides) {
  const QList<TokenMatch> matches = DEXSearch::fallback(dexScreenerSearch(), "WETH");
  ASSERT_EQ(matches.size(), 2);
  EXPECT_EQ(matches[0].id, weth);
  EXPECT_EQ(matches[0].liquidity, 50000.25);
  EXPECT_EQ(matches[0].logo, QStringLiteral("https://assets.example/weth.png"));
  EXPECT_EQ(matches[1].id, fakeWeth);  // the quote side of a pair: no logo, the key as its name
  EXPECT_EQ(matches[1].name, QStringLiteral("WETH"));
  EXPECT_FALSE(matches[1].logo);
  // The chain id must match exactly: "Robinhood" with a capital R is another chain, and the pair
  // is left out.
  EXPECT_TRUE(DEXSearch::fallback(R"({"pairs":[{"chainId":"Robinhood","baseToken":{"address":")" + weth.toUtf8() +
                                      R"(","symbol":"WETH"}}]})",
                                  "WETH")
                  .isEmpty());
  // A body without pairs gives an empty list here, where primary throws on the same body.
  EXPECT_TRUE(DEXSearch::fallback("{}", "WETH").isEmpty());
}

// The lookup against the test server, on its own client: GeckoTerminal first, DEX Screener next.
class Lookup : public ::testing::Test {
protected:
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  // One address ends in a slash and the other does not. Both must lead to the paths served below,
  // so the lookup has to join them without doubling or losing the slash.
  MarketHosts hosts{.dexScreener = server.url("/ds"), .geckoTerminal = server.url("/gt/")};

  TaskOutcome<QList<TokenMatch>> run(const QString& symbol, CancelToken token = {}) {
    return awaitTask(DEXSearch::lookup(symbol, client, token, hosts));
  }
  void gecko(TestHttpReply reply) { server.serve("GET", "/gt/api/v2/search/pools", std::move(reply)); }
  void screener(TestHttpReply reply) { server.serve("GET", "/ds/latest/dex/search", std::move(reply)); }
  // Empty for a success and also for a failure that is not an HTTP status, so a test that expects
  // no status has to look at the matches as well.
  std::optional<int> httpStatus(const TaskOutcome<QList<TokenMatch>>& out) {
    const auto p = out.errorAs<PublicX::Problem>();
    return p && p->kind == PublicX::Problem::Kind::http ? std::optional(p->status) : std::nullopt;
  }
};

TEST_F(Lookup, AsksGeckoTerminalOnceWithTheExactTarget) {
  gecko({200, {{"Content-Type", "application/json"}, {"Set-Cookie", "session=1; Path=/"}}, geckoTerminalSearch()});
  auto out = run("WETH");
  ASSERT_TRUE(out.finished);
  ASSERT_EQ(out.get().size(), 1);
  ASSERT_EQ(server.requests().size(), 1u);
  const TestHttpRequest& r = server.requests()[0];
  // The comparison covers the whole target, including the order of the parameters and the comma,
  // which is sent unescaped.
  EXPECT_EQ(r.path, QByteArray("/gt/api/v2/search/pools?query=WETH&network=robinhood&include=base_token,quote_token"));
  EXPECT_EQ(r.header("Accept"), QByteArray("application/json"));
  // A second search sends no cookie back.
  EXPECT_TRUE(run("WETH").finished);
  // The lookup keeps no answers: the same symbol is asked for again. Two requests for two searches
  // also show that matches from the first source end the lookup.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_FALSE(server.requests()[1].header("Cookie"));
}

TEST_F(Lookup, RefusesSymbolsNotInCanonicalFormWithoutARequest) {
  // Each entry breaks one rule: lower case, a leading dollar sign, no text, 17 letters, and digits
  // without a letter.
  for (const char* bad : {"weth", "$WETH", "", "ABCDEFGHIJKLMNOPQ", "123"}) {
    auto out = run(QString(bad));
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.errorAs<PublicX::Problem>(), PublicX::Problem::invalid()) << bad;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Lookup, FallsThroughToDEXScreener) {
  // An empty status means that the lookup must succeed with the given number of matches. Matches
  // from the second source hide an earlier failure, and an empty second answer brings that failure
  // back. When both fail, the later one is reported: 500 then 503 gives 503.
  const struct {
    const char* what;
    TestHttpReply first, second;
    qsizetype matches;
    std::optional<int> status;
  } cases[] = {
      {"429 then matches", TestHttpReply::json("{}", 429), TestHttpReply::json(dexScreenerSearch()), 2, {}},
      {"429 then empty", TestHttpReply::json("{}", 429), TestHttpReply::json(R"({"pairs":[]})"), 0, 429},
      {"html then matches",
       {200, {{"Content-Type", "text/html"}}, "<html>busy</html>"},
       TestHttpReply::json(dexScreenerSearch()),
       2,
       {}},
      {"redirect not followed", TestHttpReply::redirect(302, "/ds/latest/dex/search?q=WETH"),
       TestHttpReply::json(R"({"pairs":null})"), 0, 302},
      {"both empty", TestHttpReply::json(R"({"data":[]})"), TestHttpReply::json("{}"), 0, {}},
      {"empty then 500", TestHttpReply::json(R"({"data":[]})"), TestHttpReply::json("{}", 500), 0, 500},
      {"500 then 503", TestHttpReply::json("{}", 500), TestHttpReply::json("{}", 503), 0, 503},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gecko(c.first);
    screener(c.second);
    // The server keeps its requests across the cases, so each case counts from where the last one
    // ended.
    const std::size_t before = server.requests().size();
    auto out = run("WETH");
    ASSERT_TRUE(out.finished);
    // The redirect case points at the very path DEX Screener is asked on. Had it been followed,
    // there would be three requests, so the count shows what the path alone could not.
    EXPECT_EQ(server.requests().size() - before, 2u);
    EXPECT_EQ(server.requests().back().path, QByteArray("/ds/latest/dex/search?q=WETH"));
    EXPECT_EQ(httpStatus(out), c.status);
    if (!c.status) {
      EXPECT_EQ(out.get().size(), c.matches);
    }
  }
}

TEST_F(Lookup, ALaterTimeOutReplacesAnEarlierFailure) {
  gecko(TestHttpReply::json("{}", 500));
  // The reply is held back for 20 seconds of real time, far longer than the test waits, so the
  // request can only end by its time limit.
  screener({200, {{"Content-Type", "application/json"}}, "{}", std::chrono::milliseconds(20000)});
  auto task = DEXSearch::lookup("WETH", client, CancelToken(), hosts);
  std::shared_ptr<TaskOutcome<QList<TokenMatch>>> out = std::make_shared<TaskOutcome<QList<TokenMatch>>>();
  testing_detail::collect(std::move(task), out, nullptr);
  // The clock may move only once the second request has arrived. Moved earlier, it could use up
  // the time of the first request instead.
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 2; }));
  clock.advance(Seconds(6.5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return out->finished; }, 5000));
  // The earlier 500 would be a PublicX::Problem, so finding an HttpError shows that the later
  // failure took its place.
  const auto e = out->errorAs<HttpError>();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, HttpError::Kind::timeout);
}

TEST_F(Lookup, CancellingDuringTheFirstRequestAsksNoSecondSource) {
  gecko({200, {{"Content-Type", "application/json"}}, geckoTerminalSearch(), std::chrono::milliseconds(3000)});
  // The second source would answer with matches, so a lookup that wrongly went on would show up as
  // a success and a second request.
  screener(TestHttpReply::json(dexScreenerSearch()));
  CancelToken token;
  auto out = std::make_shared<TaskOutcome<QList<TokenMatch>>>();
  testing_detail::collect(DEXSearch::lookup("WETH", client, token, hosts), out, nullptr);
  // Cancelling before the request has arrived would test a lookup that never started its first
  // fetch.
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 1; }));
  token.cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return out->finished; }, 5000));
  // A cancelled request must not be handled like a failed one, since a failure makes the lookup go
  // on to the next source.
  EXPECT_TRUE(out->errorAs<Cancelled>());
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
