// The ZodivA profile view on a scripted transport and scripted prices, on a fake clock.
#include "FakeArchiveAccess.h"
#include "ScannerDoubles.h"
#include "scanner/RobinFixtures.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using fixtures::RobinRow;

// The default row's own token, so a RobinRow left as it is matches the tokenA quote of RobinRig.
const QString tokenA = RobinRow{}.token;
const QString tokenB = QStringLiteral("0x1111111111111111111111111111111111111111");
AssetKey key(const QString& a) {
  return *AssetKey::make("robinhood", a);
}

// Two calls on two tokens for any handle the request names.
HttpResponse graded(const HttpRequest& request) {
  // Takes the last path segment, alice in /caller/alice, and echoes it as the reply's handle: a
  // reply naming another account is refused.
  const QString name = request.url.path().section(u'/', -1);
  // Needs its own token and id; with the defaults both rows would be the same call on the same
  // token.
  RobinRow second{.token = tokenB, .id = QStringLiteral("1785000000000000002"), .url = std::nullopt};
  return reply(200, fixtures::robinReply(name, {RobinRow{.url = std::nullopt}, second}));
}

// The setting is stored before the model is built, so the model reads it and starts with
// robinEnabled true. Transport and prices answer within the call, which lets a test check the
// finished view right after openRobin.
struct RobinRig : ScannerRig {
  RobinRig() : ScannerRig([](MemorySettingsStore& st) { st.set("zodivAEdge", true); }) {
    transport->responder = graded;
    prices->quotes = {{key(tokenA), quote(2, 5000, "poolA")}, {key(tokenB), quote(3, 800, "poolB")}};
  }
  // The pool name matters: a refresh carries the first liquidity over only while it stays the
  // same.
  static CallQuote quote(double now, double liquidity, const QString& pool) {
    return {now, std::nullopt, std::nullopt, liquidity, Date{}, pool, std::nullopt, std::nullopt};
  }
  std::size_t zodivaRequests() const {
    return std::size_t(std::count_if(transport->calls.begin(), transport->calls.end(),
                                     [](const auto& c) { return c.request.url.path().startsWith(u"/caller/"); }));
  }
};

// Two ways through the gate: robinEnabled, or an archive access that is still valid. An access
// that ends exactly now counts as expired. With the access alone the view opens on the handle but
// sends no request to ZodivA, so there is no record and nothing is busy.
TEST(RobinFlow, TheGateNeedsZodivAOrAValidArchiveAccess) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.robinEnabled = false;
  s.input = QStringLiteral("typed");
  s.openRobin("alice");
  EXPECT_FALSE(s.robinActive.get());
  EXPECT_EQ(s.input.get(), QStringLiteral("typed"));         // nothing changed at all
  s.archiveAccess = FakeArchiveAccess::make(r.clock.now());  // expired
  s.openRobin("alice");
  EXPECT_FALSE(s.robinActive.get());

  s.archiveAccess = FakeArchiveAccess::make(r.clock.now() + std::chrono::hours(1));
  s.openRobin("alice");
  EXPECT_TRUE(s.robinActive.get());
  EXPECT_EQ(s.handle.get(), QStringLiteral("alice"));
  EXPECT_EQ(s.input.get(), QStringLiteral("@alice"));
  EXPECT_FALSE(s.robinRecord.get() || s.robinBusy.get());
  EXPECT_EQ(r.zodivaRequests(), 0u);

  // Only a bare handle opens.
  s.robinEnabled = true;
  for (const char* form : {"@bob", "https://x.com/bob", "bob smith"}) {
    s.openRobin(QString::fromLatin1(form));
    EXPECT_EQ(s.handle.get(), QStringLiteral("alice")) << form;
  }
}

