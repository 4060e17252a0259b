// The market object against the test server on the fake clock: pools, candles, the reload, the
// hold after HTTP 429, snapshots and the fallback quote.
#include "dex/Market.h"
#include "dex/SearchFixtures.h"
#include "model/market/MarketFixtures.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// In lower case, as the market stores pool addresses, so they compare directly with a venue's
// `pool` and with the recorded request paths.
const QString poolA = QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString poolB = QStringLiteral("0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
const QString poolC = QStringLiteral("0xcccccccccccccccccccccccccccccccccccccccc");
const QString poolD = QStringLiteral("0xdddddddddddddddddddddddddddddddddddddddd");

QByteArray poolsPath(const QString& token = weth) {
  return "/gt/api/v2/networks/robinhood/tokens/" + token.toUtf8() + "/pools";
}
// `query` already carries "?aggregate=", so the fixed parameters follow with "&". The result
// serves both as the route to answer and as the path expected in the server's record, so the order
// of the parameters matters. The defaults are the five-minute interval the market starts with and
// a token on the base side.
QByteArray candlesPath(const QString& pool, const char* query = "minute?aggregate=5", const char* side = "base") {
  return "/gt/api/v2/networks/robinhood/pools/" + pool.toUtf8() + "/ohlcv/" + query +
         "&limit=72&currency=usd&token=" + side;
}

class MarketTest : public ::testing::Test {
protected:
  // The market is made in the constructor's body, when every field already exists: it takes
  // pointers to the client and the clock, the server's address, and a callback into this fixture.
  MarketTest() {
    market = std::make_unique<Market>(
        MarketParts{&client, &clock, server.url("/gt"),
                    [this](QString address, CancelToken token) { return quote(address, token); }});
  }

  // The quote reads wait until the test answers them.
  QCoro::Task<std::optional<DEXQuote>> quote(QString address, CancelToken) {
    // Noted before the coroutine suspends, so a test can see that a read has begun while its
    // answer is still open.
    quoteReads << address;
    // Shared between this coroutine and the queue, so the promise outlives whichever lets go of it
    // first. The cancel token is ignored: a read the market has given up stays in the queue until
    // a test answers it.
    auto promise = std::make_shared<QPromise<std::optional<DEXQuote>>>();
    promise->start();
    pendingQuotes.push_back(promise);
    QFuture<std::optional<DEXQuote>> future = promise->future();
    co_await future;
    co_return future.result();
  }
  // Answers the oldest open read. The queue must not be empty, so a test checks `quoteReads` or
  // `pendingQuotes` first.
  void answerQuote(std::optional<DEXQuote> q) {
    auto p = pendingQuotes.front();
    pendingQuotes.erase(pendingQuotes.begin());
    p->addResult(q);
    p->finish();
    // The waiting coroutine goes on from the event loop, so without this turn the market would not
    // have seen the answer when the caller checks it.
    QTest::qWait(1);
  }

  // The pools are sent out of order, and two have no usable reserve: poolC lacks one and poolD's
  // is "nan". Sorted, they come out as A, B, C, D. poolC alone has WETH on its quote side.
  void standardPools() {
    server.serve("GET", poolsPath(),
                 TestHttpReply::json(poolsReply({{poolB, "900", weth, usdc},
                                                 {poolA, "50000.25", weth, usdc},
                                                 {poolC, std::nullopt, usdc, weth},
                                                 {poolD, "nan", weth, usdc}})));
  }
  QList<QByteArray> paths() const {
    QList<QByteArray> out;
    for (const auto& r : server.requests()) out << r.path;
    return out;
  }
  // True at once when nothing is loading. The five seconds are real time, as the requests travel
  // over a real socket while the timers run on the fake clock.
  bool settle() {
    return QTest::qWaitFor([&] { return !market->busy.get(); }, 5000);
  }
  // Moves the fake clock and lets what it started reach the server and back.
  void advance(double seconds) {
    clock.advance(Seconds(seconds));
    // Gives work started by the timers a turn of the event loop before settle() looks at `busy`. A
    // load that does not finish shows up in the caller's own checks, since settle()'s result is
    // dropped here.
    QTest::qWait(1);
    settle();
  }

  // The order of these fields matters: the client takes the clock, and the market, declared after
  // the clock, server and client it uses, is destroyed before them.
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  std::unique_ptr<Market> market;
  QStringList quoteReads;
  std::vector<std::shared_ptr<QPromise<std::optional<DEXQuote>>>> pendingQuotes;
};

TEST_F(MarketTest, LoadsPoolsByReserveAndShowsTheFirstPoolWithCandles) {
  standardPools();
  QList<QList<double>> rows = candleRows(5);
  std::reverse(rows.begin(), rows.end());    // newest first, as the API sends them
  // Index 2 is the middle of five rows, so it is the same candle before and after the reversal.
  // The copy opens at 1 and the original at 102, which tells below which of the two was kept.
  rows.append({rows[2][0], 1, 1, 1, 1, 0});  // a repeated time keeps the first row
  // The reply names the token in capitals and must still count as the selected one. The symbols
  // are longer than the market shows: 21 letters are cut to 18 in the first and 17 to 14 in the
  // second.
  server.serve("GET", candlesPath(poolA),
               TestHttpReply::json(candlesReply(weth.toUpper().replace("0X", "0x"), rows, "ABCDEFGHIJKLMNOPQRSTU",
                                                "QRSTUVWXYZABCDEFG")));
  market->select(QStringLiteral("0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73"));
  EXPECT_EQ(market->token(), weth);
  // `busy` is set inside select() itself, before any reply, so settle() cannot return too early.
  EXPECT_TRUE(market->busy.get());
  ASSERT_TRUE(settle());

  // One candle request is enough: poolA has the largest reserve and gave candles, so the other
  // pools are not asked.
  EXPECT_EQ(paths(), (QList<QByteArray>{poolsPath(), candlesPath(poolA)}));
  // The market's requests add no header of their own.
  EXPECT_FALSE(server.requests().front().header("Accept"));
  EXPECT_EQ(market->issue.get(), QString());
  ASSERT_EQ(market->bars->size(), 5);
  for (int i = 1; i < 5; ++i) EXPECT_LT(market->bars.get()[i - 1].date, market->bars.get()[i].date);
  EXPECT_EQ(market->bars.get()[2].open, 102);
  EXPECT_EQ(market->pair.get(), QStringLiteral("ABCDEFGHIJKLMNOPQR / QRSTUVWXYZABCD"));
  ASSERT_TRUE(market->venue.get());
  EXPECT_EQ(market->venue.get()->pool, poolA);
  EXPECT_EQ(market->interval.get(), Interval::five);
  // Sorted by reserve, a missing or unreadable one counting as 0, ties in reply order.
  QStringList order;
  for (const Venue& v : market->venues()) order << v.pool;
  EXPECT_EQ(order, (QStringList{poolA, poolB, poolC, poolD}));
  EXPECT_EQ(market->venues()[2].side, QStringLiteral("quote"));
  EXPECT_EQ(market->venues()[3].reserve, std::nullopt);
}

TEST_F(MarketTest, ReloadsAMinuteAfterALoadAndAsksForPoolsAgainAfterThreeMinutes) {
  standardPools();
  server.serve("GET", candlesPath(poolA), TestHttpReply::json(candlesReply(weth, candleRows(3))));
  market->select(weth);
  ASSERT_TRUE(settle());
  ASSERT_EQ(server.requests().size(), 2u);
  // Just short of the minute nothing may go out. The next tenth of a second completes it, and the
  // reload asks for candles alone, from the remembered pool.
  advance(59.9);
  EXPECT_EQ(server.requests().size(), 2u);
  advance(0.1);
  EXPECT_EQ(paths().last(), candlesPath(poolA));
  EXPECT_EQ(server.requests().size(), 3u);
  // Pausing and waking within the minute only sets the reload again.
  market->stop();
  market->resume();
  EXPECT_FALSE(market->busy.get());
  advance(60);
  EXPECT_EQ(server.requests().size(), 4u);
  advance(60);
  // 180 s after the pools were read: read again.
  EXPECT_EQ(paths().mid(4), (QList<QByteArray>{poolsPath(), candlesPath(poolA)}));
}

TEST_F(MarketTest, RateLimitHoldsEveryRequestForAMinute) {
  standardPools();
  server.serve("GET", candlesPath(poolA), TestHttpReply::json("{}", 429));
  // poolB has candles ready, yet it is not asked: a 429 ends the load at once, where a 404 would
  // move on to the next pool.
  server.serve("GET", candlesPath(poolB), TestHttpReply::json(candlesReply(weth, candleRows(3))));
  market->select(weth);
  ASSERT_TRUE(settle());
  EXPECT_EQ(paths(), (QList<QByteArray>{poolsPath(), candlesPath(poolA)}));
  EXPECT_TRUE(market->waiting.get());
  EXPECT_EQ(market->issue.get(), QStringLiteral("GeckoTerminal rate limit. Retrying in a minute."));
  EXPECT_TRUE(market->bars->isEmpty());

  // Neither a direct load() nor a new interval may break the hold. The issue then starts with the
  // interval asked for, as no candles of that length are on view.
  market->load();
  market->change(Interval::hour);
  EXPECT_EQ(market->issue.get(), QStringLiteral("1h · GeckoTerminal rate limit. Retrying in a minute."));
  // Another token during the hold asks nothing either, and offers its quote at once.
  market->select(usdc);
  EXPECT_FALSE(market->busy.get());
  advance(1);
  // WETH is not in the list, because the clock had not moved while it was selected and its quote
  // read never came due.
  EXPECT_EQ(quoteReads, QStringList{usdc});
  market->select(weth);
  // With the second before it this makes 59 s since the 429.
  advance(58);
  EXPECT_EQ(server.requests().size(), 2u);
  advance(1.1);  // 60.1 s
  EXPECT_EQ(server.requests().size(), 2u);
  // Replaces the 429 for this path. It must be set before the next step of the clock, which sends
  // the retry.
  server.serve("GET", candlesPath(poolA), TestHttpReply::json(candlesReply(weth, candleRows(3))));
  advance(0.2);  // 0.2 s after the hold; choosing the token again forgot its pools
  // The five-minute query also shows that the hour asked for during the hold was given up when the
  // token changed.
  EXPECT_EQ(paths().mid(2), (QList<QByteArray>{poolsPath(), candlesPath(poolA)}));
  EXPECT_FALSE(market->waiting.get());
  EXPECT_EQ(market->bars->size(), 3);
  EXPECT_EQ(market->issue.get(), QString());
}

// Each case sets up its replies and lists the requests it expects in order, so it checks which
// pools were tried as well as the message. An empty `issue` stands for a load that ends with
// candles.
TEST_F(MarketTest, FailuresNameTheirCause) {
  struct Case {
    const char* what;
    std::function<void(TestHttpServer&)> serve;
    QString issue;
    QList<QByteArray> requests;
    bool poolsForgotten = false;  // no pool gave candles: the retry asks for the pools again
  };
  const QString network = QStringLiteral("Could not reach GeckoTerminal.");
  const QString missing = QStringLiteral("No pool found on Robinhood Chain. Check the network and token address.");
  const Case cases[] = {
      {"no pools",
       [](TestHttpServer& s) { s.serve("GET", poolsPath(), TestHttpReply::json(poolsReply({}))); },
       missing,
       {poolsPath()}},
      {"pools 404",
       [](TestHttpServer& s) { s.serve("GET", poolsPath(), TestHttpReply::json("{}", 404)); },
       missing,
       {poolsPath()}},
      {"pools 500",
       [](TestHttpServer& s) { s.serve("GET", poolsPath(), TestHttpReply::json("{}", 500)); },
       network,
       {poolsPath()}},
      {"pools not the document",
       [](TestHttpServer& s) { s.serve("GET", poolsPath(), TestHttpReply::json(R"({"data":[{"attributes":{}}]})")); },
       network,
       {poolsPath()}},
      {"first 404, second has candles",
       [](TestHttpServer& s) {
         // A 404 on one pool moves the load to the next. poolB holds WETH as its quote token, so
         // its request must ask for the "quote" side.
         s.serve("GET", poolsPath(),
                 TestHttpReply::json(poolsReply({{poolA, "3", weth, usdc}, {poolB, "2", usdc, weth}})));
         s.serve("GET", candlesPath(poolA), TestHttpReply::json("{}", 404));
         s.serve("GET", candlesPath(poolB, "minute?aggregate=5", "quote"),
                 TestHttpReply::json(candlesReply(weth, candleRows(2))));
       },
       QString(),
       {poolsPath(), candlesPath(poolA), candlesPath(poolB, "minute?aggregate=5", "quote")}},
      {"only empty lists, a fourth pool never asked",
       [](TestHttpServer& s) {
         s.serve("GET", poolsPath(),
                 TestHttpReply::json(poolsReply({{poolA, "4", weth, usdc},
                                                 {poolB, "3", weth, usdc},
                                                 {poolC, "2", weth, usdc},
                                                 {poolD, "1", weth, usdc}})));
         // The single row has time 0, which Candle refuses, so each list is empty once read. Three
         // pools are tried and the load gives up, although poolD is served as well.
         for (const QString& p : {poolA, poolB, poolC, poolD})
           s.serve("GET", candlesPath(p), TestHttpReply::json(candlesReply(weth, {{0, 1, 1, 1, 1, 1}})));
       },
       QStringLiteral("No candles available. Try another interval."),
       {poolsPath(), candlesPath(poolA), candlesPath(poolB), candlesPath(poolC)},
       true},
      {"another token's candles",
       [](TestHttpServer& s) {
         s.serve("GET", poolsPath(), TestHttpReply::json(poolsReply({{poolA, "3", weth, usdc}})));
         // Candles of another token must not be drawn under this one, so the address in the reply
         // is compared with the selection.
         s.serve("GET", candlesPath(poolA), TestHttpReply::json(candlesReply(usdc, candleRows(2))));
       },
       QStringLiteral("The returned token address did not match."),
       {poolsPath(), candlesPath(poolA)},
       true},
      {"a null in a row",
       [](TestHttpServer& s) {
         s.serve("GET", poolsPath(), TestHttpReply::json(poolsReply({{poolA, "3", weth, usdc}})));
         QByteArray body = candlesReply(weth, candleRows(2));
         // One null spoils the whole reply; the row is not just skipped. The replacement relies on
         // candleRows() starting at 1800000000: with another start it would change nothing and the
         // case would fail.
         body.replace("[1800000000,", "[null,");
         s.serve("GET", candlesPath(poolA), TestHttpReply::json(body));
       },
       network,
       {poolsPath(), candlesPath(poolA)}},
  };
  for (const Case& c : cases) {
    // Every case gets its own server, client and market, so no hold, snapshot or remembered pool
    // carries over. Only the fixture's clock is shared, and it stands still here.
    TestHttpServer server;
    NetworkHttpClient client(clock);
    c.serve(server);
    Market m(MarketParts{&client, &clock, server.url("/gt"),
                         [](QString, CancelToken) -> QCoro::Task<std::optional<DEXQuote>> { co_return std::nullopt; }});
    m.select(weth);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.busy.get(); }, 5000)) << c.what;
    EXPECT_EQ(m.issue.get(), c.issue) << c.what;
    QList<QByteArray> seen;
    for (const auto& r : server.requests()) seen << r.path;
    EXPECT_EQ(seen, c.requests) << c.what;
    // Candles and an issue exclude each other on a first load: there are bars exactly when no
    // issue is expected.
    EXPECT_EQ(m.bars->isEmpty(), !c.issue.isEmpty()) << c.what;
    if (c.poolsForgotten) {
      EXPECT_TRUE(m.venues().isEmpty()) << c.what;
    }
  }
}

