// End to end: the X data providers on the scanner's real transport against Debian's nginx on
// 127.0.0.1. FxTwitter's replies follow its published OpenAPI (extra members, nulls, a tombstone
// without an ID, the empty timeline as a 404), the readers' replies their documentation, and
// DorEREd's the shape its requests expect. nginx's log shows what went over the wire.
#include "model/XReader.h"
#include "scanner/PublicXClient.h"
#include "scanner/ScannerModel.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Both readers are given this one key. The log checks at the end expect it as a bearer token on
// GetXAPI's two paths, as x-api-key on TwitterAPI.io's, and in no request target.
const QByteArray kKey = "k-e2e-5150";

const char* kProfile = R"({"code":200,"message":"OK","user":{"type":"user","id":"4200000001","screen_name":"Alice",
 "name":"Alice A","description":"gm","location":null,"url":"https://x.com/Alice","avatar_url":"https://pbs.twimg.com/a.jpg",
 "banner_url":null,"followers":12345,"following":10,"likes":5,"tweets":40,"media_count":0,
 "joined":"Tue Mar 21 20:50:14 +0000 2006","protected":false,"website":null,"verification":{"verified":false,"type":null},
 "about_account":{"based_in":null,"username_changes":{"count":2,"last_changed_at":"2024-05-01T12:00:00.000Z"}}}})";
const char* kAbout = R"({"code":200,"message":"OK","about_account":{"based_in":"Earth","source":null,
 "username_changes":{"count":2,"last_changed_at":"2024-05-01T12:00:00Z"}}})";
// Only the first of the three results may come out of feed(): the second has reposted_by set and
// the third has a null text. Its created_timestamp 1714564800 is the same instant as its
// created_at, 12:00 UTC on 1 May 2024.
const char* kStatuses = R"({"code":200,"results":[
 {"type":"status","id":"1790000000000000101","url":"https://x.com/Alice/status/1790000000000000101","text":"CA 0x2e8c31162b855a2ffa90f6f8634643ad6f111e18",
  "created_at":"Wed May 01 12:00:00 +0000 2024","created_timestamp":1714564800,"lang":"en","replies":1,"reposts":2,"likes":3,
  "author":{"type":"user","id":"4200000001","screen_name":"Alice","name":"Alice A","followers":12345,"protected":false},
  "media":null,"quote":null,"poll":null,"replying_to":null,"reposted_by":null,"provider":"twitter","community_note":null},
 {"type":"status","id":"1790000000000000102","text":"RT @bob: gm","created_timestamp":1714564700,
  "author":{"id":"4200000001","screen_name":"Alice"},"reposted_by":{"id":"4200000001","screen_name":"Alice"},"provider":"twitter"},
 {"type":"status","id":"1790000000000000103","text":null,"created_timestamp":1714564600,
  "author":{"id":"4200000001","screen_name":"Alice"},"reposted_by":null,"provider":"twitter"}],
 "cursor":{"top":null,"bottom":"DAABCgABF"}})";
const char* kTombstone =
    R"({"code":404,"message":"NOT_FOUND","status":{"type":"tombstone","provider":"twitter","reason":"deleted"}})";
// Same code and message as the tombstone, but with no status member. recent() has to turn this
// into an empty list instead of an error.
const char* kEmptyTimeline = R"({"code":404,"message":"NOT_FOUND"})";
// GetXAPI answers inside "data", TwitterAPI.io at the top level.
const char* kGetTweets =
    R"({"status":"success","data":{"tweets":[{"type":"tweet","id":"1790000000000000201","text":"gm",
 "createdAt":"Wed May 01 12:00:00 +0000 2024","retweetCount":1,"author":{"type":"user","userName":"alice","id":"4200000001",
 "name":"Alice A","followers":12345,"isBlueVerified":false}}],"has_next_page":true,"next_cursor":"c2"}})";
