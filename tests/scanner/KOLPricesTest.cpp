/*
 * Checks how market replies become call prices: pairs and candles are decoded, the pool and then
 * the candle are chosen from them, and the numbers are put into text. Those steps run on fixture
 * bytes through tables of cases. The network tests then put the real client in front of a local
 * server and share one fixture, whose fake clock the tests advance to release pauses and paced
 * requests. Waits on the server run in real time, and a short one that must fail shows that a
 * request is being held back.
 */
#include "model/market/MarketFixtures.h"
#include "platform/fake/FakeClock.h"
#include "scanner/DexPair.h"
#include "scanner/KOLPrices.h"
#include "scanner/PostHistory.h"
#include "scanner/PriceFixtures.h"
#include "scanner/ReferencePrices.h"
#include "scanner/ScannerHosts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString tokenA = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
const QString poolA = QStringLiteral("0xaaaa000000000000000000000000000000000001");
const QString poolB = QStringLiteral("0xBBBB000000000000000000000000000000000002");
// A whole minute, 30,000,000 of them since 1970, which makes the times derived from it easy to
// place within a minute.
const Date at = dateFromSeconds(1'800'000'000);

AssetKey key(const QString& address, const char* chain = "robinhood") {
  return *AssetKey::make(chain, address);
}
// Hexadecimal, padded to 40 digits: 31 gives 38 zeros and 1f.
QString address(int i) {
  return QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0'));
}

TEST(DexPair, DecodesAllOrNothing) {
  struct Case {
    const char* name;
    QByteArray body;
    bool decodes;
  };
  const QByteArray good = fixtures::pairsReply({{.pool = poolA, .base = tokenA}});
  // Liquidity, price and symbol may be null, but a present field of the wrong type fails the whole
  // list: the price has to be text and usd a number. baseToken and its address are required.
  const Case cases[] = {
      {"documented shape", good, true},
      {"empty array", "[]", true},
      {"liquidity null", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .liquidity = "null"}}), true},
      {"liquidity without usd", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .liquidity = "{}"}}), true},
      {"no liquidity", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .liquidity = std::nullopt}}), true},
      {"price null", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .price = "null"}}), true},
      {"symbol null", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .symbol = "null"}}), true},
      {"an error object", R"({"schemaVersion": "1.0.0", "pairs": null})", false},
      {"usd as text", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .liquidity = R"({"usd": "12"})"}}), false},
      {"price as number", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .price = "0.5"}}), false},
      {"chainId a number", R"([{"chainId": 7, "pairAddress": "p", "baseToken": {"address": "a"}}])", false},
      {"no baseToken", R"([{"chainId": "robinhood", "pairAddress": "p"}])", false},
      {"baseToken without address", R"([{"chainId": "robinhood", "pairAddress": "p", "baseToken": {}}])", false},
      {"not JSON", "<html>", false},
  };
  for (const Case& c : cases) {
    bool decoded = true;
    try {
      DexPair::decodeList(c.body);
    } catch (const std::exception&) {
      decoded = false;
    }
    EXPECT_EQ(decoded, c.decodes) << c.name;
  }
}

TEST(DexPair, PriceReadsTheWholeTextInTheCLocale) {
  struct Case {
    const char* text;
    std::optional<double> price;
  };
  // The text is read to its last character or not at all, so a space, a currency sign or a comma
  // leaves no price. A negative number still reads as one; nan and inf do not.
  const Case cases[] = {{"0.00001234", 0.00001234},
                        {"1.2e-5", 1.2e-5},
                        {"+3.5", 3.5},
                        {"-2", -2},
                        {"12", 12},
                        {"", std::nullopt},
                        {" 1", std::nullopt},
                        {"1 ", std::nullopt},
                        {"1,5", std::nullopt},
                        {"1,000.5", std::nullopt},
                        {"$1", std::nullopt},
                        {"nan", std::nullopt},
                        {"inf", std::nullopt},
                        {"+-1", std::nullopt}};
  for (const Case& c : cases) {
    DexPair pair;
    pair.priceUsd = QString::fromLatin1(c.text);
    EXPECT_EQ(pair.price(), c.price) << c.text;
  }
}