// The three intervals have different replies, 4 candles, 6 candles and a failure, so the number of
// bars tells whose data is on view.
TEST_F(MarketTest, AnIntervalLoadedUnderAMinuteAgoComesFromItsSnapshot) {
  standardPools();
  server.serve("GET", candlesPath(poolA), TestHttpReply::json(candlesReply(weth, candleRows(4))));
  server.serve("GET", candlesPath(poolA, "hour?aggregate=1"), TestHttpReply::json(candlesReply(weth, candleRows(6))));
  server.serve("GET", candlesPath(poolA, "day?aggregate=1"), TestHttpReply::json("{}", 500));
  market->select(weth);
  ASSERT_TRUE(settle());
  // Sets the two loads ten seconds apart, so the reload time checked below can be traced to the
  // five-minute snapshot and not to the later hour load.
  advance(10);
  market->change(Interval::hour);
  // The old candles stay on view until the new ones arrive.
  EXPECT_EQ(market->bars->size(), 4);
  EXPECT_EQ(market->interval.get(), Interval::five);
  ASSERT_TRUE(settle());
  EXPECT_EQ(market->bars->size(), 6);
  EXPECT_EQ(market->interval.get(), Interval::hour);
  const size_t before = server.requests().size();
  market->change(Interval::five);
  // No waiting here: the snapshot is put on view inside change(), without a request.
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_EQ(market->bars->size(), 4);
  EXPECT_EQ(market->interval.get(), Interval::five);
  EXPECT_FALSE(market->busy.get());
  // The reload is due a minute after that snapshot's load: 50 s from now.
  advance(49);
  EXPECT_EQ(server.requests().size(), before);
  advance(1);
  EXPECT_EQ(server.requests().size(), before + 1);

  market->change(Interval::day);
  ASSERT_TRUE(settle());
  // The issue names the interval that failed, while the four five-minute candles stay on view.
  EXPECT_EQ(market->issue.get(), QStringLiteral("1d · Could not reach GeckoTerminal."));
  EXPECT_EQ(market->bars->size(), 4);
}