// Follows one entry through its ages: at 59 s it is reused whole, at 61 s its record stays but the
// quotes are fetched again, at 301 s it is gone.
TEST(RobinFlow, OpensFetchesPricesAndReusesForSixtySeconds) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.setup = true;
  s.status = QStringLiteral("old");
  // The capital is lost on the way: request path and cache key both read alice.
  s.openRobin("Alice");
  EXPECT_FALSE(s.setup.get());
  EXPECT_TRUE(s.status->isEmpty());
  ASSERT_TRUE(s.robinRecord.get());
  EXPECT_EQ(s.robinRecord.get()->calls.size(), 2);
  EXPECT_EQ(s.robinQuotes->size(), 2);
  EXPECT_FALSE(s.robinBusy.get() || s.robinTask || s.robinIssue.get());
  ASSERT_EQ(r.zodivaRequests(), 1u);
  EXPECT_EQ(r.transport->calls[0].request.url.path(), QStringLiteral("/caller/alice"));
  EXPECT_EQ(r.prices->latestCalls.back(), (QList<AssetKey>{key(tokenA), key(tokenB)}));
  ASSERT_TRUE(s.robinCache.contains("alice"));

  // Within 60 s: from the cache, no request, no pricing, no task.
  r.clock.advance(Seconds(59));
  s.openRobin("alice");
  EXPECT_EQ(r.zodivaRequests(), 1u);
  EXPECT_EQ(r.prices->latestCalls.size(), 1u);
  EXPECT_EQ(s.robinQuotes->size(), 2);
  EXPECT_FALSE(s.robinBusy.get() || s.robinTask);

  // Between 60 and 300 s: no ZodivA request, but the quotes again; the record shows meanwhile.
  r.clock.advance(Seconds(2));
  r.prices->hold = true;
  s.openRobin("alice");
  EXPECT_EQ(r.zodivaRequests(), 1u);
  EXPECT_TRUE(s.robinBusy.get());
  EXPECT_TRUE(s.robinRecord.get());
  EXPECT_TRUE(s.robinQuotes->isEmpty());
  r.prices->heldLatest.back()->answer(r.prices->quotes);
  EXPECT_EQ(s.robinQuotes->size(), 2);
  EXPECT_FALSE(s.robinBusy.get());
  r.prices->hold = false;

  // From 300 s on the entry is gone: a new request.
  r.clock.advance(Seconds(240));
  // 59 + 2 + 240 = 301 s after the fetch. Pricing at 61 s did not renew the entry, or it would
  // have lived to 361 s.
  s.openRobin("alice");
  EXPECT_EQ(r.zodivaRequests(), 2u);
}

TEST(RobinFlow, ARecordWithoutCallsIsNotPricedAndCutShortPricingIsRedone) {
  RobinRig r;
  ScannerModel& s = *r.s;
  r.transport->responder = [](const HttpRequest&) { return reply(200, fixtures::robinReply("alice", {})); };
  s.openRobin("alice");
  ASSERT_TRUE(s.robinRecord.get());
  EXPECT_TRUE(s.robinQuotes->isEmpty());
  EXPECT_TRUE(r.prices->latestCalls.empty());
  // An empty quote map alone doesn't mean unpriced: with no calls there is nothing to ask, so the
  // entry counts as complete and no pricing starts.
  s.openRobin("alice");  // reused: a record without calls counts as priced
  EXPECT_EQ(r.zodivaRequests(), 1u);

  // Pricing cut short by a close leaves the entry without quotes: the next open prices it again.
  r.transport->responder = graded;
  r.prices->hold = true;
  s.openRobin("bob");
  ASSERT_EQ(r.prices->heldLatest.size(), 1u);
  s.closeRobin();
  r.prices->heldLatest.back()->answer(r.prices->quotes);
  EXPECT_TRUE(s.robinQuotes->isEmpty());  // a cancelled task writes nothing
  r.prices->hold = false;
  s.openRobin("bob");
  // One request for alice and one for bob: the second open of bob reuses the record and sends only
  // a price request, the second of the two counted below.
  EXPECT_EQ(r.zodivaRequests(), 2u);
  EXPECT_EQ(r.prices->latestCalls.size(), 2u);
  EXPECT_EQ(s.robinQuotes->size(), 2);
}