TEST(PostHistory, DecodesAllOrNothingRowsIncluded) {
  struct Case {
    const char* name;
    QByteArray body;
    bool decodes;
  };
  // The length of a row is not judged here, so five or seven numbers decode. One null or text in
  // one row fails the whole reply, and so does leaving out ohlcv_list, meta or its base.
  const Case cases[] = {
      {"documented shape", fixtures::candlesReply(tokenA, fixtures::candleRows(3)), true},
      {"no rows", fixtures::candlesReply(tokenA, {}), true},
      {"rows of five and seven", fixtures::candlesReply(tokenA, {{1, 2, 3, 1, 2}, {1, 2, 3, 1, 2, 5, 9}}), true},
      {"a null in a row",
       R"({"data":{"attributes":{"ohlcv_list":[[1,2,3,1,2,null]]}},"meta":{"base":{"address":"0x1"}}})", false},
      {"a text in a row",
       R"({"data":{"attributes":{"ohlcv_list":[[1,2,3,1,2,"5"]]}},"meta":{"base":{"address":"0x1"}}})", false},
      {"no meta", R"({"data":{"attributes":{"ohlcv_list":[]}}})", false},
      {"meta without base", R"({"data":{"attributes":{"ohlcv_list":[]}},"meta":{}})", false},
      {"no rows key", R"({"data":{"attributes":{}},"meta":{"base":{"address":"0x1"}}})", false},
  };
  for (const Case& c : cases) {
    bool decoded = true;
    try {
      PostHistory::decode(c.body);
    } catch (const std::exception&) {
      decoded = false;
    }
    EXPECT_EQ(decoded, c.decodes) << c.name;
  }
}

// The DEX page reads more of the same replies; what only it reads fails nothing here.
TEST(DexPair, IgnoresWhatOnlyTheDEXPageReads) {
  const QByteArray pair = R"([{"chainId": "robinhood", "pairAddress": "p", "baseToken": {"address": "a"},
    "marketCap": "1", "volume": {"h24": "2"}, "priceChange": "3", "info": 4}])";
  const QList<DexPair> pairs = DexPair::decodeList(pair);
  ASSERT_EQ(pairs.size(), 1);
  EXPECT_FALSE(pairs[0].baseToken.symbol);
}

TEST(PostHistory, ReadsNothingOfMetaButTheBaseAddress) {
  const PostHistory h = PostHistory::decode(R"({"data": {"attributes": {"ohlcv_list": [[1, 2, 3, 1, 2, 5]]}},
    "meta": {"base": {"address": "0x1", "symbol": 5}}})");
  EXPECT_EQ(h.base.address, QStringLiteral("0x1"));
}