TEST_F(MarketTest, SelectingKeepsOrClearsWhatIsOnView) {
  server.serve("GET", candlesPath(poolB), TestHttpReply::json(candlesReply(weth, candleRows(3))));
  // Venues from the search: no pools request, tried in the given order.
  market->select(weth, {Venue{poolB, "base", "X", 1, {}, {}, {}}, Venue{poolA, "base", "Y", 9, {}, {}, {}}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(paths(), QList<QByteArray>{candlesPath(poolB)});

  // The same token again: nothing cleared, and with fresh candles only the reload is set.
  market->select(weth);
  EXPECT_FALSE(market->busy.get());
  EXPECT_EQ(market->bars->size(), 3);
  EXPECT_EQ(server.requests().size(), 1u);

  // A ticker clears the selection and asks for nothing.
  market->select(QStringLiteral("$WETH"));
  EXPECT_EQ(market->token(), QString());
  EXPECT_TRUE(market->bars->isEmpty());
  EXPECT_EQ(market->pair.get(), QString());
  EXPECT_FALSE(market->venue.get());
  // Two minutes would cover any reload left over from the old token. The count of pending timers
  // shows that none was waiting at all.
  advance(120);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(MarketTest, StopDuringALoadWritesNothingAndLeavesNothingScheduled) {
  standardPools();
  // The reply is held back for 300 ms of real time, which leaves room to call stop() while the
  // request is under way.
  server.serve(
      "GET", candlesPath(poolA),
      {200, {{"Content-Type", "application/json"}}, candlesReply(weth, candleRows(3)), std::chrono::milliseconds(300)});
  market->select(weth);
  // The second request is the one for candles; once it has arrived the load is surely in progress
  // and its reply still to come.
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 2; }));
  market->stop();
  EXPECT_FALSE(market->busy.get());
  // Longer than the 300 ms delay, so a reply that was not cancelled would have arrived and filled
  // the bars by now.
  QTest::qWait(500);
  EXPECT_TRUE(market->bars->isEmpty());
  EXPECT_EQ(market->issue.get(), QString());
  // The quote fetch was cancelled with it: only the reload timers of the client could remain.
  advance(120);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(quoteReads.isEmpty());
  // Waking restarts the load from the remembered pools.
  market->resume();
  ASSERT_TRUE(settle());
  EXPECT_EQ(market->bars->size(), 3);
}