TEST(RobinFlow, FailuresAndTheCooldown) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.openRobin("cached");  // a profile in the cache before the limit
  // Past the 60 s in which a profile is reused with its quotes, so the open further down has to
  // price it again; under 300 s, so the record is still there.
  r.clock.advance(Seconds(61));

  struct Case {
    const char* name;
    std::function<HttpResponse(const HttpRequest&)> responder;
    std::optional<QString> issue;
    bool notTracked;
  };
  // A 404 is an answer rather than a failure: the account is not tracked and there is no issue. A
  // server error shows its code, a time-out its own text, and a reply that can't be used,
  // malformed or for bob, the bare word.
  const Case cases[] = {
      {"not tracked", [](const HttpRequest&) { return reply(404, "{}"); }, std::nullopt, true},
      {"server error", [](const HttpRequest&) { return reply(500, "{}"); }, QStringLiteral("Unavailable · HTTP 500"),
       false},
      {"malformed", [](const HttpRequest&) { return reply(200, "{\"data\": 3}"); }, QStringLiteral("Unavailable"),
       false},
      {"another account", [](const HttpRequest&) { return reply(200, fixtures::robinReply("bob", {})); },
       QStringLiteral("Unavailable"), false},
      {"time-out",
       [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::timeout, QStringLiteral("slow")); },
       QStringLiteral("The request timed out."), false},
  };
  // The cases run on one model and one handle, so each must also clear what the one before it
  // left. None may enter the cache, or the next open would send no request and its case would test
  // nothing.
  for (const Case& c : cases) {
    r.transport->responder = c.responder;
    s.openRobin("alice");
    EXPECT_EQ(s.robinIssue.get(), c.issue) << c.name;
    EXPECT_EQ(s.robinNotTracked.get(), c.notTracked) << c.name;
    EXPECT_FALSE(s.robinBusy.get() || s.robinRecord.get()) << c.name;
    EXPECT_FALSE(s.robinCache.contains("alice")) << c.name;
  }
  s.closeRobin();
  EXPECT_FALSE(s.robinNotTracked.get() || s.robinIssue.get());

  r.transport->responder = [](const HttpRequest&) { return reply(429, "{}"); };
  const std::size_t before = r.zodivaRequests();
  s.openRobin("alice");
  const QString limited = QStringLiteral("Unavailable · HTTP 429");
  EXPECT_EQ(s.robinIssue.get(), limited);
  EXPECT_EQ(r.zodivaRequests(), before + 1);
  r.transport->responder = graded;
  // The 429 started the cooldown; 59 s later it still holds, and at 60.5 s, after the 1.5 s below,
  // it is over.
  r.clock.advance(Seconds(59));
  s.openRobin("carol");  // nothing cached: no request during the cooldown
  EXPECT_EQ(s.robinIssue.get(), limited);
  EXPECT_FALSE(s.robinBusy.get());
  s.openRobin("cached", true);  // a refresh neither
  EXPECT_EQ(s.robinIssue.get(), limited);
  EXPECT_TRUE(s.robinRecord.get());  // the cached record stays visible
  EXPECT_EQ(r.zodivaRequests(), before + 1);
  const std::size_t pricings = r.prices->latestCalls.size();
  s.openRobin("cached");  // a cached profile opens and is priced again
  EXPECT_FALSE(s.robinIssue.get());
  EXPECT_EQ(r.prices->latestCalls.size(), pricings + 1);
  EXPECT_EQ(s.robinQuotes->size(), 2);
  r.clock.advance(Seconds(1.5));
  s.openRobin("carol");
  EXPECT_EQ(r.zodivaRequests(), before + 2);
  EXPECT_TRUE(s.robinRecord.get());
}