TEST(KOLPrices, ParseChoosesTheDeepestUsablePool) {
  using fixtures::PairRow;
  const QString valid = QStringLiteral("0xcccc000000000000000000000000000000000003");
  struct Case {
    const char* name;
    QList<PairRow> rows;
    std::optional<QString> pool;  // none: no quote
  };
  // A candidate needs the right chain and token, a price above zero, a liquidity figure and a
  // plausible pool address; among candidates the greatest liquidity wins and the first keeps a
  // tie. So a pool with 1 dollar beats one with 900 whose price is 0, and a liquidity of 0 counts
  // while a missing one does not. The chosen 0x pool comes back in lower case.
  const Case cases[] = {
      {"deeper pool wins",
       {{.pool = poolA, .base = tokenA, .liquidity = R"({"usd": 100})"},
        {.pool = poolB, .base = tokenA.toUpper().replace("0X", "0x"), .liquidity = R"({"usd": 200})"}},
       poolB.toLower()},
      {"first of equal pools",
       {{.pool = poolA, .base = tokenA, .liquidity = R"({"usd": 100})"},
        {.pool = poolB, .base = tokenA, .liquidity = R"({"usd": 100})"}},
       poolA},
      {"zero price is no candidate",
       {{.pool = poolA, .base = tokenA, .price = R"("0")", .liquidity = R"({"usd": 900})"},
        {.pool = valid, .base = tokenA, .liquidity = R"({"usd": 1})"}},
       valid},
      {"no price", {{.pool = poolA, .base = tokenA, .price = std::nullopt}}, std::nullopt},
      {"price not a number", {{.pool = poolA, .base = tokenA, .price = R"("n/a")"}}, std::nullopt},
      {"liquidity 0 qualifies", {{.pool = poolA, .base = tokenA, .liquidity = R"({"usd": 0})"}}, poolA},
      {"no liquidity", {{.pool = poolA, .base = tokenA, .liquidity = std::nullopt}}, std::nullopt},
      {"pool with a dash",
       {{.pool = QStringLiteral("0xaaaa-0000000000000000000000000000000001"), .base = tokenA}},
       std::nullopt},
      {"pool of 19 characters", {{.pool = QStringLiteral("0123456789abcdefghi"), .base = tokenA}}, std::nullopt},
      {"other chain", {{.chain = QStringLiteral("base"), .pool = poolA, .base = tokenA}}, std::nullopt},
      {"other token", {{.pool = poolA, .base = valid}}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto quotes = KOLPrices::parse(fixtures::pairsReply(c.rows), {key(tokenA)}, at);
    ASSERT_EQ(quotes.contains(key(tokenA)), c.pool.has_value()) << c.name;
    if (!c.pool) continue;
    const CallQuote q = quotes.value(key(tokenA));
    EXPECT_EQ(q.pool, *c.pool) << c.name;
    EXPECT_EQ(q.observed, at) << c.name;
    // Parsing the pairs reply fills none of the history fields; then and candleEnd come from
    // withHistory.
    EXPECT_FALSE(q.then || q.candleEnd || q.initialLP) << c.name;
  }
  // The fields of the chosen pair; a Solana pool keeps its letter case.
  const QString mint = QStringLiteral("So11111111111111111111111111111111111111112");
  const QString solPool = QStringLiteral("58oQChx4yWmvKdwLLZzBi4ChoCc2fqCUWBkwMihLYQo2");
  const auto sol =
      KOLPrices::parse(fixtures::pairsReply({{.chain = QStringLiteral("solana"), .pool = solPool, .base = mint}}),
                       {key(mint, "solana")}, at);
  ASSERT_TRUE(sol.contains(key(mint, "solana")));
  const CallQuote q = sol.value(key(mint, "solana"));
  EXPECT_EQ(q.pool, solPool);
  EXPECT_DOUBLE_EQ(q.now, 0.004512);
  EXPECT_EQ(q.liquidity, 15234.12);
  EXPECT_EQ(q.symbol, QStringLiteral("MOON"));
  // decodeList would throw on a body that is no list; parse turns that into an empty result.
  EXPECT_TRUE(KOLPrices::parse("{}", {key(tokenA)}, at).isEmpty());
}

TEST(KOLPrices, WithHistoryChoosesTheCandleByItsTime) {
  const double minute = 1'799'996'400;  // a whole minute
  const CallQuote quote{2, std::nullopt, std::nullopt, 1000, at, poolA, std::nullopt, std::nullopt};
  // Open, high, low and close are equal, which makes the row plausible at any price and leaves
  // only its time, close and volume to decide.
  auto row = [](double start, double close, double volume) {
    return QList<double>{start, close, close, close, close, volume};
  };
  struct Case {
    const char* name;
    double post;
    QList<QList<double>> rows;  // newest first, as the service sends them
    std::optional<double> then, end;
  };
  // A candle ends 60 s after its start, and the one with the latest end not after the post is
  // taken: for a post at minute + 30 the candle started at minute - 60 qualifies, while the one
  // started at minute ends 30 s too late. Candles with no volume are passed over, and so is the
  // row whose high of 0.5 lies below its low of 2. The chosen end may lie 900 s before the post
  // but not 901.
  const Case cases[] = {
      {"30 s into a minute", minute + 30, {row(minute - 60, 1.5, 3), row(minute - 120, 1.4, 3)}, 1.5, minute},
      {"on the minute", minute, {row(minute - 60, 1.5, 3), row(minute - 120, 1.4, 3)}, 1.5, minute},
      {"oldest first", minute + 30, {row(minute - 120, 1.4, 3), row(minute - 60, 1.5, 3)}, 1.5, minute},
      {"last candle without trades",
       minute + 30,
       {row(minute - 60, 1.5, 0), row(minute - 180, 1.3, 2)},
       1.3,
       minute - 120},
      {"ended 901 s before", minute + 901, {row(minute - 60, 1.5, 3)}, std::nullopt, std::nullopt},
      {"ended 900 s before", minute + 900, {row(minute - 60, 1.5, 3)}, 1.5, minute},
      {"ends after the post", minute + 30, {row(minute, 1.5, 3)}, std::nullopt, std::nullopt},
      {"implausible row dropped",
       minute + 30,
       {{minute - 60, 1, 0.5, 2, 1, 3}, row(minute - 120, 1.4, 3)},
       1.4,
       minute - 60},
  };
  for (const Case& c : cases) {
    const CallQuote out = KOLPrices::withHistory(fixtures::candlesReply(tokenA, c.rows), key(tokenA), quote, c.post);
    EXPECT_EQ(out.then, c.then) << c.name;
    EXPECT_EQ(out.candleEnd, c.end) << c.name;
    EXPECT_EQ(out.pool, quote.pool) << c.name;
    EXPECT_EQ(out.liquidity, quote.liquidity) << c.name;
  }
  // Candles of another token, or a reply that does not decode, leave the quote as it was.
  CallQuote priced = quote;
  // A price already there shows that a reply of no use keeps the old value instead of clearing it.
  priced.then = 9;
  const QByteArray other = fixtures::candlesReply(poolB, {row(minute - 60, 1.5, 3)});
  EXPECT_EQ(KOLPrices::withHistory(other, key(tokenA), priced, minute + 30), priced);
  EXPECT_EQ(KOLPrices::withHistory("[]", key(tokenA), priced, minute + 30), priced);
}

TEST(KOLPrices, DollarsAndLiquidity) {
  // Nothing, zero and negatives become a dash. From 1 up there are two decimals; below 1 a few
  // significant digits without trailing zeros, so 0.999999 rounds up to $1 while 1 itself gives
  // $1.00.
  EXPECT_EQ(KOLPrices::dollars(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(KOLPrices::dollars(0), QStringLiteral("—"));
  EXPECT_EQ(KOLPrices::dollars(-3), QStringLiteral("—"));
  EXPECT_EQ(KOLPrices::dollars(1), QStringLiteral("$1.00"));
  EXPECT_EQ(KOLPrices::dollars(1234.5), QStringLiteral("$1234.50"));
  EXPECT_EQ(KOLPrices::dollars(0.5), QStringLiteral("$0.5"));
  EXPECT_EQ(KOLPrices::dollars(0.00001234), QStringLiteral("$1.234e-05"));
  EXPECT_EQ(KOLPrices::dollars(0.999999), QStringLiteral("$1"));
  struct Case {
    std::optional<double> value;
    const char* locale;
    QString text;
  };
  // Unlike a price, a liquidity of 0 is a real figure and prints as $0. Large numbers are
  // shortened to three significant digits, 1234 to 1.23K, with the unit and the decimal sign of
  // the locale; German and Russian have a no-break space before the unit.
  const Case cases[] = {
      {std::nullopt, "en", "—"},
      {-1, "en", "—"},
      {0, "en", "$0"},
      {1500, "en", "$1.5K"},
      {1234, "en", "$1.23K"},
      {2000000, "en", "$2M"},
      {1234567, "de_DE", QString::fromUtf8("$1,23\u00A0Mio.")},
      {0.5, "de_DE", "$0,5"},
      {1234567, "ru_RU", QString::fromUtf8("$1,23\u00A0млн")},
      {1500, "ru_RU", QString::fromUtf8("$1,5\u00A0тыс.")},
  };
  for (const Case& c : cases) EXPECT_EQ(KOLPrices::liquidity(c.value, c.locale), c.text) << c.locale;
  // Neither follows the C locale of the process: the price keeps its point everywhere.
  EXPECT_EQ(KOLPrices::dollars(2.5), QStringLiteral("$2.50"));
}

// The real client against the test server, with the gate and the pauses on a fake clock.
class KOLPricesNetworkTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The fixture's members, `prices` among them, are built before SetUp runs, so the hosts set
    // here count only because they are looked up when a request is made.
    ScannerHosts hosts;
    hosts.market.dexScreener = server.url(QStringLiteral("/dex"));
    hosts.market.geckoTerminal = server.url(QStringLiteral("/gecko"));
    ScannerHosts::set(hosts);
  }
  // The hosts are shared by the process and would otherwise still point at this test's server in
  // later tests.
  void TearDown() override { ScannerHosts::set({}); }

  // Starts `history` for one quote; the result lands in `out`.
  void startHistory(std::vector<std::optional<CallQuote>>& out, std::size_t i, double time, CancelToken token = {}) {
    // The coroutine keeps a reference to out, so a test must neither resize the vector nor let it
    // go while a call is pending.
    spawn(token, [this, &out, i, time](CancelToken t) -> QCoro::Task<> {
      out[i] = co_await prices->history(key(tokenA), quote, time, t);
    });
  }
  std::size_t count() const { return server.requests().size(); }

  // The order counts: gate and prices are built from members declared above them and are destroyed
  // before those.
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  ReferencePrices gate{clock};
  std::shared_ptr<KOLPrices> prices = KOLPrices::network(client, clock, gate);
  const CallQuote quote{2, std::nullopt, std::nullopt, 1000, at, poolA, std::nullopt, std::nullopt};
  const double post = secondsSince1970(at) - 3600 + 30;
};

TEST_F(KOLPricesNetworkTest, LatestBatchesThirtyTokensAChain) {
  std::vector<QByteArray> paths;
  server.responder = [&](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
    paths.push_back(r.path);
    // The path splits into an empty part, dex, tokens, v1, the chain and the addresses, so index 4
    // is the chain. Each address asked for is answered with a pair.
    const QList<QByteArray> parts = r.path.split('/');
    QList<fixtures::PairRow> rows;
    for (const QByteArray& a : parts.last().split(','))
      rows.append({.chain = QString::fromUtf8(parts[4]), .pool = poolA, .base = QString::fromUtf8(a)});
    return TestHttpReply::json(fixtures::pairsReply(rows));
  };
  QList<AssetKey> keys;
  // 31 tokens on one chain fill a batch of 30 and leave one over; with the token on base that
  // makes three requests and 32 distinct keys.
  for (int i = 1; i <= 31; ++i) keys.append(key(address(i)));
  keys.append(key(address(1)));  // twice: sent once
  keys.append(key(address(99), "base"));
  auto task = prices->latest(keys, {});
  // Each round sees one request arrive, checks for 50 real milliseconds that no other follows, and
  // then ends the pause by moving the clock.
  for (std::size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(server.waitUntil([&] { return count() == n; })) << n;
    EXPECT_FALSE(server.waitUntil([&] { return count() > n; }, 50ms));  // the pause after an answer
    clock.advance(KOLPrices::batchPause);
  }
  auto outcome = awaitTask(std::move(task));
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.get().size(), 32);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_TRUE(paths[0].startsWith("/dex/tokens/v1/robinhood/" + address(1).toUtf8() + ","));
  EXPECT_EQ(paths[0].count(','), 29);
  EXPECT_EQ(paths[1], "/dex/tokens/v1/robinhood/" + address(31).toUtf8());
  EXPECT_EQ(paths[2], "/dex/tokens/v1/base/" + address(99).toUtf8());
  // The client asks for nothing in particular and sends no cookie.
  EXPECT_FALSE(server.requests()[0].header("Accept"));
  EXPECT_FALSE(server.requests()[0].header("Cookie"));

  // Nothing to price sends nothing; a failed batch is skipped without the pause.
  EXPECT_TRUE(awaitTask(prices->latest({}, {})).get().isEmpty());
  server.responder = [](const TestHttpRequest&) { return TestHttpReply::json("{}", 429); };
  // The clock is not moved here, so a pause after either 429 would keep the task from finishing.
  // Two chains mean two more requests, 3 + 2 = 5; a 429 does not stop latest the way it stops
  // history.
  auto limited = awaitTask(prices->latest({key(tokenA), key(address(5), "base")}, {}));
  ASSERT_TRUE(limited.finished);
  EXPECT_TRUE(limited.get().isEmpty());
  EXPECT_EQ(count(), 5u);
}