TEST_F(MarketTest, TheQuoteStandsInWhileNoCandlesAreOnView) {
  // The token has no pools, so no candles can come to replace the quote.
  server.serve("GET", poolsPath(),
               {200, {{"Content-Type", "application/json"}}, poolsReply({}), std::chrono::milliseconds(50)});
  market->select(weth);
  // The quote read waits a little after the selection: nothing at 0.8 s, and a read by 0.9 s. A
  // load that brings candles quickly can thus do without it.
  advance(0.8);
  EXPECT_TRUE(quoteReads.isEmpty());
  advance(0.1);
  ASSERT_EQ(quoteReads, QStringList{weth});
  // Stamped with the fake clock, as the age of a stored quote is judged by that clock.
  DEXQuote q{QStringLiteral("WETH / USDC"), 5, 6, 1.5, 7, 3012.5, clock.now()};
  answerQuote(q);
  ASSERT_TRUE(market->quote.get());
  EXPECT_EQ(market->quote.get()->usd, 3012.5);

  // Another token and back within a minute: the stored quote at once, no new read.
  market->select(usdc);
  EXPECT_FALSE(market->quote.get());
  market->select(weth);
  EXPECT_TRUE(market->quote.get());
  // Long enough for a read to come due, so the list staying at one entry shows that the stored
  // quote took its place. USDC has none either, as the clock stood still while it was selected.
  advance(2);
  EXPECT_EQ(quoteReads, QStringList{weth});

  // A quote that arrives after candles appeared is dropped, and candles clear the quote.
  server.serve("GET", poolsPath(usdc), TestHttpReply::json(poolsReply({{poolA, "1", usdc, weth}})));
  server.serve("GET", candlesPath(poolA), TestHttpReply::json(candlesReply(usdc, candleRows(2))));
  market->select(usdc);
  advance(1);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(market->bars->isEmpty());
  // The read may or may not have started before the candles came. Both ways are allowed, and both
  // must end without a quote.
  if (!pendingQuotes.empty()) {
    answerQuote(q);
  }
  EXPECT_FALSE(market->quote.get());
}

