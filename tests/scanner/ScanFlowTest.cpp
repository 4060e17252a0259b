/*
 * Drives ScannerModel through scans, report batches, profile opening and time-outs, checking both
 * the requests it sends and the state it is left in. Most tests run on ScannerRig, where a
 * scripted transport either answers at once or holds a call until the test settles it, and
 * archiveReply() plays the archive. A batch needs a key and a scanned handle first, which
 * ScannerRig::scanned() sets up in that order. Expiry and time-outs run on the fake clock, so
 * minutes pass by calling advance; the time-out test pairs that clock with a real local server.
 */
#include "ScannerDoubles.h"
#include "platform/Translation.h"
#include "scanner/ArchiveSession.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Issue text expected after a time-out; there was no reply, so no HTTP status follows it.
const QString kUnavailable = QStringLiteral("Unavailable");

// A reply for every kind of the summary batch, in the archive's shape.
HttpResponse archiveReply(const HttpRequest& request) {
  const QString path = request.url.path();
  // The handle comes from the end of the path and is echoed in the body, because a reply that
  // names another account is turned into an issue.
  const QString user = path.section(u'/', -1);
  if (path.contains(u"username-history")) return reply(200, page(user, R"("usernames":[{"username":"old_alice"}])"));
  if (path.contains(u"deleted-posts"))
    return reply(200, page(user, R"("posts":[{"id":"9","text":"gone","isRepost":false}])"));
  // This is the reply for XReport::addresses, which is read from the account's posts.
  if (path.contains(u"social-posts"))
    return reply(200, page(user, R"("posts":[{"id":"1","text":"hi","isRepost":false}])"));
  // One mention with a chain and a token address, enough for the model to make one call out of it
  // and ask for its price.
  if (path.contains(u"mentioned-tokens"))
    return reply(
        200,
        page(
            user,
            R"("mentions":[{"symbol":"moon","chain":"base","tokenAddressLowercased":"0x2e8c31162b855a2ffa90f6f8634643ad6f111e18","postId":"1"}])"));
  // Other paths, such as social-account, get a bare profile.
  return reply(200, page(user, R"("userId":"42")"));
}

// Adds the question mark just when there is a query, so a first page that wrongly carried one
// would show up in the comparison.
QString requested(const HttpRequest& r) {
  return r.url.path() + (r.url.hasQuery() ? u'?' + r.url.query() : QString());
}

TEST(ArchiveRequest, PagesKindsTimeOutsAndRefusals) {
  // archiveRequest takes no host argument, so the hosts have to be set before it is called.
  ScannerHosts hosts;
  hosts.archive = QStringLiteral("archive.test");
  ScannerHosts::set(hosts);
  struct Case {
    XReport kind;
    qint64 page;
    QString path;
    double timeout;
  };
  // Page 1 is requested without a query and later pages with ?page=N, up to 1000. Deleted posts
  // get 55 seconds, the other kinds 18.
  const Case cases[] = {
      {XReport::deleted, 1, "/api/external/social/social-deleted-posts/alice", 55},
      {XReport::tokens, 3, "/api/external/social/social-mentioned-tokens/alice?page=3", 18},
      {XReport::addresses, 2, "/api/external/social/social-posts/alice?page=2", 18},
      {XReport::names, 1000, "/api/external/social/social-username-history/alice?page=1000", 18},
      {XReport::account, 1, "/api/external/social/social-account/alice", 18},
  };
  for (const Case& c : cases) {
    const auto r = ScannerModel::archiveRequest("alice", c.kind, c.page, "key");
    // Stops here if the request was refused, since the lines below dereference it.
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(r->url.host(), QStringLiteral("archive.test"));
    EXPECT_EQ(requested(*r), c.path);
    EXPECT_EQ(r->timeout, Seconds(c.timeout)) << c.path;
    EXPECT_EQ(r->method, "GET");
    // The key is expected in `credentials` alone, apart from the ordinary headers.
    EXPECT_TRUE(r->headers.empty());
    EXPECT_FALSE(r->acceptJSON || r->followRedirects);
    EXPECT_EQ(r->credentials, (HttpHeaders{{"x-dex-data-key", "key"}}));
  }
  // The handle keeps its letter case in the path.
  EXPECT_EQ(requested(*ScannerModel::archiveRequest("Alice", XReport::names, 1, "k")),
            QStringLiteral("/api/external/social/social-username-history/Alice"));
  // Refused inputs: a leading @, an empty key, pages 1001 and 0 on either side of the range, a
  // whole link, and a handle of 16 characters where X allows 15.
  for (const auto& [user, page, key] :
       {std::tuple{"@alice", 1, "k"}, std::tuple{"alice", 1, ""}, std::tuple{"alice", 1001, "k"},
        std::tuple{"alice", 0, "k"}, std::tuple{"https://x.com/alice", 1, "k"}, std::tuple{"abcdefghijklmnop", 1, "k"}})
    EXPECT_FALSE(ScannerModel::archiveRequest(user, XReport::names, page, key)) << user << " " << page;
}