const char* kTwitterTweets =
    R"({"status":"success","msg":"success","tweets":[{"type":"tweet","id":"1790000000000000301",
 "text":"gm","createdAt":"2024-05-01T12:00:00Z","isReply":false,"retweeted_tweet":null,
 "author":{"type":"user","userName":"Alice","id":"4200000001","followers":12345}}],"has_next_page":false,"next_cursor":""})";
// The count is 3 here and 2 in FxTwitter's replies, so the assertion on it can't pass with the
// other provider's data.
const char* kGetAbout = R"({"status":"success","data":{"id":"4200000001","userName":"alice","name":"Alice A",
 "usernameChanges":{"count":3,"lastChangedAt":"2024-05-01T12:00:00Z"},"accountBasedIn":null}})";
const char* kKol =
    R"({"kol":{"handle":"Alice","followers":{"count":12345},"engagement":{"rate":0.0123,"posts":40,"basis":"views"},
 "averages":{"views":{"average":4567.8},"likes":{"average":12}},"growth":{"d7":{"pct":0.021},"d30":null},"measuredAt":"2024-05-01T12:00:00Z"}})";

// One request as nginx logged it. `at` is in seconds with a millisecond fraction, and a header
// that was not sent is logged as "-", not as an empty text.
struct LogLine {
  double at = 0;
  int status = 0;
  QString target, cookie, authorization, apiKey;
};

QList<LogLine> readLog(const QString& path) {
  QList<LogLine> out;
  // The pieces are what lies between the double quotes, so the quoted fields have odd indexes and
  // the gaps even ones. `10.000 503 "GET /a HTTP/1.1" "-" "-" "-"` gives "10.000 503 " at 0 and
  // the request at 1, whose middle word is the target. The indexes depend on the log format passed
  // to nginx.start, so change both together.
  for (const QStringList& quoted : Nginx::logLines(path)) {  // 0 time and status, 1 request, 3, 5, 7
    const QStringList head = quoted[0].split(u' ', Qt::SkipEmptyParts);
    out.append({head[0].toDouble(), head[1].toInt(), quoted[1].section(u' ', 1, 1), quoted[3], quoted[5], quoted[7]});
  }
  return out;
}

// Runs the task to its end, for at most 20 s, and hands back its result. The check is an EXPECT
// because gtest's ASSERT macros return void and can't stand in a function that returns a value.
template <class T>
T value(QCoro::Task<T> task) {
  auto outcome = awaitTask(std::move(task), 20s);
  EXPECT_TRUE(outcome.finished);
  return outcome.get();
}

// The counterpart of value() for tasks that should fail: it returns the stored exception without
// raising it, so that the caller can look at its type.
template <class T>
std::exception_ptr failure(QCoro::Task<T> task) {
  auto outcome = awaitTask(std::move(task), 20s);
  EXPECT_TRUE(outcome.finished);
  return outcome.error;
}

