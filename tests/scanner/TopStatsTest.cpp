// DorEREd on a scripted transport and a fake clock: the statistics request and record, the
// scanner's cache, the pause after a 429 that both requests share, and the token mentions lookup.
#include "ScannerDoubles.h"
#include "platform/JsonReader.h"
#include "scanner/ScannerHosts.h"
#include "scanner/TopStats.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

const QString unavailable = QStringLiteral("Unavailable");
const QString paused = QString::fromUtf8("Unavailable · HTTP 429");

// The handle comes first in the record, so `rest` must begin with a comma or be empty. Both values
// go into one arg call, which does not look for placeholders in the text it has inserted.
QByteArray kol(const QString& handle, const char* rest = "") {
  return QStringLiteral(R"({"kol":{"handle":"%1"%2}})").arg(handle, QString::fromUtf8(rest)).toUtf8();
}

// A scanner with DorEREd on and a handle on show; its requests answered from `answers` by path.
struct Top {
  // The host is put into the store through the rig's constructor argument, and the requests
  // checked below go to that host.
  ScannerRig r{[](MemorySettingsStore& s) { s.set("dorEREdHost", QStringLiteral("https://dor.test")); }};
  ScannerModel& s = *r.s;
  QHash<QString, HttpResponse> answers;

  Top() {
    // The lambda holds `this`, so a Top must stay where it was built. A path without an answer
    // gets a 404, which still counts as a request in sent().
    r.transport->responder = [this](const HttpRequest& q) { return answers.value(q.url.path(), reply(404, "{}")); };
    s.topEnabled = true;
  }
  int sent() const { return int(r.transport->calls.size()); }
  // Setting the handle does not load by itself in these tests, so the load is called explicitly.
  // One test below sets the handle alone to leave a request running for the old name.
  void show(const QString& name) {
    s.handle = name;
    s.loadTop();
  }
};