TEST_F(KOLPricesNetworkTest, LatestCancelledBetweenBatchesGivesNothing) {
  server.responder = [&](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
    return TestHttpReply::json(
        fixtures::pairsReply({{.pool = poolA, .base = QString::fromUtf8(r.path.split('/').last())}}));
  };
  CancelToken token;
  auto task = prices->latest({key(address(1)), key(address(2), "base")}, token);
  ASSERT_TRUE(server.waitUntil([&] { return count() == 1; }));
  // The first request has been made, yet its prices are dropped too: the result is empty, not
  // partial.
  token.cancel();
  auto outcome = awaitTask(std::move(task));
  ASSERT_TRUE(outcome.finished);
  EXPECT_TRUE(outcome.get().isEmpty());
  EXPECT_EQ(count(), 1u);
}

TEST_F(KOLPricesNetworkTest, HistoryAsksForThreeMinutesBeforeThePost) {
  // post is 1,799,996,430, so minute is 1,799,996,400 and before_timestamp becomes 1,799,996,399.
  // That shuts out the candle of the post's own minute, which had not ended yet.
  const double minute = std::floor(post / 60) * 60;
  server.serve("GET", "/gecko/api/v2/networks/robinhood/pools/" + poolA.toUtf8() + "/ohlcv/minute",
               TestHttpReply::json(fixtures::candlesReply(tokenA, {{minute - 60, 1, 1.2, 0.9, 1.1, 5}})));
  auto outcome = awaitTask(prices->history(key(tokenA), quote, post, {}));
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.get().then, 1.1);
  EXPECT_EQ(outcome.get().candleEnd, minute);
  ASSERT_EQ(count(), 1u);
  const QUrl sent(QString::fromUtf8(server.requests()[0].path));
  const QUrlQuery query(sent);
  EXPECT_EQ(query.queryItemValue("before_timestamp"), QString::number(qint64(minute) - 1));
  EXPECT_EQ(query.queryItemValue("aggregate"), "1");
  EXPECT_EQ(query.queryItemValue("limit"), "3");
  EXPECT_EQ(query.queryItemValue("currency"), "usd");
  EXPECT_EQ(query.queryItemValue("token"), "base");
  EXPECT_FALSE(server.requests()[0].header("Accept"));

  // Times no candle can answer send nothing.
  for (double t : {60.0, 0.0, -5.0, secondsSince1970(at) + 1}) {
    // The first three times lie around the start of 1970, the last one second after the quote was
    // observed; for each the quote comes back unchanged.
    auto none = awaitTask(prices->history(key(tokenA), quote, t, {}));
    ASSERT_TRUE(none.finished);
    EXPECT_EQ(none.get(), quote) << t;
  }
  EXPECT_EQ(count(), 1u);
}

