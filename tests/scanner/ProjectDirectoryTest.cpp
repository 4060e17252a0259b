/*
 * Checks the list of projects that is fetched as one JSON document and searched by X handle.
 * XProject decodes the entries and derives a ticker and a contract from their raw fields.
 * ProjectDirectory::projects fetches the list when its cached copy is too old, then picks the
 * entries whose handle matches without regard to case and whose slug is plain. A failed or
 * cancelled fetch ends in an error and leaves the cached records and their load time as they were.
 * Most tests script the transport; the last one uses the real client against a local server.
 */
#include "ScannerDoubles.h"
#include "platform/JsonReader.h"
#include "platform/ResponseError.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerHosts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(XProject, TickerAndContract) {
  auto project = [](std::optional<QString> symbol, std::optional<QString> address) {
    XProject p;
    p.symbol = symbol;
    p.address = address;
    return p;
  };
  const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
  EXPECT_EQ(project("weth", {}).ticker(), QStringLiteral("$WETH"));
  // Refused as tickers: a lone dash, digits only, seventeen letters, and a symbol with a space.
  for (const char* s : {"-", "123", "ABCDEFGHIJKLMNOPQ", "a b"}) EXPECT_FALSE(project(s, {}).ticker()) << s;
  EXPECT_FALSE(project({}, {}).ticker());
  EXPECT_EQ(project({}, a).contract(), a);
  EXPECT_EQ(project({}, a + QStringLiteral("  ")).contract(), a);  // never the stored white space
  // An upper-case 0X, a missing digit or a chain prefix each make the stored address no contract;
  // only the white space around it is forgiven.
  for (const QString& bad : {QStringLiteral("0X") + a.mid(2), a.left(41), QStringLiteral("bsc:") + a})
    EXPECT_FALSE(project({}, bad).contract()) << bad;
}

// One member of the wrong type fails the whole list, so a tvl given as text throws even after a
// good entry. A null member and an entry with no members are accepted.
TEST(XProject, DecodeIsStrictPerEntry) {
  EXPECT_EQ(XProject::decodeList(R"([{"name":"A","tvl":1.5,"chains":["x"],"gecko_id":null,"listedAt":5},{}])").size(),
            2);
  EXPECT_THROW(XProject::decodeList(R"([{"name":"A"},{"tvl":"12"}])"), JsonError);
  EXPECT_THROW(XProject::decodeList(R"({"name":"A"})"), JsonError);
}

// The clock and transport are declared before directory because members are built in that order
// and directory is built from them.
struct DirectoryRig {
  FakeClock clock;
  ScriptedTransport transport;
  ProjectDirectory directory{transport, clock};
  // Two of the six entries match alpha_dex. One has no slug, two have a slug with a dot or a
  // space, and the last belongs to bob.
  QByteArray body = R"([{"name":"Alpha","slug":"alpha","twitter":"Alpha_Dex"},
      {"name":"Alpha 2","slug":"alpha-two","twitter":"alpha_dex"},{"name":"No slug","twitter":"alpha_dex"},
      {"name":"Dotted","slug":"a.b","twitter":"alpha_dex"},{"name":"Spaced","slug":"a b","twitter":"alpha_dex"},
      {"name":"Other","slug":"other","twitter":"bob"}])";

  // The hosts are set after directory is built, so directory has to read them at lookup time.
  // ScannerHosts::set changes state shared by the whole program, so a test must set the hosts it
  // relies on.
  DirectoryRig() {
    ScannerHosts hosts;
    hosts.projects = QUrl(QStringLiteral("https://llama.test/"));
    ScannerHosts::set(hosts);
    // Reads body through this on each request, so a test can replace body after building the rig.
    // The rig itself must not be copied or moved.
    transport.responder = [this](const HttpRequest&) { return reply(200, body); };
  }
  TaskOutcome<QList<XProject>> look(const QString& handle, CancelToken token = {}) {
    return awaitTask(directory.projects(handle, token));
  }
};

TEST(ProjectDirectory, MatchesByHandleAndPlainSlug) {
  DirectoryRig r;
  auto found = r.look("alpha_DEX");
  ASSERT_TRUE(found.finished);
  ASSERT_EQ(found.get().size(), 2);
  EXPECT_EQ(found.get()[0].name, QStringLiteral("Alpha"));
  EXPECT_EQ(found.get()[1].name, QStringLiteral("Alpha 2"));
  ASSERT_EQ(r.transport.calls.size(), 1u);
  const HttpRequest& sent = r.transport.calls[0].request;
  EXPECT_EQ(sent.url, QUrl("https://llama.test/protocols"));
  EXPECT_TRUE(sent.followRedirects);
  EXPECT_FALSE(sent.acceptJSON);
  EXPECT_TRUE(sent.headers.empty() && sent.credentials.empty());
  EXPECT_EQ(sent.timeout, Seconds(60));
  EXPECT_GE(sent.maxBytes, 100 * 1024 * 1024);
}