TEST_F(MarketTest, SnapshotsAndQuotesAreBounded) {
  // 25 tokens, each with candles: the 25th store drops the oldest snapshot.
  QStringList tokens;
  // 38 letters and two hexadecimal digits make a valid 40-digit address: the last token, number
  // 24, ends in "18".
  for (int i = 0; i < 25; ++i)
    tokens << QStringLiteral("0x") + QString(38, u'a') + QStringLiteral("%1").arg(i, 2, 16, QChar(u'0'));
  for (const QString& t : tokens) {
    server.serve("GET", poolsPath(t), TestHttpReply::json(poolsReply({{poolA, "1", t, usdc}})));
  }
  // All the tokens share poolA, so their candle requests have the same path and no fixed reply
  // could name the right token. The responder fills in the token selected at that moment, and
  // returns nothing for other paths, which leaves them to the replies served above.
  server.responder = [&](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
    if (!r.path.contains("/ohlcv/")) return std::nullopt;
    return TestHttpReply::json(candlesReply(market->token(), candleRows(2)));
  };
  for (const QString& t : tokens) {
    market->select(t);
    ASSERT_TRUE(settle());
    // 25 steps of half a second make 12.5 s, so every snapshot is still under a minute old, and
    // one that is missing was dropped for space and not for age.
    advance(0.5);
  }
  const size_t before = server.requests().size();
  // Checked before tokens[0] because loading that one stores a new snapshot, which would push out
  // this one, by then the oldest.
  market->select(tokens[1]);  // still held: shown at once
  EXPECT_FALSE(market->bars->isEmpty());
  EXPECT_FALSE(market->busy.get());
  market->select(tokens[0]);  // dropped: loaded again
  EXPECT_TRUE(market->bars->isEmpty());
  EXPECT_TRUE(market->busy.get());
  ASSERT_TRUE(settle());
  EXPECT_GT(server.requests().size(), before);
}

}  // namespace