TEST_F(KOLPricesNetworkTest, SevenAtOnceSixPacedOneRefused) {
  std::vector<Date> arrivals;
  server.responder = [&](const TestHttpRequest&) -> std::optional<TestHttpReply> {
    arrivals.push_back(clock.now());
    return TestHttpReply::json("{}", 404);
  };
  std::vector<std::optional<CallQuote>> out(7);
  const Date start = clock.now();
  // Slots are handed out in calling order at 0, 2.25, 4.5 and so on up to 11.25 s. The refusal has
  // to reach out[6] before any event is processed, since the check comes straight after the loop.
  for (std::size_t i = 0; i < 7; ++i) startHistory(out, i, post);
  // The seventh slot would start 13.5 s ahead: refused at once, unchanged.
  EXPECT_EQ(out[6], quote);
  ASSERT_TRUE(server.waitUntil([&] { return arrivals.size() == 1; }));
  for (std::size_t n = 2; n <= 6; ++n) {
    // 2.2 s fall short of the spacing and the next 0.05 s complete it, which pins it to 2.25 from
    // both sides.
    clock.advance(Seconds(2.2));
    EXPECT_FALSE(server.waitUntil([&] { return arrivals.size() == n; }, 30ms)) << n;
    clock.advance(Seconds(0.05));
    ASSERT_TRUE(server.waitUntil([&] { return arrivals.size() == n; })) << n;
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::all_of(out.begin(), out.end(), [](auto& q) { return q.has_value(); }); }, 5000));
  for (std::size_t i = 0; i < arrivals.size(); ++i)
    EXPECT_NEAR(Seconds(arrivals[i] - start).count(), 2.25 * double(i), 1e-6) << i;
  EXPECT_EQ(count(), 6u);
}