// Opening bob cancels alice's task, yet her answer is still delivered. It must change neither view
// nor cache, nor end the busy state that now belongs to bob.
TEST(RobinFlow, AStaleResultNeverReachesTheView) {
  RobinRig r;
  ScannerModel& s = *r.s;
  r.transport->hold = true;
  s.openRobin("alice");
  ASSERT_EQ(r.transport->open().size(), 1u);
  EXPECT_TRUE(s.robinBusy.get());
  s.openRobin("bob");
  ASSERT_EQ(r.transport->open().size(), 2u);
  EXPECT_TRUE(r.transport->calls[0].token.cancelled());
  r.transport->calls[0].held->answer(graded(r.transport->calls[0].request));
  EXPECT_FALSE(s.robinRecord.get());
  EXPECT_FALSE(s.robinCache.contains("alice"));
  EXPECT_TRUE(s.robinBusy.get());  // bob's task is still running
  r.transport->calls[1].held->answer(graded(r.transport->calls[1].request));
  ASSERT_TRUE(s.robinRecord.get());
  EXPECT_FALSE(s.robinBusy.get());

  // A handle changed behind the task's back: its result is dropped, though the task was not cancelled.
  r.prices->hold = true;
  const std::size_t pricings = r.prices->heldLatest.size();
  s.openRobin("carol");
  r.transport->calls.back().held->answer(graded(r.transport->calls.back().request));
  ASSERT_EQ(r.prices->heldLatest.size(), pricings + 1);
  // A change of letter case is enough: the handle is compared exactly. The quotes are dropped, but
  // the task still lowers robinBusy, since no other task would.
  s.handle = QStringLiteral("Carol");
  r.prices->heldLatest.back()->answer(r.prices->quotes);
  EXPECT_TRUE(s.robinQuotes->isEmpty());
  EXPECT_FALSE(s.robinBusy.get());
}

// userN is fetched at second N, up to user31 at 31 s; user32 follows at 32 s, when 32 entries fill
// the cache, and pushes out user0.
TEST(RobinFlow, ThirtyTwoProfilesAndTheExpiryTimer) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.openRobin("user0");
  for (int i = 1; i < 32; ++i) {
    r.clock.advance(Seconds(1));
    s.openRobin(QStringLiteral("user%1").arg(i));
  }
  EXPECT_EQ(s.robinCache.size(), 32);
  s.openRobin("user5", true);  // a new fetch of a cached profile evicts nothing
  EXPECT_EQ(s.robinCache.size(), 32);
  EXPECT_TRUE(s.robinCache.contains("user0"));
  r.clock.advance(Seconds(1));
  s.openRobin("user32");
  EXPECT_EQ(s.robinCache.size(), 32);
  EXPECT_FALSE(s.robinCache.contains("user0"));  // the earliest fetch made room

  // The sweep wakes when the oldest entry (user1, fetched at +1 s) turns 300 s old.
  r.clock.advance(Seconds(301 - 32 - 0.5));
  // The clock stands at 300.5 s, user1's age at 299.5 s. The next step takes it to 300.1 s while
  // user2 is at 299.1 s, so the sweep must remove one entry and set its timer again for the next.
  EXPECT_TRUE(s.robinCache.contains("user1"));
  r.clock.advance(Seconds(0.6));
  EXPECT_FALSE(s.robinCache.contains("user1"));
  EXPECT_TRUE(s.robinCache.contains("user2"));
  r.clock.advance(Seconds(1));
  EXPECT_FALSE(s.robinCache.contains("user2"));
  r.clock.advance(Seconds(300));
  EXPECT_TRUE(s.robinCache.isEmpty());
  EXPECT_EQ(r.clock.pending(), 0u);  // with an empty cache no timer runs
}