TEST(ProjectDirectory, FetchesAtMostEvery1800Seconds) {
  DirectoryRig r;
  r.look("bob");
  r.clock.advance(600s);
  // The whole list is cached, not one handle's matches, so alpha_dex is answered from the fetch
  // made for bob.
  EXPECT_EQ(r.look("alpha_dex").get().size(), 2);
  EXPECT_EQ(r.transport.calls.size(), 1u);
  r.clock.advance(1200s);  // 1800 s since the fetch: still fresh
  r.look("bob");
  EXPECT_EQ(r.transport.calls.size(), 1u);
  r.clock.advance(1s);
  r.look("bob");
  EXPECT_EQ(r.transport.calls.size(), 2u);
}

TEST(ProjectDirectory, FailuresLeaveTheCache) {
  DirectoryRig r;
  r.look("bob");
  const Date loaded = r.directory.loaded;
  // One second past the limit, so the lookups below have to fetch again. Their failure is reported
  // and does not fall back on the old list.
  r.clock.advance(1801s);
  struct Case {
    const char* name;
    std::function<HttpResponse(const HttpRequest&)> responder;
  };
  const Case cases[] = {
      {"status", [](const HttpRequest&) { return reply(503, "[]"); }},
      {"tvl as text", [](const HttpRequest&) { return reply(200, R"([{"slug":"x","twitter":"bob","tvl":"1"}])"); }},
      {"transport", {}},
  };
  for (const Case& c : cases) {
    r.transport.responder = c.responder;
    EXPECT_TRUE(r.look("bob").error) << c.name;
    EXPECT_EQ(r.directory.loaded, loaded) << c.name;
    EXPECT_EQ(r.directory.records.size(), 6) << c.name;
  }
  // A lookup cancelled while the list is on its way leaves the cache too.
  r.transport.responder = [](const HttpRequest&) { return reply(200, "[]"); };
  r.transport.hold = true;
  CancelToken token;
  auto task = r.directory.projects("bob", token);
  // Cancelled before the answer arrives: the empty list that follows is a good reply, and would
  // replace the six records if it were still taken.
  token.cancel();
  r.transport.open().back().held->answer(reply(200, "[]"));
  EXPECT_TRUE(awaitTask(std::move(task)).errorAs<Cancelled>());
  EXPECT_EQ(r.directory.records.size(), 6);
}

TEST(ProjectDirectory, DecodesALongListOffTheMainThread) {
  DirectoryRig r;
  QByteArray big = "[";
  for (int i = 0; i < 4000; ++i)
    big += R"({"name":"P)" + QByteArray::number(i) + R"(","slug":"p)" + QByteArray::number(i) + R"(","twitter":"t)" +
           QByteArray::number(i % 7) + R"(","tvl":1.25},)";
  big += R"({"slug":"last","twitter":"t3"}])";
  r.body = big;
  auto found = r.look("T3");
  ASSERT_TRUE(found.finished);
  // From 0 to 3999, 571 numbers leave 3 when divided by 7 (3, 10 and so on up to 3993), and the
  // entry with slug last adds one more.
  EXPECT_EQ(found.get().size(), 572);
  EXPECT_EQ(r.directory.records.size(), 4001);
}

// The list comes through the app's client, which follows the list host's redirects.
TEST(ProjectDirectory, FollowsRedirectsOverTheNetworkAndSendsNoAcceptOrCookie) {
  TestHttpServer server;
  FakeClock clock;
  NetworkHttpClient client(clock);
  ProjectDirectory directory(client, clock);
  ScannerHosts hosts;
  // The path of the host is kept, so /v2 leads to /v2/protocols. Its 301 points to /list, which
  // makes two requests in all.
  hosts.projects = server.url("/v2");
  ScannerHosts::set(hosts);
  server.serve("GET", "/v2/protocols", TestHttpReply::redirect(301, server.url("/list").toString().toUtf8()));
  TestHttpReply list = TestHttpReply::json(R"([{"slug":"a","twitter":"bob"}])");
  list.headers.push_back({"Set-Cookie", "id=1"});
  server.serve("GET", "/list", list);
  auto first = awaitTask(directory.projects("bob", {}));
  ASSERT_TRUE(first.finished);
  EXPECT_EQ(first.get().size(), 1);
  ASSERT_EQ(server.requests().size(), 2u);
  for (const auto& request : server.requests()) {
    EXPECT_FALSE(request.header("Accept")) << request.path;
    EXPECT_FALSE(request.header("Cookie")) << request.path;
  }
}

}  // namespace
