// The paid readers: keys, requests, the shared guarded GET, reply decoding and feed paging.
#include "model/XReader.h"
#include "platform/JsonReader.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

// A fixed clock, so results don't depend on the day the tests run. 1,800,000,000 s is 15 January
// 2027, 08:00:00 UTC; the rows dated 08:01 and 08:02 further down are one and two minutes ahead of
// it.
const Date now = dateFromSeconds(1'800'000'000.0);
// A typed empty optional. The braced list of tuples in the About test needs elements of one type,
// which a bare std::nullopt beside an optional<QString> would break.
const std::optional<QString> none;

// Hosts::set replaces hosts that readers look up later, so the setting outlives the test that made
// it. TearDown puts the default-constructed value back; without it, later tests in the same
// process would run against these hosts.
struct ReaderHosts : testing::Test {
  void SetUp() override {
    XReader::Hosts hosts;
    hosts.getAPI = "https://get.test";
    hosts.twitterAPI = "https://twitter.test:8443";
    // This site has no scheme and the next ends in a slash; the account page test expects both to
    // come out as https addresses with a single slash before the path.
    hosts.getSite = "getsite.test";
    hosts.twitterSite = "https://twsite.test/";
    XReader::Hosts::set(hosts);
  }
  void TearDown() override { XReader::Hosts::set({}); }
};

TEST(XReader, CasesNamesAndKeys) {
  EXPECT_EQ(XReader::allCases(), (QList<XReader>{XReader::get, XReader::twitter}));
  EXPECT_EQ(XReader::named(u"TwitterAPI.io"), XReader(XReader::twitter));
  // Names match by exact case, so the lower-case spelling finds no reader.
  EXPECT_EQ(XReader::named(u"twitterapi.io"), std::nullopt);
  struct Case {
    QString key;
    bool valid;
  };
  // A key is 1 to 512 visible ASCII characters. '!' and '~' are the two ends of that range, while
  // a space, tab, newline or accented letter is refused. The length rows sit on the limit: 512
  // passes, 513 fails.
  for (const Case& c : {Case{"a", true}, Case{"!~", true}, Case{QString(512, u'k'), true},
                        Case{QString(513, u'k'), false}, Case{"", false}, Case{"ab cd", false}, Case{"abc\n", false},
                        Case{"\tabc", false}, Case{QString::fromUtf8("clé"), false}})
    EXPECT_EQ(XReader::valid(c.key), c.valid) << c.key.left(20);
}

TEST_F(ReaderHosts, AccountPagesOnTheSiteHosts) {
  EXPECT_EQ(XReader(XReader::get).accountURL(), QUrl("https://getsite.test/signup"));
  EXPECT_EQ(XReader(XReader::twitter).accountURL(), QUrl("https://twsite.test/dashboard"));
}

TEST_F(ReaderHosts, RequestsCarryTheHandleTheCursorAndTheKeyInItsHeader) {
  struct Case {
    const char* name;
    XReader reader;
    QString handle;
    std::optional<QString> cursor;
    // Asks for the account details instead of the posts. In this table that works for the get
    // reader without a cursor; the twitter reader, or a cursor beside it, is refused.
    bool about;
    // The address sent, or none when the request is refused.
    std::optional<QByteArray> url;
  };
  // The longest cursor accepted. Plain letters need no escaping, so the address carries exactly
  // these 4096 bytes, and one more 'c' tips the next row over the limit.
  const QString big(4096, u'c');
  // In the escaped row '+', '&', '=', '#' and '%' become %2B, %26, %3D, %23 and %25. Left raw, '&'
  // would start a new parameter and '#' would cut off the rest as a fragment. Handles are not
  // tidied up: an at sign, a leading space or a whole profile link is refused rather than
  // stripped.
  const Case cases[] = {
      {"TwitterAPI.io posts", XReader::twitter, "Name_1", none, false,
       "https://twitter.test:8443/twitter/user/last_tweets?userName=Name_1"},
      {"GetXAPI about", XReader::get, "Name_1", none, true, "https://get.test/twitter/user/user_about?userName=Name_1"},
      {"a second page, its cursor escaped whole", XReader::get, "Name_1", QString("a+b&c=d#e f/%"), false,
       "https://get.test/twitter/user/tweets?userName=Name_1&cursor=a%2Bb%26c%3Dd%23e%20f%2F%25"},
      {"a cursor of 4096 bytes", XReader::get, "alice", big, false,
       "https://get.test/twitter/user/tweets?userName=alice&cursor=" + big.toLatin1()},
      {"a cursor of 4097 bytes", XReader::get, "alice", big + u'c', false, std::nullopt},
      {"an empty cursor", XReader::get, "alice", QString(""), false, std::nullopt},
      {"an at sign", XReader::get, "@Name_1", none, false, std::nullopt},
      {"a leading space", XReader::get, " Name_1", none, false, std::nullopt},
      {"a reserved word", XReader::get, "home", none, false, std::nullopt},
      {"a profile link", XReader::get, "https://x.com/alice", none, false, std::nullopt},
      {"TwitterAPI.io about", XReader::twitter, "alice", none, true, std::nullopt},
      {"about with a cursor", XReader::get, "alice", QString("c"), true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused row throws before there is a request, so none of the checks below apply to it.
    if (!c.url) {
      EXPECT_THROW(c.reader.request(c.handle, "k-1", c.cursor, c.about), PublicX::Problem);
      continue;
    }
    const HttpRequest r = c.reader.request(c.handle, "k-1", c.cursor, c.about);
    // The encoded form is compared because a decoded one could hide a missing or doubled escape.
    EXPECT_EQ(r.url.toEncoded(), *c.url);
    EXPECT_EQ(r.method, "GET");
    // With redirects off, a 302 comes back as an ordinary status, which XReader::load reports as a
    // Problem.
    EXPECT_FALSE(r.followRedirects);
    EXPECT_EQ(r.timeout.count(), 12);
    EXPECT_EQ(findHeader(r.headers, "Accept"), "application/json");
    // The key travels in credentials, a list apart from the ordinary headers, and must not show up
    // in the address.
    EXPECT_FALSE(r.url.toEncoded().contains("k-1"));
    const bool twitter = c.reader == XReader::twitter;
    // Each reader has its own header and must leave the other's unset: the twitter reader sends
    // the bare key in X-API-Key, the get reader sends it after "Bearer " in Authorization.
    EXPECT_EQ(findHeader(r.credentials, "X-API-Key"), twitter ? std::optional<QByteArray>("k-1") : std::nullopt);
    EXPECT_EQ(findHeader(r.credentials, "Authorization"),
              twitter ? std::nullopt : std::optional<QByteArray>("Bearer k-1"));
  }
  // request checks the key itself, so a caller that skipped XReader::valid still gets a Problem.
  EXPECT_THROW(XReader(XReader::get).request("alice", "bad key"), PublicX::Problem);
  // A key never goes to a plain-http host elsewhere.
  XReader::Hosts open;
  // Replaces the fixture's hosts for the rest of this test; TearDown clears them.
  open.getAPI = "http://get.test";
  XReader::Hosts::set(open);
  EXPECT_THROW(XReader(XReader::get).request("alice", "k-1"), PublicX::Problem);
  // A loopback address is the exception to the https rule, so a server on the same machine can be
  // reached over plain http.
  open.getAPI = "http://127.0.0.1:8080";
  XReader::Hosts::set(open);
  EXPECT_EQ(XReader(XReader::get).request("alice", "k-1").url,
            QUrl("http://127.0.0.1:8080/twitter/user/tweets?userName=alice"));
}

// Answers each send from a table: a status and a body, or an error.
class TableClient final : public HttpClient {
public:
  // Must be set before the first send, since calling an empty std::function throws
  // std::bad_function_call.
  std::function<HttpResponse(const HttpRequest&)> answer;
  // Requests in the order they arrived. Each is stored before answer runs, so one whose answer
  // throws is still counted.
  std::vector<HttpRequest> sent;
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override {
    // Checked before the request is recorded, so a cancelled send leaves no entry in sent.
    token.check();
    sent.push_back(request);
    // An exception thrown by answer is kept in the task and rethrown to whoever awaits it, which
    // is how the tables below feed an HttpError into load.
    co_return answer(request);
  }
};

TEST(XReader, LoadAcceptsOnlyAnHTTP200UnderTheCap) {
  struct Case {
    const char* name;
    std::function<HttpResponse(const HttpRequest&)> answer;
    // Empty when load is expected to succeed.
    std::optional<PublicX::Problem> problem;
  };
  // Makes an answer with a fixed status and body. Both are captured by copy because the returned
  // lambda outlives this call.
  auto status = [](std::optional<int> s, QByteArray body = "{}") {
    return [s, body](const HttpRequest&) { return HttpResponse{s, {}, body, {}}; };
  };
  // The size limit holds even if the client lets a larger body through: 5,999,999 bytes pass and
  // 6,000,000 are invalid, the same result as when the client itself throws tooLarge. Success
  // means exactly 200, so 204 fails too. A missing status and a reply that is not HTTP both become
  // http(0).
  const Case cases[] = {
      {"200", status(200), std::nullopt},
      {"5,999,999 bytes", status(200, QByteArray(5'999'999, ' ')), std::nullopt},
      {"6,000,000 bytes", status(200, QByteArray(6'000'000, ' ')), PublicX::Problem::invalid()},
      {"the client's cap",
       [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::tooLarge, "big"); },
       PublicX::Problem::invalid()},
      {"204", status(204), PublicX::Problem::http(204)},
      {"a refused redirect", status(302), PublicX::Problem::http(302)},
      {"404", status(404), PublicX::Problem::http(404)},
      {"no status", status(std::nullopt), PublicX::Problem::http(0)},
      {"not HTTP", [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::notHTTP, "file"); },
       PublicX::Problem::http(0)},
  };
  for (const Case& c : cases) {
    TableClient client;
    client.answer = c.answer;
    HttpRequest r;
    r.url = QUrl("https://get.test/x");
    auto outcome = awaitTask(XReader::load(r, client, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    // An empty errorAs equals an empty problem, so this line covers both the successful and the
    // failing rows.
    EXPECT_EQ(outcome.errorAs<PublicX::Problem>(), c.problem) << c.name;
    // One request per load, also after a failure: load does not retry.
    ASSERT_EQ(client.sent.size(), 1u) << c.name;
    // r leaves maxBytes at its default, so the limit seen here was filled in by load.
    EXPECT_EQ(client.sent[0].maxBytes, 5'999'999) << c.name;
  }
  // Transport errors pass unchanged; a cancelled caller sends nothing.
  TableClient client;
  // Unlike tooLarge and notHTTP above, which load turns into a Problem, a timeout keeps its own
  // type and kind.
  client.answer = [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::timeout, "slow"); };
  HttpRequest r;
  EXPECT_EQ(awaitTask(XReader::load(r, client, CancelToken())).errorAs<HttpError>()->kind, HttpError::Kind::timeout);
  CancelToken cancelled;
  cancelled.cancel();
  EXPECT_TRUE(awaitTask(XReader::load(r, client, cancelled)).errorAs<Cancelled>());
  // The one request is the timed-out one; the cancelled call added none.
  EXPECT_EQ(client.sent.size(), 1u);
}

// Builds one post as JSON, using the id in its text as well. extra lands inside the author object
// right after the followers number, so it has to start with a comma, as in ,"isProtected":true.
// All four strings go into one arg call, so a percent sign in one of them is not taken for a
// placeholder.
QByteArray tweet(const char* id, const char* user, const char* userID = "12", const char* extra = "") {
  return QStringLiteral(R"({"type":"tweet","id":"%1","text":"post %1","createdAt":"Wed May 01 12:00:00 +0000 2024",)"
                        R"("author":{"userName":"%2","id":"%3","followers":10%4}})")
      .arg(QString::fromLatin1(id), QString::fromLatin1(user), QString::fromLatin1(userID), QString::fromLatin1(extra))
      .toUtf8();
}

// An empty list gives "[]", still a valid array.
QByteArray list(const QList<QByteArray>& tweets) {
  return '[' + tweets.join(',') + ']';
}

// Two kinds of failure are kept apart: a Problem when the JSON has the right types but its content
// is unacceptable for this account, and a JsonError when the types or the syntax are wrong. The
// table covers the first kind, the loop at the end the second.
TEST(XReader, DecodeAcceptsOrRefusesTheReplyAsAWhole) {
  struct Case {
    const char* name;
    QByteArray body;
    // The account id the caller already knows; without one, decode still requires the account's
    // posts to agree on a single author id.
    std::optional<QString> expected;
    // Entries and cursor of the page; refused when `ok` is false.
    bool ok;
    // The defaults let a refused row stop after ok.
    QStringList ids{};
    std::optional<QString> cursor{};
    // Posts listed in the reply, counted before any are dropped: twenty-five posts give 20 ids but
    // returned 25, and the same post twice gives one id but returned 2.
    qint64 returned = 0;
  };
  QList<QByteArray> many;
  // Ids start at 10 because a one-digit id would be skipped, as the table for original shows.
  for (int i = 10; i < 35; ++i) many << tweet(QByteArray::number(i).constData(), "alice");
  QList<QByteArray> others;
  // Twenty posts by bob fill the places that decode looks at, so alice's post, added next as the
  // 21st, goes unseen and the reply is refused.
  for (int i = 10; i < 30; ++i) others << tweet(QByteArray::number(i).constData(), "bob", "13");
  others << tweet("90", "alice");
  // An empty list is accepted, but a list with posts by other accounts alone is refused. A cursor
  // counts when the reply says there is more and has posts: the first row drops "c" for want of
  // posts, and "more false with a cursor" drops it because of the flag. Paging keys may sit at the
  // top or under data; when both are there the top ones win, giving "t" and not "d".
  const Case cases[] = {
      {"empty success",
       R"({"status":"success","tweets":[],"has_more":true,"next_cursor":"c"})",
       none,
       true,
       {},
       none,
       0},
      {"no post list", R"({"status":"success"})", none, false},
      {"status error", R"({"status":"error","tweets":[]})", none, false},
      {"status Success", R"({"status":"Success","tweets":[]})", none, false},
      {"another account named", R"({"userName":"bob","tweets":[]})", none, false},
      {"the account in another case", R"({"userName":"ALICE","tweets":[]})", none, true, {}, none, 0},
      {"a bad user id", R"({"userId":"x","tweets":[]})", none, false},
      {"an unexpected user id", R"({"userId":"12","tweets":[]})", QString("99"), false},
      {"twenty-five posts",
       "{\"tweets\":" + list(many) + "}",
       none,
       true,
       {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
        "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"},
       none,
       25},
      {"only other accounts", "{\"tweets\":" + list({tweet("10", "bob", "13")}) + "}", none, false},
      {"the account only as the 21st", "{\"tweets\":" + list(others) + "}", none, false},
      {"a protected author", "{\"tweets\":" + list({tweet("10", "alice", "12", R"(,"isProtected":true)")}) + "}", none,
       false},
      {"an author of another id", "{\"tweets\":" + list({tweet("10", "alice", "12"), tweet("11", "alice", "14")}) + "}",
       none, false},
      {"the expected author",
       "{\"tweets\":" + list({tweet("10", "alice", "12")}) + "}",
       QString("12"),
       true,
       {"10"},
       none,
       1},
      {"another author than expected", "{\"tweets\":" + list({tweet("10", "alice", "12")}) + "}", QString("13"), false},
      {"twice the same post",
       "{\"tweets\":" + list({tweet("10", "alice"), tweet("10", "alice")}) + "}",
       none,
       true,
       {"10"},
       none,
       2},
      {"more false with a cursor",
       "{\"has_more\":false,\"next_cursor\":\"c\",\"tweets\":" + list({tweet("10", "alice")}) + "}",
       none,
       true,
       {"10"},
       none,
       1},
      {"the cursor of data",
       "{\"data\":{\"has_next_page\":true,\"next_cursor\":\"d\",\"tweets\":" + list({tweet("10", "alice")}) + "}}",
       none,
       true,
       {"10"},
       QString("d"),
       1},
      {"top-level keys win",
       "{\"has_more\":true,\"next_cursor\":\"t\",\"tweets\":" + list({tweet("10", "alice")}) +
           ",\"data\":{\"has_next_page\":false,\"next_cursor\":\"d\",\"tweets\":[]}}",
       none,
       true,
       {"10"},
       QString("t"),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.ok) {
      // Refused rows run through the get reader and accepted ones through the twitter reader, so
      // the table exercises decode on both.
      EXPECT_THROW(XReader(XReader::get).decode(c.body, "alice", c.expected, now), PublicX::Problem);
      continue;
    }
    const XReader::Page page = XReader(XReader::twitter).decode(c.body, "alice", c.expected, now);
    QStringList ids;
    for (const XResult::Post& p : page.entries) ids << p.id;
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(page.cursor, c.cursor);
    EXPECT_EQ(page.returned, c.returned);
    // In these rows a profile comes with at least one kept post; the empty replies give none.
    EXPECT_EQ(page.profile.has_value(), !c.ids.isEmpty());
  }
  // The profile comes from the account's author block.
  const XReader::Page page =
      XReader(XReader::get).decode("{\"tweets\":" + list({tweet("10", "Alice")}) + "}", "alice", none, now);
  // The handle keeps the spelling of the reply, "Alice", not that of the "alice" asked for. The 10
  // is the followers number written by tweet.
  EXPECT_EQ(page.profile, (PublicX::Profile{"12", "Alice", std::nullopt, 10}));
  // Wrong types and broken authors are the decoder's failures.
  for (const char* bad : {R"({"tweets":{}})", R"({"tweets":[{"id":10}]})", R"({"tweets":[{"author":{"id":"12"}}]})",
                          R"({"has_more":"yes","tweets":[]})", "[]", "not json"})
    EXPECT_THROW(XReader(XReader::get).decode(bad, "alice", none, now), JsonError) << bad;
}

TEST(XReader, OriginalSkipsRepostsAndUnreadableOrFutureDates) {
  struct Case {
    const char* name;
    const char* json;
    std::optional<double> postedAt;  // none: skipped
  };
  // 2024-05-01 12:00:00 UTC, the moment that the accepted May rows spell in different ways.
  const double may1 = 1714564800;
  // 14:00 at +0200 is 12:00 UTC, hence the same value. ISO dates need a zone and no fraction. A
  // clock slightly ahead is tolerated: 60 s passes, 120 s does not. A repost is known by its type,
  // a true flag, a non-null nested post, or text that starts with "RT @" once leading spaces are
  // skipped; the lower-case "rt @" is ordinary text.
  const Case cases[] = {
      {"fixed format", R"({"id":"10","text":"gm","createdAt":"Wed May 01 12:00:00 +0000 2024"})", may1},
      {"with an offset", R"({"id":"10","text":"gm","createdAt":"Wed May 01 14:00:00 +0200 2024"})", may1},
      {"ISO", R"({"id":"10","text":"gm","createdAt":"2024-05-01T12:00:00Z"})", may1},
      {"ISO with a fraction", R"({"id":"10","text":"gm","createdAt":"2024-05-01T12:00:00.000Z"})", std::nullopt},
      {"no zone", R"({"id":"10","text":"gm","createdAt":"2024-05-01T12:00:00"})", std::nullopt},
      {"60 s ahead", R"({"id":"10","text":"gm","createdAt":"Fri Jan 15 08:01:00 +0000 2027"})", 1800000060},
      {"2 minutes ahead", R"({"id":"10","text":"gm","createdAt":"Fri Jan 15 08:02:00 +0000 2027"})", std::nullopt},
      {"no date", R"({"id":"10","text":"gm"})", std::nullopt},
      {"type tweet", R"({"type":"tweet","id":"10","text":"gm","createdAt":"2024-05-01T12:00:00Z"})", may1},
      {"another type", R"({"type":"retweet","id":"10","text":"gm","createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"RT @ after spaces", R"({"id":"10","text":"  RT @bob: gm","createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"rt @ in lower case", R"({"id":"10","text":"rt @bob: gm","createdAt":"2024-05-01T12:00:00Z"})", may1},
      {"isRetweet", R"({"id":"10","text":"gm","isRetweet":true,"createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"isRepost", R"({"id":"10","text":"gm","isRepost":true,"createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"retweeted_tweet", R"({"id":"10","text":"gm","retweeted_tweet":"x","createdAt":"2024-05-01T12:00:00Z"})",
       std::nullopt},
      {"retweetedTweet", R"({"id":"10","text":"gm","retweetedTweet":{},"createdAt":"2024-05-01T12:00:00Z"})",
       std::nullopt},
      {"null retweetedTweet", R"({"id":"10","text":"gm","retweetedTweet":null,"createdAt":"2024-05-01T12:00:00Z"})",
       may1},
      {"one-digit id", R"({"id":"1","text":"gm","createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"empty text", R"({"id":"10","text":"","createdAt":"2024-05-01T12:00:00Z"})", std::nullopt},
      {"before 1970", R"({"id":"10","text":"gm","createdAt":"1969-12-31T23:59:59Z"})", std::nullopt},
  };
  for (const Case& c : cases) {
    // Reading and filtering are separate steps. read has to succeed for every row, as an exception
    // here would fail the test; original then returns an empty optional for a post to skip.
    const auto post = XReader::Tweet::read(JsonReader::object(JsonReader::parse(c.json))).original(now);
    EXPECT_EQ(post ? post->postedAt : std::nullopt, c.postedAt) << c.name;
    if (post) {
      // A kept post is marked false outright, not left unset.
      EXPECT_EQ(post->isRepost, false) << c.name;
    }
  }
}

TEST(XReader, AboutValidatedForTheAccount) {
  // In the template id fills %3 and user fills %2, so the two appear out of order. The strings go
  // in together; count follows in a second call and takes %4, the one placeholder left.
  auto about = [](const char* status, const char* user, const char* id, int count) {
    return XReader::About::decode(
        QStringLiteral(R"({"status":"%1","data":{"id":"%3","userName":"%2",)"
                       R"("usernameChanges":{"count":%4,"lastChangedAt":"2024-05-01T12:00:00Z"}}})")
            .arg(status, user, id)
            .arg(count)
            .toUtf8());
  };
  // "Alice" matches "alice" because handles are compared without regard to case, and the id equals
  // the expected one, so the count and date come through.
  EXPECT_EQ(about("success", "Alice", "12", 3).validated("alice", QString("12")),
            (PublicX::Changes{3, QString("2024-05-01T12:00:00Z")}));
  // Zero changes is a valid answer, while -1 below is refused. Passing none skips the comparison
  // of ids but not the check of the id's form, which is why "1" fails.
  EXPECT_EQ(about("success", "alice", "12", 0).validated("alice", none).count, 0);
  // The five replies are decoded while this list is being built, so decode must accept them all;
  // the refusal has to come from validated.
  for (const auto& [name, a, expected] :
       {std::tuple{"error", about("error", "alice", "12", 1), none},
        std::tuple{"another handle", about("success", "bob", "12", 1), none},
        std::tuple{"a bad id", about("success", "alice", "1", 1), none},
        std::tuple{"another id", about("success", "alice", "12", 1), std::optional<QString>("13")},
        std::tuple{"a negative count", about("success", "alice", "12", -1), none}})
    EXPECT_THROW(a.validated("alice", expected), PublicX::Problem) << name;
  // Without usernameChanges the reply already fails in decode, with a JsonError instead of a
  // Problem.
  EXPECT_THROW(XReader::About::decode(R"({"status":"success","data":{"id":"12","userName":"a"}})"), JsonError);
}

TEST(XReader, FeedPagesEndAfterFiveOrAtAnUnusableCursor) {
  // returned is set one higher than the number of ids, so that a feed adding up returned can be
  // told from one counting entries.
  auto page = [](QStringList ids, std::optional<QString> cursor) {
    XReader::Page p;
    for (const QString& id : ids) p.entries.append(XResult::Post{id, 1.0, "t", false});
    p.cursor = cursor;
    p.returned = ids.size() + 1;
    p.profile = PublicX::Profile{"12", "alice"};
    return p;
  };
  struct Case {
    const char* name;
    QList<XReader::Page> pages;
    // The cursor for the next request; empty means that paging has ended.
    std::optional<QString> next;
    QStringList ids;
  };
  // A page that hands back the cursor just used ends the feed, since following it would fetch the
  // same page again and again. The 4096-byte limit matches the one in request, so a longer cursor
  // ends paging here instead of being refused there. On the fifth page even the fresh cursor "e"
  // is dropped.
  const Case cases[] = {
      {"one page with a cursor", {page({"1", "2"}, QString("a"))}, QString("a"), {"1", "2"}},
      {"no cursor", {page({"1"}, none)}, none, {"1"}},
      {"an empty cursor", {page({"1"}, QString(""))}, none, {"1"}},
      {"a cursor of 4097 bytes", {page({"1"}, QString(4097, u'c'))}, none, {"1"}},
      {"a cursor of 4096 bytes", {page({"1"}, QString(4096, u'c'))}, QString(4096, u'c'), {"1"}},
      {"the same cursor again", {page({"1"}, QString("a")), page({"2"}, QString("a"))}, none, {"1", "2"}},
      {"repeats within and across pages",
       {page({"1", "1", "2"}, QString("a")), page({"2", "3"}, QString("b"))},
       QString("b"),
       {"1", "2", "3"}},
      {"the fifth page",
       {page({"1"}, QString("a")), page({"2"}, QString("b")), page({"3"}, QString("c")), page({"4"}, QString("d")),
        page({"5"}, QString("e"))},
       none,
       {"1", "2", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    // append accumulates, so each row needs a feed of its own.
    XReader::Feed feed(now);
    for (const XReader::Page& p : c.pages) feed.append(p);
    EXPECT_EQ(feed.next, c.next) << c.name;
    QStringList ids;
    for (const XResult::Post& p : feed.entries) ids << p.id;
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(feed.pages, c.pages.size()) << c.name;
  }
  // A page of known posts still counts; the first owner stays.
  XReader::Feed feed(now);
  feed.append(page({"1"}, QString("a")));
  XReader::Page again = page({"1"}, QString("b"));
  again.profile = PublicX::Profile{"12", "ALICE"};
  feed.append(again);
  EXPECT_EQ(feed.entries.size(), 1);
  EXPECT_EQ(feed.pages, 2);
  // Each page reports its one id plus one, so 2 + 2, although the repeated post is stored once.
  EXPECT_EQ(feed.returned, 4);
  EXPECT_EQ(feed.owner->screen_name, QStringLiteral("alice"));
  // The date is the one given to the constructor; appending pages does not move it.
  EXPECT_EQ(feed.date, now);
}

}  // namespace