TEST(TopStats, ReadDecodesTheRecordOfTheHandleAsked) {
  struct Case {
    const char* name;
    QString handle;
    std::optional<QByteArray> body;  // none: refused before a request
    bool accepted;
  };
  // The record must name the account that was asked for, in any letter case. A null part is read
  // as absent, but a part of the wrong type rejects the whole record: the count "12" as text and
  // the count 1.5 both fail.
  const Case cases[] = {
      {"full record", "Alice",
       kol("alice",
           R"(,"followers":{"count":12000},"engagement":{"rate":0.0123,"posts":40,"basis":"views"},)"
           R"("averages":{"views":{"average":4567.8}},"growth":{"d7":{"pct":-0.021}},"measuredAt":"2024-05-01T12:00:00Z","extra":1)"),
       true},
      {"handle only", "alice", kol("ALICE"), true},
      {"nulls are absent", "alice", kol("alice", R"(,"followers":null,"growth":{"d7":null})"), true},
      {"another account", "alice", kol("bob"), false},
      {"a handle that is no bare handle", "alice", kol("@alice"), false},
      {"no kol", "alice", QByteArray(R"({"handle":"alice"})"), false},
      {"kol without handle", "alice", QByteArray(R"({"kol":{}})"), false},
      {"a count written as text", "alice", kol("alice", R"(,"followers":{"count":"12"})"), false},
      {"a count of 1.5", "alice", kol("alice", R"(,"followers":{"count":1.5})"), false},
      {"a rate as text", "alice", kol("alice", R"(,"engagement":{"rate":"0.1"})"), false},
      {"an at sign", "@alice", std::nullopt, false},
      {"a reserved word", "home", std::nullopt, false},
  };
  for (const Case& c : cases) {
    ScriptedTransport t;
    t.responder = [&](const HttpRequest&) { return reply(200, c.body.value_or("")); };
    ScannerHosts hosts;
    hosts.dorEREd = QUrl("https://dor.test");
    // The hosts are shared by the whole process, so they are set for each row and put back to the
    // defaults after the loop.
    ScannerHosts::set(hosts);
    auto outcome = awaitTask(TopStats::read(c.handle, t, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    EXPECT_EQ(bool(outcome.value), c.accepted) << c.name;
    // An empty body marks a handle that is refused before anything is sent. The result alone would
    // not show that, so the transport's calls are checked too.
    if (!c.body) {
      EXPECT_TRUE(t.calls.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(t.calls.size(), 1u) << c.name;
    const HttpRequest& q = t.calls[0].request;
    // The path keeps the letters as they were typed, so "Alice" is asked for as Alice even though
    // the answer may say alice.
    EXPECT_EQ(q.url.toEncoded(), "https://dor.test/api/v1/kols/" + c.handle.toUtf8()) << c.name;
    EXPECT_EQ(q.timeout.count(), 5);
    EXPECT_EQ(q.headers, (HttpHeaders{{"Accept", "application/json"}}));
    EXPECT_TRUE(q.credentials.empty());
  }
  ScannerHosts::set({});
  // Decodes the record without a request, to check the values and not just that it was accepted.
  // The rate and the negative growth stay fractions, and followers, which are missing here, stay
  // absent.
  const TopStats full =
      TopStats::Packet::decode(kol("alice", R"(,"engagement":{"rate":0.0123},"growth":{"d7":{"pct":-0.021}})")).kol;
  EXPECT_EQ(full.engagement->rate, 0.0123);
  EXPECT_EQ(full.growth->d7->pct, -0.021);
  EXPECT_FALSE(full.followers);
}

TEST(TopStats, LoadTopUsesTheCacheForHalfAnHourAcrossLetterCase) {
  Top t;
  // Both spellings are scripted because the path keeps the letter case. The count of requests, not
  // a missing answer, then decides whether the cache was used.
  t.answers.insert("/api/v1/kols/Alice", reply(200, kol("alice")));
  t.answers.insert("/api/v1/kols/alice", reply(200, kol("alice")));
  t.show("Alice");
  ASSERT_TRUE(t.s.topStats.get());
  EXPECT_EQ(t.sent(), 1);
  // The request for bob gets the 404 and brings the count to 2. Returning to alice must leave it
  // there.
  t.show("bob");
  t.show("alice");  // the same account in other letters: cached
  EXPECT_EQ(t.s.topStats->value().handle, QStringLiteral("alice"));
  EXPECT_EQ(t.sent(), 2);
  // The record was stored at time 0. At 1799 seconds it is still used, and at 1800 it is fetched
  // again. The hit in between does not renew its age, or the last load would send nothing.
  t.r.clock.advance(Seconds(1799));
  t.show("alice");
  EXPECT_EQ(t.sent(), 2);
  t.r.clock.advance(Seconds(1));
  t.show("alice");
  EXPECT_EQ(t.sent(), 3);
  EXPECT_EQ(t.r.transport->calls.back().request.url.path(), QStringLiteral("/api/v1/kols/alice"));
}

TEST(TopStats, TheCacheKeepsAHundredAndDropsTheOldest) {
  Top t;
  // Any name is answered with a record for that name, taken from the end of the path, so every
  // load is accepted and cached.
  t.r.transport->responder = [](const HttpRequest& q) { return reply(200, kol(q.url.path().section(u'/', -1))); };
  for (int i = 0; i < 100; ++i) {
    t.show(QStringLiteral("user%1").arg(i));
    // One second between loads makes user0 clearly the oldest. The whole loop takes 100 seconds,
    // well within the half hour, so no entry is lost to its age.
    t.r.clock.advance(Seconds(1));
  }
  EXPECT_EQ(t.s.topCache.size(), 100);
  t.show("newcomer");
  EXPECT_EQ(t.s.topCache.size(), 100);
  EXPECT_FALSE(t.s.topCache.contains("user0"));
  EXPECT_TRUE(t.s.topCache.contains("user1") && t.s.topCache.contains("newcomer"));
}

TEST(TopStats, FailuresAndThePauseAfterA429) {
  struct Case {
    const char* name;
    HttpResponse answer;
    QString issue;
  };
  const Case cases[] = {
      {"404", reply(404), QStringLiteral("No data")},
      {"500", reply(500), QString::fromUtf8("Unavailable · HTTP 500")},
      {"another account", reply(200, kol("bob")), unavailable},
      {"no JSON", reply(200, "<html>"), unavailable},
  };
  for (const Case& c : cases) {
    Top t;
    t.answers.insert("/api/v1/kols/alice", c.answer);
    t.show("alice");
    EXPECT_FALSE(t.s.topStats.get()) << c.name;
    EXPECT_EQ(t.s.topIssue.get(), c.issue) << c.name;
    // The same handle is asked again at once, and the second request shows that a failure leaves
    // nothing in the cache.
    t.show("alice");
    EXPECT_EQ(t.sent(), 2) << c.name;  // failures are not cached
  }

  // One record is cached before the 429, so that the pause can be tested on a name that needs no
  // request as well as on names that do.
  Top t;
  t.answers.insert("/api/v1/kols/cached", reply(200, kol("cached")));
  t.show("cached");
  t.answers.insert("/api/v1/kols/alice", reply(429));
  t.show("alice");
  EXPECT_EQ(t.s.topIssue.get(), paused);
  // For 60 s nothing is sent: neither statistics nor mentions; a cached record still shows.
  t.r.clock.advance(Seconds(59));
  // At 59 seconds bob fails with the text of the 429 although no request went out: the count of 2
  // below is cached and alice. The second just after ends the pause, and bob's request is the
  // third.
  t.show("bob");
  EXPECT_EQ(t.s.topIssue.get(), paused);
  t.s.lookupMentions("$weth");
  EXPECT_EQ(t.s.mentionsIssue.get(), paused);
  t.show("cached");
  EXPECT_TRUE(t.s.topStats.get());
  EXPECT_EQ(t.sent(), 2);
  t.r.clock.advance(Seconds(1));
  t.show("bob");
  EXPECT_EQ(t.sent(), 3);
}

TEST(TopStats, WhatTheLoadLeavesAloneAndLateReplies) {
  {
    // Turning the switch on loads the handle on show, which explains the one request. The later
    // loads send nothing, and they also clear the issue that the 404 had left.
    Top t;  // the switch off, the example, no handle: nothing is asked
    t.s.topEnabled = false;
    t.show("alice");
    t.s.topEnabled = true;
    t.s.handle = QString();
    t.s.loadTop();
    t.s.example();
    t.s.loadTop();
    EXPECT_EQ(t.sent(), 1);  // only when the switch went on with "alice"
    EXPECT_FALSE(t.s.topStats.get() || t.s.topIssue.get());
  }
  {
    Top t;  // a reply for a handle no longer on show is dropped, even a 429
    t.r.transport->hold = true;
    t.show("alice");
    // The handle is changed without a load, so no new request cancels the old one. The reply
    // itself has to be compared with the handle on show, and this has to happen before a 429
    // starts the pause.
    t.s.handle = QStringLiteral("bob");
    t.r.transport->open()[0].held->answer(reply(429));
    EXPECT_FALSE(t.s.topIssue.get());
    EXPECT_EQ(t.s.topCooldown, distantPast);
  }
  {
    Top t;  // turned off during a request: cancelled, and the cache emptied
    t.answers.insert("/api/v1/kols/bob", reply(200, kol("bob")));
    t.show("bob");
    t.r.transport->hold = true;
    t.show("alice");
    t.s.topEnabled = false;
    EXPECT_TRUE(t.r.transport->open()[0].token.cancelled());
    EXPECT_TRUE(t.s.topCache.isEmpty());
    // The transport still delivers the answer after the cancellation, so the model must ignore it
    // by itself.
    t.r.transport->open()[0].held->answer(reply(200, kol("alice")));
    EXPECT_FALSE(t.s.topStats.get());
  }
}

TEST(TopStats, TheSwitchIsStoredOnEveryAssignmentButNotWhileTesting) {
  Top t;
  // Building the Top switched it on and stored that. Removing the key first shows that the next
  // assignment writes a value again.
  t.r.store.remove("dorEREdEnabled");
  t.s.topEnabled = false;
  EXPECT_EQ(t.r.store.boolean("dorEREdEnabled"), false);
  // A missing key could also read as false, so the raw value is checked to be there: turning the
  // switch off is stored as an explicit false.
  EXPECT_TRUE(t.r.store.rawBoolean("dorEREdEnabled").has_value());
  t.s.topEnabled = true;
  EXPECT_TRUE(t.r.store.boolean("dorEREdEnabled"));

  MemorySettingsStore store;
  store.set("dorEREdEnabled", true);
  // With the second part true, the model neither reads the stored switch nor writes to it: it
  // starts off although the store says true, and the assignment leaves that value alone.
  auto testing = std::make_shared<ScannerModel>(ScannerParts{store, true, t.r.clock, t.r.transport});
  EXPECT_FALSE(testing->topEnabled.get());
  testing->topEnabled = false;
  EXPECT_TRUE(store.boolean("dorEREdEnabled"));
}

TEST(TopMentions, SymbolRule) {
  struct Case {
    QString text;
    std::optional<QString> symbol;
  };
  // Leading dollar signs are dropped, however many, and letters are raised. What is left must be 1
  // to 16 letters or digits: 16 pass, 17 do not. Spaces are not trimmed, so " weth" is refused.
  for (const Case& c : {Case{"$weth", "WETH"}, Case{"$$weth", "WETH"}, Case{"weth2", "WETH2"},
                        Case{QString(16, u'a'), QString(16, u'A')}, Case{QString(17, u'a'), std::nullopt},
                        Case{"", std::nullopt}, Case{"$", std::nullopt}, Case{"we th", std::nullopt},
                        Case{" weth", std::nullopt}, Case{"we-th", std::nullopt}, Case{"we.th", std::nullopt}})
    EXPECT_EQ(TopMentions::symbolOf(c.text), c.symbol) << c.text;
}

QByteArray mentions(const char* symbol, int total, const char* items) {
  return QStringLiteral(R"({"symbol":"%1","total":%2,"items":%3})").arg(symbol).arg(total).arg(items).toUtf8();
}

TEST(TopMentions, LookupAcceptsTheSymbolAskedAndFailsOtherwise) {
  struct Case {
    const char* name;
    HttpResponse answer;
    bool result;
    std::optional<QString> issue;
  };
  // A result needs the symbol asked for, a total that is not negative and a list whose entries
  // have handles. An empty list is a valid result, not a failure.
  const Case cases[] = {
      {"the symbol in other letters",
       reply(200,
             mentions("weth", 3, R"([{"handle":"alice","firstMentionAt":"2024-05-01T12:00:00Z"},{"handle":"bob"}])")),
       true, std::nullopt},
      {"an empty list", reply(200, mentions("WETH", 0, "[]")), true, std::nullopt},
      {"another symbol", reply(200, mentions("WBTC", 3, "[]")), false, unavailable},
      {"a negative total", reply(200, mentions("WETH", -1, "[]")), false, unavailable},
      {"no items", reply(200, R"({"symbol":"WETH","total":3})"), false, unavailable},
      {"an entry without a handle", reply(200, mentions("WETH", 1, R"([{"firstMentionAt":"x"}])")), false, unavailable},
      {"404", reply(404), false, QStringLiteral("No data")},
      {"503", reply(503), false, QString::fromUtf8("Unavailable · HTTP 503")},
  };
  for (const Case& c : cases) {
    Top t;
    t.answers.insert("/api/v1/tokens/WETH", c.answer);
    t.s.lookupMentions("$weth");
    // The symbol is set for the failing rows too, so the issue is shown with the symbol it belongs
    // to.
    EXPECT_EQ(t.s.mentionSymbol.get(), QStringLiteral("WETH")) << c.name;
    EXPECT_EQ(t.s.mentionsResult->has_value(), c.result) << c.name;
    EXPECT_EQ(t.s.mentionsIssue.get(), c.issue) << c.name;
    ASSERT_EQ(t.sent(), 1) << c.name;
    const HttpRequest& q = t.r.transport->calls[0].request;
    EXPECT_EQ(q.url.toEncoded(), "https://dor.test/api/v1/tokens/WETH?per_page=5") << c.name;
    EXPECT_EQ(q.timeout.count(), 6) << c.name;
    EXPECT_EQ(q.headers, (HttpHeaders{{"Accept", "application/json"}})) << c.name;
  }
  Top t;
  t.answers.insert("/api/v1/tokens/WETH", reply(429));
  t.s.lookupMentions("weth");
  EXPECT_EQ(t.s.mentionsIssue.get(), paused);
  // The pause works in this direction as well: the statistics take over the 429 of the mentions
  // without a request of their own, so the count stays at 1.
  t.show("alice");  // the statistics wait too
  EXPECT_EQ(t.s.topIssue.get(), paused);
  EXPECT_EQ(t.sent(), 1);
}

TEST(TopMentions, OnlyTheLatestLookupLandsAndTheSwitchClosesIt) {
  Top t;
  t.r.transport->hold = true;
  t.s.lookupMentions("$aaa");
  t.s.lookupMentions("$bbb");
  auto open = t.r.transport->open();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_TRUE(open[0].token.cancelled());
  // The answers arrive in reverse order. The late one for AAA comes after BBB has landed and must
  // not replace it.
  open[1].held->answer(reply(200, mentions("BBB", 1, "[]")));
  open[0].held->answer(reply(200, mentions("AAA", 1, "[]")));
  EXPECT_EQ(t.s.mentionsResult->value().symbol, QStringLiteral("BBB"));

  t.s.lookupMentions("$ccc");
  t.s.closeMentions();
  // Both earlier requests have been answered, so the first open one is the lookup for CCC. Its
  // reply arrives after the close and must not bring the symbol or a result back.
  t.r.transport->open()[0].held->answer(reply(200, mentions("CCC", 1, "[]")));
  EXPECT_FALSE(t.s.mentionSymbol.get() || t.s.mentionsResult.get());

  t.s.lookupMentions("$ddd");
  t.s.topEnabled = false;
  EXPECT_FALSE(t.s.mentionSymbol.get());
  EXPECT_TRUE(t.r.transport->open()[0].token.cancelled());

  // Off, with the example, or not a ticker: nothing changes and nothing is sent.
  const std::size_t before = t.r.transport->calls.size();
  t.s.lookupMentions("$eee");
  t.s.topEnabled = true;
  t.s.lookupMentions("not a ticker");
  t.s.example();
  t.s.lookupMentions("$fff");
  EXPECT_EQ(t.r.transport->calls.size(), before);
  EXPECT_FALSE(t.s.mentionSymbol.get());
}

}  // namespace