// The requests run strictly one after another and are compared as one ordered list at the end, so
// a request added anywhere in the body also needs its place in that list.
TEST(EndToEndProviders, FxTwitterReadersAndDorEREdOverRealNginx) {
  REQUIRE_TOOL(Nginx::binary(), "nginx");
  // Declared before nginx and the model, and so destroyed after them: the server's files and log
  // outlive the server.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path(), www = root + QStringLiteral("/www");
  const quint16 port = freePort();
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
  for (const auto& [name, body] : {std::pair{"profile.json", kProfile},
                                   {"about.json", kAbout},
                                   {"statuses.json", kStatuses},
                                   {"get_tweets.json", kGetTweets},
                                   {"twitter_tweets.json", kTwitterTweets},
                                   {"get_about.json", kGetAbout},
                                   {"kol.json", kKol}})
    ASSERT_TRUE(writeFile(www + u'/' + QString::fromLatin1(name), QByteArray(body)));

  QString locations;
  // `location =` compares the whole path but not the query, so "/2/profile/alice" also answers
  // "/2/profile/alice?about_account=1" while "/2/profile/alice/about" needs its own entry. `extra`
  // holds directives placed ahead of try_files.
  auto file = [&](const char* path, const char* name, const char* extra = "") {
    locations += QStringLiteral("    location = %1 { %3try_files /%2 =404; }\n").arg(path, name, extra);
  };
  auto answer = [&](const char* path, const QString& what) {
    locations += QStringLiteral("    location = %1 { %2; }\n").arg(path, what);
  };
  // The cookie is there to be ignored: if the transport kept it, later requests would carry it and
  // the cookie check on the log would fail.
  file("/2/profile/alice", "profile.json", R"(add_header Set-Cookie "fx=1; Path=/" always; )");
  file("/2/profile/alice/about", "about.json");
  file("/2/profile/alice/statuses", "statuses.json");
  // recent() asks by the profile's ID where feed() asks by handle, which lets the same account
  // have posts on one path and an empty timeline on the other.
  answer("/2/profile/id:4200000001/statuses", QStringLiteral("return 404 '%1'").arg(kEmptyTimeline));
  answer("/2/status/1790000000000000001", QStringLiteral("return 404 '%1'").arg(kTombstone));
  answer("/2/status/1790000000000000002", QStringLiteral(R"(return 503 '{"code":503}')"));
  // 444 is nginx's own code for closing the connection without sending any response, so the client
  // sees a hang-up and no HTTP status.
  answer("/2/status/1790000000000000003", QStringLiteral("return 444"));
  answer("/2/profile/busy", QStringLiteral(R"(return 503 '{"code":503}')"));
  // The redirect leads to a path that answers 200. If it were followed, get() would succeed and
  // "/redirect-target" would turn up in the log.
  answer("/2/profile/moved", QStringLiteral("return 302 %1/redirect-target").arg(origin));
  answer("/redirect-target", QStringLiteral(R"(return 200 '{"code":200}')"));
  file("/twitter/user/tweets", "get_tweets.json");
  file("/twitter/user/last_tweets", "twitter_tweets.json");
  file("/twitter/user/user_about", "get_about.json");
  file("/api/v1/kols/Alice", "kol.json");
  answer("/api/v1/kols/busy", QStringLiteral(R"(return 429 '{"error":"slow down"}')"));
  Nginx nginx;
  // Each header is quoted so that readLog can find it by index.
  ASSERT_TRUE(
      nginx.start(root, port, locations,
                  QStringLiteral(R"($msec $status "$request" "$http_cookie" "$http_authorization" "$http_x_api_key")")))
      << "nginx did not start; see " << root.toStdString() << "/error.log";

  MemorySettingsStore store;
  // All providers share one origin, since their paths don't overlap. The hosts are stored before
  // the model is built on the store.
  for (const char* key : {"fxTwitterHost", "dorEREdHost", "getXAPIHost", "twitterAPIHost"}) store.set(key, origin);
  auto s = std::make_shared<ScannerModel>(store, false);  // the default transport, the system clock
  {
    const PublicX::Link link = s->publicLink();
    const PublicX::Profile alice = value(PublicX::profile("alice", false, link, CancelToken()));
    EXPECT_EQ(alice.screen_name, QStringLiteral("Alice"));
    EXPECT_EQ(alice.changes()->count, 2);
    EXPECT_EQ(value(PublicX::about("alice", link, CancelToken())).username_changes->count, 2);
    const auto [author, posts] = value(PublicX::feed("alice", link, CancelToken()));
    EXPECT_EQ(author.id, QStringLiteral("4200000001"));
    ASSERT_EQ(posts.size(), 1);  // the repost and the post without text are left out
    EXPECT_EQ(posts[0].postedAt, 1714564800.0);
    EXPECT_TRUE(value(PublicX::recent(alice, link, CancelToken())).isEmpty());  // FxTwitter's empty timeline
    const PublicX::Entry gone = value(PublicX::entry("1790000000000000001", link, CancelToken()));
    // The tombstone names neither the post nor its author, so both IDs are passed in beside the
    // entry.
    EXPECT_EQ(PublicX::availability(gone, "1790000000000000001", "4200000001"), PublicX::Availability::deleted);

    // Turns an exception into a value that EXPECT_EQ can compare. No exception, or one of another
    // type, gives nullopt, so the comparison fails without the exception leaving the test.
    auto problem = [](std::exception_ptr e) -> std::optional<PublicX::Problem> {
      try {
        if (e) std::rethrow_exception(e);
      } catch (const PublicX::Problem& p) {
        return p;
      } catch (...) {
      }
      return std::nullopt;
    };
    EXPECT_EQ(problem(failure(PublicX::entry("1790000000000000002", link, CancelToken()))),
              PublicX::Problem::http(503));
    // With no response there is no status to report, so this failure is an HttpError from the
    // transport and not a PublicX::Problem. It gets its own catch for that reason.
    const std::exception_ptr closed = failure(PublicX::entry("1790000000000000003", link, CancelToken()));
    try {
      std::rethrow_exception(closed);
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind, HttpError::Kind::connectionLost);
    } catch (...) {
      ADD_FAILURE() << "a hang-up is a lost connection";
    }
    EXPECT_EQ(problem(failure(PublicX::profile("busy", false, link, CancelToken()))), PublicX::Problem::http(503));
    EXPECT_EQ(problem(failure(PublicX::get("profile/moved", link, CancelToken()))), PublicX::Problem::http(302));
  }
  {
    const XReader get = XReader::get, twitter = XReader::twitter;
    // The cursor is made of characters with a meaning in a URL. Sent unescaped, "&" would begin a
    // new parameter and "#" would cut off the rest; the log must show a%2Bb%26c%3Dd%23e.
    const QByteArray page1 =
        value(XReader::load(get.request("alice", kKey, QStringLiteral("a+b&c=d#e")), *s->transport, {}));
    const XReader::Page first = get.decode(page1, "alice", std::nullopt, std::chrono::system_clock::now());
    EXPECT_EQ(first.entries.size(), 1);
    EXPECT_EQ(first.cursor, QStringLiteral("c2"));
    const QByteArray flat = value(XReader::load(twitter.request("alice", kKey), *s->transport, {}));
    // Here the author's ID is already known and agrees with the one in the reply; the GetXAPI page
    // above was decoded with no ID to compare.
    EXPECT_EQ(twitter.decode(flat, "alice", QString("4200000001"), std::chrono::system_clock::now()).entries.size(), 1);
    // The last argument selects the account request, /twitter/user/user_about, in place of the
    // tweets.
    const QByteArray about = value(XReader::load(get.request("alice", kKey, std::nullopt, true), *s->transport, {}));
    EXPECT_EQ(XReader::About::decode(about).validated("alice", QString("4200000001")).count, 3);
  }
  {
    // The handle is set first because switching topEnabled on starts the request; loadTop() is not
    // called here. The capital A matters, as the nginx location is matched exactly.
    s->handle = QStringLiteral("Alice");
    s->topEnabled = true;
    // Waiting for either outcome ends the wait at once on a failure, and the next line then
    // reports it.
    ASSERT_TRUE(spinUntil([&] { return s->topStats.get() || s->topIssue.get(); }, 20s));
    ASSERT_TRUE(s->topStats.get());
    EXPECT_EQ(s->topStats->value().growth->d7->pct, 0.021);
    s->handle = QStringLiteral("busy");
    s->loadTop();
    ASSERT_TRUE(spinUntil([&] { return s->topIssue.get().has_value(); }, 20s));
    EXPECT_EQ(s->topIssue.get(), QString::fromUtf8("Unavailable · HTTP 429"));
    // The pause holds both DorEREd requests: nothing more reaches the server.
    s->lookupMentions("$weth");
    EXPECT_EQ(s->mentionsIssue.get(), QString::fromUtf8("Unavailable · HTTP 429"));
    // A new handle does not lift the pause. Had "bob" been asked for, its path would be in the log
    // and the target list would not match.
    s->handle = QStringLiteral("bob");
    s->loadTop();
    EXPECT_EQ(s->topIssue.get(), QString::fromUtf8("Unavailable · HTTP 429"));
  }

  const QList<LogLine> log = readLog(root + QStringLiteral("/access.log"));
  QStringList targets;
  // Repeats that follow each other become one entry, because the number of hang-up lines is not
  // fixed. The list therefore proves order only; how often a target was asked is checked
  // separately below.
  for (const LogLine& l : log)
    if (targets.isEmpty() || targets.last() != l.target) targets << l.target;
  const QString get = QStringLiteral("/twitter/user/tweets?userName=alice&cursor=a%2Bb%26c%3Dd%23e");
  const QString retried = QStringLiteral("/2/status/1790000000000000002"),
                hungUp = QStringLiteral("/2/status/1790000000000000003");
  EXPECT_EQ(targets,
            (QStringList{"/2/profile/alice?about_account=1", "/2/profile/alice/about",
                         "/2/profile/alice/statuses?count=20", "/2/profile/id:4200000001/statuses?count=20",
                         "/2/status/1790000000000000001", retried, hungUp, "/2/profile/busy?about_account=1",
                         "/2/profile/moved", get, "/twitter/user/last_tweets?userName=alice",
                         "/twitter/user/user_about?userName=alice", "/api/v1/kols/Alice", "/api/v1/kols/busy"}));
  auto lines = [&](const QString& target) {
    QList<LogLine> out;
    for (const LogLine& l : log)
      if (l.target == target) out << l;
    return out;
  };
  // A post is asked again about 0.35 s after a 503 or a hang-up; a profile is not, and a redirect
  // is not followed. (Qt itself sends once more at once when a connection closes unanswered.)
  const QList<LogLine> twice = lines(retried), closed = lines(hungUp);
  // The 503 must be logged exactly twice, the request and its one retry. The hang-up has only a
  // lower bound because of Qt's own resends. These are ASSERTs since first() and last() below need
  // a non-empty list.
  ASSERT_EQ(twice.size(), 2);
  ASSERT_GE(closed.size(), 2);
  for (const auto& [first, last] : {std::pair{twice.first(), twice.last()}, std::pair{closed.first(), closed.last()}}) {
    SCOPED_TRACE(first.target.toStdString());
    // A 503 logged at 10.000 and again at 10.352 gives 0.352 and passes. For the hang-up, Qt's
    // immediate resend falls between the first and last lines, so the difference still spans the
    // pause. The upper bound leaves room for a slow machine.
    EXPECT_GE(last.at - first.at, 0.33);
    EXPECT_LT(last.at - first.at, 3.0);
  }
  EXPECT_EQ(twice.first().status, 503);
  EXPECT_EQ(closed.last().status, 444);
  // The target list would hide a retry of this profile, so the count is what shows there was none.
  EXPECT_EQ(lines("/2/profile/busy?about_account=1").size(), 1);
  EXPECT_EQ(lines("/2/profile/moved").size(), 1);
  EXPECT_EQ(lines("/2/profile/moved").first().status, 302);
  EXPECT_EQ(lines("/api/v1/kols/busy").first().status, 429);
  for (const LogLine& l : log) {
    SCOPED_TRACE(l.target.toStdString());
    EXPECT_EQ(l.cookie, QStringLiteral("-"));  // the profile's Set-Cookie was never sent back
    EXPECT_FALSE(l.target.contains(QString::fromUtf8(kKey)));
    // Prefixes are compared because the targets carry a query. "/twitter/user/last_tweets" does
    // not begin with "/twitter/user/tweets", so the two readers can't be confused.
    const bool getX = l.target.startsWith(u"/twitter/user/tweets") || l.target.startsWith(u"/twitter/user/user_about");
    // The "-" on the other lines also shows that the key did not go to FxTwitter, DorEREd or the
    // other reader in this header.
    EXPECT_EQ(l.authorization, getX ? "Bearer " + QString::fromUtf8(kKey) : QStringLiteral("-"));
    EXPECT_EQ(l.apiKey,
              l.target.startsWith(u"/twitter/user/last_tweets") ? QString::fromUtf8(kKey) : QStringLiteral("-"));
  }
}

}  // namespace