TEST(ArchiveRequest, TheKeyGoesOnlyToASafeHost) {
  struct Case {
    const char* host;
    // The base address expected for the host, or nullopt when no request may be made.
    std::optional<QString> base;
  };
  const Case cases[] = {
      {"archive.test", "https://archive.test"},
      {"archive.test:8443", "https://archive.test:8443"},
      {"https://archive.test/", "https://archive.test"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://localhost:9", "http://localhost:9"},
      {"http://[::1]:9", "http://[::1]:9"},
      // Every form of a loopback address that the network layer connects to, and none beside.
      {"http://LocalHost", "http://LocalHost"},
      {"http://127.255.255.254", "http://127.255.255.254"},
      {"http://127.1", "http://127.1"},
      {"http://0x7f.0.0.1", "http://0x7f.0.0.1"},
      {"http://2130706433", "http://2130706433"},
      {"http://[0:0:0:0:0:0:0:1]", "http://[0:0:0:0:0:0:0:1]"},
      {"http://[::ffff:127.0.0.1]:9", "http://[::ffff:127.0.0.1]:9"},
      {"http://128.0.0.1", std::nullopt},
      {"http://126.255.255.255", std::nullopt},
      {"http://127.0.0.256", std::nullopt},
      {"http://00127.0.0.1", std::nullopt},
      {"http://127.0.0.1.", std::nullopt},
      {"http://[::2]", std::nullopt},
      {"http://[::127.0.0.1]", std::nullopt},
      {"http://[::ffff:10.0.0.1]", std::nullopt},
      {"http://localhost.test", std::nullopt},
      {"http://archive.test", std::nullopt},
      {"http://10.0.0.1", std::nullopt},
      {"https://user:pw@archive.test", std::nullopt},
      {"https://archive.test/v1", std::nullopt},
      {"https://archive.test/?x=1", std::nullopt},
      {"ftp://archive.test", std::nullopt},
      {"archive.test:", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    ScannerHosts hosts;
    hosts.archive = QString::fromLatin1(c.host);
    ScannerHosts::set(hosts);
    EXPECT_EQ(hosts.archiveBase(), c.base) << c.host;
    // The handle, page and key are valid in each case, so the host alone decides whether there is
    // a request.
    EXPECT_EQ(ScannerModel::archiveRequest("alice", XReport::names, 1, "k").has_value(), c.base.has_value()) << c.host;
  }
}

TEST(Scan, NormalisesTheTextAndSpendsNothing) {
  struct Case {
    const char* name;
    QString text;
    // Inputs set on the model before the scan: whether the public lookup is on, and whether
    // reports are fetched automatically.
    bool freeX, automatic;
    QString handle, input, status;
    std::optional<QString> publicPost;  // the post the public lookup was asked for
    bool publicLookup;
  };
  const QString noMatches = QStringLiteral("No matches");
  // An id needs at least two digits and is not accepted while automatic reports are on. Outer
  // spaces go, but the letter case of "ID" stays. A post link is reduced to its handle, "@alice",
  // and its post number goes to the public lookup.
  const Case cases[] = {
      {"id form", "id:1234567890", true, false, "", "id:1234567890", "", std::nullopt, true},
      {"ID with two digits", " ID:12 ", true, false, "", "ID:12", "", std::nullopt, true},
      {"id of one digit", "id:1", true, false, "", "", noMatches, std::nullopt, false},
      {"id with automatic reports", "id:1234567890", true, true, "", "", noMatches, std::nullopt, false},
      {"handle", "@Alice", false, false, "Alice", "@Alice", "…", std::nullopt, false},
      {"post link with the public lookup", "https://x.com/alice/status/1234567890123456789", true, false, "alice",
       "@alice", "…", QStringLiteral("1234567890123456789"), true},
      {"nothing", "hello there", false, false, "", "", noMatches, std::nullopt, false},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.projectsTransport->hold = true;  // the projects lookup stays under way
    ScannerModel& s = *r.s;
    s.key = QStringLiteral("k");
    s.freeX = c.freeX;
    s.automaticReports = c.automatic;
    // An old status shows that the scan replaces it, even where the new one is empty.
    s.status = QStringLiteral("old");
    s.scan(c.text);
    EXPECT_EQ(s.handle.get(), c.handle) << c.name;
    EXPECT_EQ(s.input.get(), c.input) << c.name;
    EXPECT_EQ(s.status.get(), c.status) << c.name;
    // The projects lookup starts just for a handle; an id or plain text sends nothing there.
    EXPECT_EQ(r.projectsTransport->calls.size(), c.handle.isEmpty() ? 0u : 1u) << c.name;
    EXPECT_EQ(s.publicPostID.get(), c.publicPost) << c.name;
    // The transport reaches no server: a lookup ends at once with an issue.
    EXPECT_EQ(s.publicIssue.get().has_value(), c.publicLookup) << c.name;
    // The archive and the public lookup share this transport. With a key set, a scan that bought a
    // report would leave a call here in the cases that expect none.
    EXPECT_EQ(r.transport->calls.empty(), !c.publicLookup) << c.name;
  }
}

TEST(Batch, SendsKindsOneAtATimeAndMergesThem) {
  ScannerRig r;
  // Held calls make the order visible: the next kind can't be sent before the test answers the
  // current one.
  r.transport->hold = true;
  ScannerModel& s = r.scanned();
  s.fetchBatch();
  EXPECT_EQ(s.selected.get(), XReport::tokens);
  // The batch has four kinds; the account profile is not among them.
  EXPECT_EQ(s.pending.get(), (QSet<XReport>{XReport::names, XReport::deleted, XReport::addresses, XReport::tokens}));
  EXPECT_FALSE(s.ready());
  // Path endings in the order of sending; "posts" is the one for XReport::addresses.
  const QStringList order{"username-history", "deleted-posts", "posts", "mentioned-tokens"};
  for (qsizetype i = 0; i < order.size(); ++i) {
    ASSERT_EQ(r.transport->open().size(), 1u) << "one request in flight";
    // A copy, because open() returns a temporary list.
    const HttpRequest sent = r.transport->open()[0].request;
    EXPECT_TRUE(sent.url.path().endsWith(QStringLiteral("social-") + order[i] + QStringLiteral("/alice")))
        << sent.url.path();
    // Answering resumes the waiting coroutine inside this call, so the next request is already
    // open when the loop comes round.
    r.transport->open()[0].held->answer(archiveReply(sent));
  }
  EXPECT_TRUE(s.pending->isEmpty());
  EXPECT_TRUE(s.issues->isEmpty());
  EXPECT_EQ(s.reports->size(), 4);
  EXPECT_TRUE(s.keyVerified.get());
  EXPECT_EQ(s.names().size(), 1);
  // The deleted post says just "gone", which gives no hit.
  EXPECT_EQ(s.deletedHits->size(), 0);
  ASSERT_EQ(s.calls->size(), 1);  // the mention became a call and was priced
  EXPECT_EQ(r.prices->latestCalls.size(), 1u);
  // The clock stood still during the batch, so its time equals the current one.
  EXPECT_EQ(s.lastBatch, r.clock.now());
  EXPECT_EQ(s.lastAuto.value("alice"), r.clock.now());
}

TEST(Batch, Statuses) {
  struct Case {
    const char* name;
    // Left empty to stand for a transport failure, which is thrown instead of answered.
    std::function<HttpResponse(const HttpRequest&)> second;  // the answer to "deleted-posts"
    QString deletedIssue;
    QString laterIssue;  // of the kinds after it; empty when they were answered
    bool keyVerified, automatic;
    // Four when the batch ran to its end, two when the second answer stopped it.
    size_t requests;
  };
  const auto status = [](int code, QByteArray body = "{}") {
    return [code, body](const HttpRequest&) { return reply(code, body); };
  };
  // 401, 402, 403 and 429 stop the batch, pass their issue on to the kinds not yet sent and switch
  // automatic reports off. 401 and 403 also take back keyVerified, although the first reply had
  // succeeded. The other failures stay with their own kind and the batch goes on.
  const Case cases[] = {
      {"200", archiveReply, "", "", true, true, 4},
      {"404", status(404), "No archive data", "", true, true, 4},
      {"401", status(401), "ZirArad API key · HTTP 401", "ZirArad API key · HTTP 401", false, false, 2},
      {"403", status(403), "ZirArad API key · HTTP 403", "ZirArad API key · HTTP 403", false, false, 2},
      {"402", status(402), "Unavailable · HTTP 402", "Unavailable · HTTP 402", true, false, 2},
      {"429", status(429), "Unavailable · HTTP 429", "Unavailable · HTTP 429", true, false, 2},
      {"500", status(500), "Unavailable · HTTP 500", "", true, true, 4},
      {"302 (not followed)", status(302), "Unavailable · HTTP 302", "", true, true, 4},
      {"not HTTP", [](const HttpRequest&) { return HttpResponse{}; }, "Unavailable · HTTP 0", "", true, true, 4},
      {"transport failure", {}, "Unavailable", "", true, true, 4},
      {"bad JSON", status(200, "{nope"), "Unavailable", "", true, true, 4},
      {"another account", status(200, page("bob", R"("posts":[])")), "Unavailable", "", true, true, 4},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.transport->responder = [&c](const HttpRequest& request) {
      // Just the second kind gets the answer under test; the others succeed, so a later issue can
      // come only from it.
      if (!request.url.path().contains(u"deleted-posts")) return archiveReply(request);
      if (!c.second) throw HttpError(HttpError::Kind::transport, QStringLiteral("refused"));
      return c.second(request);
    };
    // Starts with automatic reports on, so that switching them off can be seen.
    ScannerModel& s = r.scanned("alice", true);
    s.fetchBatch();
    EXPECT_TRUE(s.pending->isEmpty()) << c.name;
    EXPECT_EQ(r.transport->calls.size(), c.requests) << c.name;
    EXPECT_TRUE(s.reports->contains(XReport::names)) << c.name;  // what arrived stays
    // value() gives an empty string for a kind without an issue, which is how the table writes
    // success.
    EXPECT_EQ(s.issues->value(XReport::deleted), c.deletedIssue) << c.name;
    EXPECT_EQ(s.issues->value(XReport::addresses), c.laterIssue) << c.name;
    EXPECT_EQ(s.issues->value(XReport::tokens), c.laterIssue) << c.name;
    EXPECT_EQ(s.keyVerified.get(), c.keyVerified) << c.name;
    EXPECT_EQ(s.automaticReports.get(), c.automatic) << c.name;
    // Mentions are the last of the four kinds, so a batch stopped after two requests has nothing
    // to price.
    EXPECT_EQ(r.prices->latestCalls.empty(), c.requests == 2) << c.name;  // the mention is priced once it came
  }
}

TEST(Batch, CreditsHeader) {
  struct Case {
    QByteArray value;
    std::optional<qint64> total;  // after two replies that carry it
  };
  // Two replies carry the value and their costs add up: 250 + 250 = 500. A plus sign and "-0" are
  // accepted, while negative, fractional, blank or broken numbers leave the total unset. The limit
  // applies to the single reply: 1000000000 twice gives 2000000000, but 2000000000 in one reply is
  // refused.
  const Case cases[] = {
      {"250", 500},
      {"+250", 500},
      {"-0", 0},
      {"-5", std::nullopt},
      {"12.5", std::nullopt},
      {"abc", std::nullopt},
      {"2000000000", std::nullopt},
      {"1000000000", 2000000000},
      {"", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"25 0", std::nullopt},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.transport->responder = [&c](const HttpRequest& request) {
      // The posts reply is a 404 here, so the test also shows that the cost of a failed request is
      // counted. The path of the deleted posts does not contain "social-posts", so that kind gets
      // its normal reply without the header.
      HttpResponse answer = request.url.path().contains(u"social-posts") ? reply(404) : archiveReply(request);
      if (request.url.path().contains(u"username-history") || request.url.path().contains(u"social-posts"))
        answer.headers.push_back({"X-ZirArad-Credits-Used", c.value});
      return answer;
    };
    ScannerModel& s = r.scanned();
    s.fetchBatch();
    EXPECT_EQ(s.confirmedCost.get(), c.total) << c.value.toStdString();
  }
}

TEST(Batch, FetchPagesAndPriceRefresh) {
  struct Case {
    qint64 page;
    bool sent;
  };
  // Both edges of the page range, 1 to 1000. A refused page sends nothing and leaves the selection
  // on tokens.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{1000, true}, Case{1001, false}}) {
    ScannerRig r;
    r.transport->responder = archiveReply;
    ScannerModel& s = r.scanned();
    s.fetch(XReport::addresses, c.page);
    EXPECT_EQ(r.transport->calls.size(), c.sent ? 1u : 0u) << c.page;
    EXPECT_EQ(s.selected.get(), c.sent ? XReport::addresses : XReport::tokens) << c.page;
  }
  ScannerRig r;
  r.transport->responder = archiveReply;
  ScannerModel& s = r.scanned();
  // A call is put in place by hand, so there would be something to price if fetching the profile
  // asked for prices.
  s.calls = {Promotion{
      *AssetKey::make("base", QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18")), "T", {}, {}, {}, {}}};
  s.fetch(XReport::account);
  EXPECT_TRUE(s.reports->contains(XReport::account));
  EXPECT_TRUE(r.prices->latestCalls.empty());  // a profile alone prices nothing
  EXPECT_FALSE(s.lastAuto.contains("alice"));  // one kind is not an automatic batch
}

TEST(Batch, ReportsExpire600SecondsAfterTheBatchStarted) {
  ScannerRig r;
  r.transport->responder = archiveReply;
  ScannerModel& s = r.scanned();
  s.fetch(XReport::names);
  r.clock.advance(300s);
  s.fetch(XReport::account);  // restarts the 600 s
  // 899 seconds after the names arrived but 599 after the account, so both reports are still held.
  r.clock.advance(599s);
  EXPECT_EQ(s.reports->size(), 2);
  // 600 seconds after the second fetch both reports go together, the older one included. The
  // handle stays.
  r.clock.advance(1s);
  EXPECT_TRUE(s.reports->isEmpty());
  EXPECT_FALSE(s.lastBatch);
  EXPECT_EQ(s.handle.get(), QStringLiteral("alice"));
}

TEST(Batch, StopKeepsWhatArrivedOnlyInAnAutomaticScan) {
  for (bool automatic : {true, false}) {
    ScannerRig r;
    r.transport->hold = true;
    ScannerModel& s = r.scanned("alice", automatic);
    s.fetchBatch();
    // The first answer lets the batch send its second request, so open()[0] on the next line is a
    // different call. After both, the third is in flight and the fourth unsent.
    r.transport->open()[0].held->answer(archiveReply(r.transport->open()[0].request));
    r.transport->open()[0].held->answer(archiveReply(r.transport->open()[0].request));
    ASSERT_EQ(r.transport->open().size(), 1u);
    // The copy shares the held call, so it can still be answered after the stop.
    const auto late = r.transport->open()[0];
    s.stop();
    EXPECT_TRUE(late.token.cancelled());
    EXPECT_TRUE(s.pending->isEmpty());
    if (automatic) {
      EXPECT_EQ(s.reports->size(), 2);
      // The kind in flight and the one not yet sent are both marked for another try.
      EXPECT_EQ(s.issues->value(XReport::addresses), QStringLiteral("Retry"));
      EXPECT_EQ(s.issues->value(XReport::tokens), QStringLiteral("Retry"));
    } else {
      // Without automatic reports, the two reports that had arrived are dropped too, and no issue
      // is left.
      EXPECT_TRUE(s.reports->isEmpty() && s.issues->isEmpty());
    }
    const auto before = s.reports.get();
    late.held->answer(archiveReply(late.request));  // a reply after the stop changes nothing
    EXPECT_EQ(s.reports.get(), before);
    // Still three requests: the stop kept the fourth kind from being sent, and so did the late
    // reply.
    EXPECT_EQ(r.transport->calls.size(), 3u);
  }
}

TEST(OpenProfile, ReusesAFreshBatchAndBuysOnePerHandle) {
  ScannerRig r;
  r.transport->responder = archiveReply;
  ScannerModel& s = r.scanned("alice", true);
  // Time 0 of this test: alice's batch of four requests.
  s.openProfile("alice");
  EXPECT_EQ(r.transport->calls.size(), 4u);
  r.clock.advance(300s);
  // Set so the next line can show that opening a profile closes the setup, even when no batch is
  // bought.
  s.setup = true;
  s.openProfile("https://x.com/ALICE");  // the same handle, written otherwise
  EXPECT_FALSE(s.setup.get());
  EXPECT_EQ(r.transport->calls.size(), 4u);
  EXPECT_EQ(s.reports->size(), 4);
  EXPECT_EQ(s.input.get(), QStringLiteral("@alice"));
  EXPECT_EQ(r.prices->latestCalls.size(), 2u);  // the calls were priced again

  // At 300 seconds bob gets his own batch, and his scan replaces alice's reports.
  s.openProfile("@bob");
  EXPECT_EQ(r.transport->calls.size(), 8u);
  s.openProfile("@Alice");  // within 600 s of alice's batch: scanned, nothing bought
  EXPECT_EQ(r.transport->calls.size(), 8u);
  EXPECT_EQ(s.handle.get(), QStringLiteral("Alice"));
  // The reports were dropped when bob was scanned, and the time kept for alice's batch prevents
  // buying them again.
  EXPECT_TRUE(s.reports->isEmpty());
  r.clock.advance(300s);  // 600 s since alice's batch
  s.openProfile("bob");   // bob's batch is 300 s old: no new one
  EXPECT_EQ(r.transport->calls.size(), 8u);
  // Exactly 600 seconds after alice's batch is enough for a new one: 8 + 4 = 12 requests.
  s.openProfile("@alice");
  EXPECT_EQ(r.transport->calls.size(), 12u);
}

TEST(TimeOuts, RunOnTheInjectedClock) {
  struct Case {
    XReport kind;
    std::chrono::seconds limit;
  };
  for (const Case& c : {Case{XReport::deleted, 55s}, Case{XReport::names, 18s}}) {
    TestHttpServer server;
    ScannerRig r;
    NetworkHttpClient network(r.clock);
    auto session = std::make_shared<ArchiveSession>(network);
    TestHttpReply slow = TestHttpReply::json("{}");
    slow.delay = 60s;  // never within the test
    server.serve("GET", "/api/external/social/social-" + rawValue(c.kind).toUtf8() + "/alice", slow);
    // Replaces the rig's archive.test with the local server. A second model is then built on the
    // network session, since the rig's own model uses the scripted transport.
    r.store.set(QStringLiteral("zirAradHost"), server.url("/").toString());
    auto s = std::make_shared<ScannerModel>(ScannerParts{r.store, false, r.clock, session, r.prices, &r.directory});
    s->key = QStringLiteral("k");
    s->scan("alice");
    s->fetch(c.kind);
    // The request must have reached the server before the clock moves, or the time would pass
    // before the wait had begun.
    ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 1; }));
    r.clock.advance(c.limit - 1s);
    // The condition is never true, so this just waits 50 ms and gives a time-out that came too
    // early the chance to show.
    server.waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(s->busy());
    // The last second completes the limit, for example 54 + 1 = 55 for deleted posts.
    r.clock.advance(1s);
    EXPECT_TRUE(server.waitUntil([&] { return !s->busy(); }));
    EXPECT_EQ(s->issues->value(c.kind), kUnavailable);
  }

  // The price list waits 12 s.
  TestHttpServer server;
  ScannerRig r;
  NetworkHttpClient network(r.clock);
  TestHttpReply slow = TestHttpReply::json("{}");
  slow.delay = 60s;
  server.serve("GET", "/api/external/service/prices", slow);
  r.store.set(QStringLiteral("zirAradHost"), server.url("/").toString());
  auto s = std::make_shared<ScannerModel>(
      ScannerParts{r.store, false, r.clock, std::make_shared<ArchiveSession>(network), r.prices, &r.directory});
  s->key = QStringLiteral("k");
  // Fetches the price list without a scan; the key and the host are enough.
  s->reloadRates();
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 1; }));
  // One second short of the limit, so the fetch must still be running after the short wait.
  r.clock.advance(11s);
  server.waitUntil([] { return false; }, 50ms);
  EXPECT_TRUE(s->fetchingRates.get());
  r.clock.advance(1s);
  EXPECT_TRUE(server.waitUntil([&] { return !s->fetchingRates.get(); }));
  EXPECT_EQ(s->rateError.get(), kUnavailable);
}

}  // namespace