TEST_F(KOLPricesNetworkTest, ALimitReplyStopsEveryRequestFor53Seconds) {
  server.responder = [](const TestHttpRequest&) { return TestHttpReply::json("{}", 429); };
  EXPECT_EQ(awaitTask(prices->history(key(tokenA), quote, post, {})).get(), quote);
  ASSERT_EQ(count(), 1u);
  const Date limitedAt = clock.now();
  for (double after : {0.0, 20.0, 52.9}) {
    // Moves the clock to an absolute point after the limit: the steps are 0, 20 and 32.9 s.
    clock.advance(Seconds(after) - Seconds(clock.now() - limitedAt));
    auto outcome = awaitTask(prices->history(key(tokenA), quote, post, {}), 1s);
    ASSERT_TRUE(outcome.finished) << after;  // at once
    EXPECT_EQ(outcome.get(), quote);
  }
  EXPECT_EQ(count(), 1u);
  // In the pause's last 12 s callers queue for slots from its end on, 2.25 s apart.
  std::vector<Date> arrivals;
  server.responder = [&](const TestHttpRequest&) -> std::optional<TestHttpReply> {
    arrivals.push_back(clock.now());
    return TestHttpReply::json("{}", 404);
  };
  std::vector<std::optional<CallQuote>> out(2);
  // The pause runs 65 s and a caller waits at most 12, which gives the 53. At 53.5 s the first
  // caller waits 11.5 s for the slot at 65. The second slot is at 67.25, still 13.75 s away and
  // too far; the 2.5 s step brings it to 11.25.
  clock.advance(Seconds(53.5) - Seconds(clock.now() - limitedAt));
  startHistory(out, 0, post);
  clock.advance(Seconds(2.5));
  startHistory(out, 1, post);
  clock.advance(Seconds(65) - Seconds(clock.now() - limitedAt));
  ASSERT_TRUE(server.waitUntil([&] { return arrivals.size() == 1; }));
  clock.advance(ReferencePrices::spacing);
  ASSERT_TRUE(server.waitUntil([&] { return arrivals.size() == 2; }));
  EXPECT_NEAR(Seconds(arrivals[0] - limitedAt).count(), 65, 1e-6);
  EXPECT_NEAR(Seconds(arrivals[1] - arrivals[0]).count(), 2.25, 1e-6);
}