TEST(RobinFlow, ARefreshKeepsTheFirstLiquidityOfAnUnchangedPool) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.openRobin("alice");
  ASSERT_EQ(s.robinQuotes->size(), 2);
  EXPECT_FALSE(s.robinQuotes->value(key(tokenA)).initialLP);

  r.prices->quotes = {{key(tokenA), RobinRig::quote(2, 400, "poolA")}, {key(tokenB), RobinRig::quote(3, 900, "poolC")}};
  s.openRobin("ALICE", true);                                    // the shown profile in other letter case
  EXPECT_EQ(s.robinQuotes->value(key(tokenA)).initialLP, 5000);  // the earlier liquidity
  EXPECT_FALSE(s.robinQuotes->value(key(tokenB)).initialLP);     // another pool starts afresh
  // (400 - 5000) / 5000 is -92 percent.
  EXPECT_NEAR(*s.robinQuotes->value(key(tokenA)).lpChange(), -92, 1e-9);

  // Still measured against 5000, not against the 400 of the last refresh; otherwise a slow drain
  // would look small at each step.
  r.prices->quotes[key(tokenA)].liquidity = 100;
  s.openRobin("ALICE", true);
  EXPECT_EQ(s.robinQuotes->value(key(tokenA)).initialLP, 5000);  // the first reference stays
  // The open and two refreshes: a refresh asks ZodivA even when the entry is under 60 s old.
  EXPECT_EQ(r.zodivaRequests(), 3u);

  r.clock.advance(Seconds(61));
  s.openRobin("ALICE");  // not a refresh: nothing carried over
  EXPECT_FALSE(s.robinQuotes->value(key(tokenA)).initialLP);
}

TEST(RobinFlow, SwitchingZodivAOffTearsItDownAndEveryWriteIsStored) {
  RobinRig r;
  ScannerModel& s = *r.s;
  s.openRobin("alice");
  ASSERT_TRUE(s.robinActive.get());
  EXPECT_GT(r.clock.pending(), 0u);
  s.robinEnabled = false;
  EXPECT_FALSE(s.robinActive.get() || s.robinRecord.get());
  EXPECT_TRUE(s.handle->isEmpty());
  EXPECT_TRUE(s.robinCache.isEmpty());
  EXPECT_EQ(r.clock.pending(), 0u);
  EXPECT_EQ(r.store.rawBoolean("zodivAEdge"), false);

  s.robinEnabled = true;
  EXPECT_EQ(r.store.rawBoolean("zodivAEdge"), true);
  s.openRobin("bob");
  s.closeRobin();
  EXPECT_FALSE(s.robinCache.isEmpty());  // closing keeps the cache and the timer
  // Counts writes from here, to show that setting false stores it both times, even when nothing
  // changes.
  const int writes = r.store.writes;
  s.robinEnabled = false;
  EXPECT_TRUE(s.robinCache.isEmpty());
  EXPECT_EQ(r.store.writes, writes + 1);
  s.robinEnabled = false;  // the same value is stored again
  EXPECT_EQ(r.store.writes, writes + 2);

  MemorySettingsStore store;
  store.set("zodivAEdge", true);
  store.writes = 0;
  // With true as its second part the model leaves the store alone: it starts with robinEnabled
  // false although the store holds true, and switching writes nothing.
  auto test = std::make_shared<ScannerModel>(ScannerParts{store, true, r.clock, r.transport, r.prices, &r.directory});
  EXPECT_FALSE(test->robinEnabled.get());
  test->robinEnabled = true;
  test->robinEnabled = false;
  EXPECT_EQ(store.writes, 0);
}

TEST(RobinFlow, ANewScannerStartsClosed) {
  RobinRig r;
  const ScannerModel& s = *r.s;
  EXPECT_FALSE(s.robinActive.get() || s.robinRecord.get() || s.robinBusy.get() || s.robinIssue.get() ||
               s.robinExpanded.get() || s.robinExplanation.get() || s.robinTask || s.robinExpiry);
  EXPECT_TRUE(s.robinQuotes->isEmpty() && s.robinCache.isEmpty());
  EXPECT_EQ(s.robinFilter.get(), RobinFilter::all);
  // distantPast lies before the clock's time, so a new model's first request is not held back.
  EXPECT_EQ(s.robinCooldown, distantPast);
}

}  // namespace