TEST_F(KOLPricesNetworkTest, ACancelledWaiterLosesItsSlot) {
  std::vector<Date> arrivals;
  server.responder = [&](const TestHttpRequest&) -> std::optional<TestHttpReply> {
    arrivals.push_back(clock.now());
    return TestHttpReply::json("{}", 404);
  };
  std::vector<std::optional<CallQuote>> out(3);
  CancelToken second;
  const Date start = clock.now();
  // The slots lie at 0, 2.25 and 4.5 s; only the first can leave at once, so the cancel hits a
  // caller that is still waiting.
  startHistory(out, 0, post);
  startHistory(out, 1, post, second);
  startHistory(out, 2, post);
  second.cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return out[1].has_value() && arrivals.size() == 1; }, 5000));
  // A cancelled wait still gives a result, the quote unchanged.
  EXPECT_EQ(out[1], quote);
  clock.advance(Seconds(2.25));
  EXPECT_FALSE(server.waitUntil([&] { return arrivals.size() == 2; }, 30ms));  // the lost slot stays empty
  clock.advance(Seconds(2.25));
  ASSERT_TRUE(server.waitUntil([&] { return arrivals.size() == 2; }));
  EXPECT_NEAR(Seconds(arrivals[1] - start).count(), 4.5, 1e-6);
}

}  // namespace
