// The FxTwitter client on a scripted transport and a fake clock: addresses, the one retry of a
// post request, the acceptance of replies, and the lookups built on them.
#include "ScannerDoubles.h"
#include "platform/JsonReader.h"
#include "scanner/PublicXClient.h"
#include "scanner/ScannerHosts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

// Shared by the post tests: it appears in the request path and in the default replies, so a reply
// built with status(id19) is about the very post that was asked for.
const QString id19 = QStringLiteral("1790000000000000001");

// Link is built from the transport and the clock, so it has to be declared after both. A test
// scripts the replies through transport.responder, reads what was sent from transport.calls, and
// moves time through clock; no real network or waiting is involved.
struct PublicXClient : testing::Test {
  ScriptedTransport transport;
  FakeClock clock;
  PublicX::Link link{transport, clock};

  // The hosts are set through a static call and are not part of the link, so they outlast one
  // test. TearDown puts a default-constructed set back, or fx.test would leak into whichever test
  // runs next.
  void SetUp() override {
    ScannerHosts hosts;
    hosts.fxTwitter = QUrl("https://fx.test");
    ScannerHosts::set(hosts);
  }
  void TearDown() override { ScannerHosts::set({}); }

  // Runs the task to its end, moving the fake clock through any pause.
  template <class T>
  TaskOutcome<T> finish(QCoro::Task<T> task) {
    // Shared with the collector, so the outcome has an owner on both sides even if the task is
    // still suspended when this function returns.
    auto out = std::make_shared<TaskOutcome<T>>();
    testing_detail::collect(std::move(task), out, nullptr);
    // Ten steps of 0.35 s give a task at most 3.5 s of fake time, and the loop stops as soon as it
    // has finished. A single retry pause takes one step. A task that is still waiting after that
    // comes back with finished false, which is why callers assert finished before they look at
    // anything else.
    for (int i = 0; i < 10 && !out->finished; ++i) clock.advance(Seconds(0.35));
    return *out;
  }
  template <class T>
  static std::optional<PublicX::Problem> problem(const TaskOutcome<T>& o) {
    // Yields nullopt when there was no Problem, which lets the tables below compare against an
    // optional where nullopt means accepted. The template keyword is required because o has a
    // dependent type.
    return o.template errorAs<PublicX::Problem>();
  }
};

// The code here is the one inside the body; the HTTP status is passed separately to reply(), so a
// test can make the two disagree. With a null id the field is left out altogether: tombstone(404)
// yields a status with type, provider and reason but nothing that says which post it was.
QByteArray tombstone(int code, const char* reason = "deleted", const char* provider = "twitter",
                     const char* id = nullptr) {
  QByteArray idPart = id ? QByteArray(R"("id":")") + id + "\"," : QByteArray();
  return QByteArray(R"({"code":)") + QByteArray::number(code) + R"(,"message":"NOT_FOUND","status":{)" + idPart +
         R"("type":"tombstone","provider":")" + provider + R"(","reason":")" + reason + R"("}})";
}

// The author is pasted in as raw JSON, so it must be a complete object. Both values go through one
// arg() call, which replaces them in a single pass and does not search the inserted author for
// further place markers.
QByteArray status(const QString& id, const char* author = R"({"id":"12","screen_name":"alice"})") {
  return QStringLiteral(R"({"code":200,"status":{"id":"%1","type":"status","provider":"twitter","text":"gm",)"
                        R"("created_timestamp":1700000000,"reposted_by":null,"author":%2}})")
      .arg(id, QString::fromUtf8(author))
      .toUtf8();
}

// A path is appended below /2/ of the configured host. "@evil.test/x" shows why that matters: next
// to the host, the at sign would turn fx.test into a user name and evil.test into the host,
// whereas after /2/ it is plain path text.
TEST_F(PublicXClient, AddressesStayOnTheHost) {
  transport.responder = [](const HttpRequest&) { return reply(200, R"({"code":200})"); };
  struct Case {
    QString path;
    std::optional<QByteArray> sent;
  };
  for (const Case& c : {Case{"profile/alice?about_account=1", "https://fx.test/2/profile/alice?about_account=1"},
                        Case{"status/1790000000000000001", "https://fx.test/2/status/1790000000000000001"},
                        Case{"@evil.test/x", "https://fx.test/2/@evil.test/x"}, Case{"x y", std::nullopt},
                        Case{"a#b c", std::nullopt}}) {
    transport.calls.clear();
    auto outcome = finish(PublicX::get(c.path, link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.path;
    // A path that makes no valid address must fail before the transport is reached, so both the
    // problem and the empty call list are checked.
    if (!c.sent) {
      EXPECT_EQ(problem(outcome), PublicX::Problem::invalid()) << c.path;
      EXPECT_TRUE(transport.calls.empty()) << c.path;
      continue;
    }
    ASSERT_EQ(transport.calls.size(), 1u) << c.path;
    const HttpRequest& r = transport.calls[0].request;
    EXPECT_EQ(r.url.toEncoded(), *c.sent);
    EXPECT_EQ(r.timeout.count(), 7);
    // With redirects off, a 302 comes back as an ordinary reply, which the acceptance test expects
    // to end as http(302).
    EXPECT_FALSE(r.followRedirects);
    // One byte below the 6,000,000-byte body that the acceptance test expects to be refused.
    EXPECT_EQ(r.maxBytes, 5'999'999);
    EXPECT_EQ(findHeader(r.headers, "Accept"), "application/json");
    EXPECT_TRUE(r.credentials.empty());
  }
}

TEST_F(PublicXClient, OnlyPostRequestsAreRetriedOnceAfterAPassingFailure) {
  // sends is the expected total, the first attempt included: 2 means one retry, 1 means the first
  // failure stands.
  struct Case {
    const char* name;
    const char* path;
    std::function<HttpResponse()> first;
    int sends;
  };
  // The return type is spelled out because a lambda that only throws would be deduced as void and
  // would not fit a function returning HttpResponse. The kind is captured by value since the inner
  // lambda outlives this call.
  auto failing = [](HttpError::Kind kind) { return [kind]() -> HttpResponse { throw HttpError(kind, "x"); }; };
  auto answered = [](int s) { return [s] { return reply(s, "{}"); }; };
  const char* post = "status/1790000000000000001";
  const char* profile = "profile/alice";
  // Two things decide on a retry: the path must be that of a post, and the failure must be a
  // passing one. Time-outs, lost or refused connections and 502, 503 and 504 count as passing;
  // 500, 429 and other transport failures do not. The last two rows repeat passing failures on a
  // profile, where one send is all there is.
  const Case cases[] = {
      {"a time-out", post, failing(HttpError::Kind::timeout), 2},
      {"a lost connection", post, failing(HttpError::Kind::connectionLost), 2},
      {"a refused connection", post, failing(HttpError::Kind::cannotConnect), 2},
      {"host not found or TLS", post, failing(HttpError::Kind::transport), 1},
      {"502", post, answered(502), 2},
      {"503", post, answered(503), 2},
      {"504", post, answered(504), 2},
      {"500", post, answered(500), 1},
      {"429", post, answered(429), 1},
      {"a profile time-out", profile, failing(HttpError::Kind::timeout), 1},
      {"a profile 503", profile, answered(503), 1},
  };
  // Each case has its own transport and clock, so no call or pending pause carries over. It also
  // leaves the fixture's transport untouched for the check after the loop.
  for (const Case& c : cases) {
    ScriptedTransport t;
    int sends = 0;
    // Every send after the first succeeds. A value in the outcome therefore proves that the retry
    // took place, and its absence that the first failure was passed on.
    t.responder = [&](const HttpRequest&) {
      ++sends;
      return sends == 1 ? c.first() : reply(200, status(id19));
    };
    FakeClock k;
    PublicX::Link l{t, k};
    auto out = std::make_shared<TaskOutcome<PublicX::Response>>();
    // Collected directly and not through finish(), which would move the clock by itself and hide
    // the length of the pause.
    testing_detail::collect(PublicX::get(c.path, l, CancelToken()), out, nullptr);
    if (c.sends == 2) {
      // The second send waits 0.35 s on the clock.
      EXPECT_EQ(sends, 1) << c.name;
      // 0.349 s is just short of the pause and must send nothing; the remaining 0.001 s completes
      // 0.35 s and releases the second send.
      k.advance(Seconds(0.349));
      EXPECT_EQ(sends, 1) << c.name;
      k.advance(Seconds(0.001));
    }
    ASSERT_TRUE(out->finished) << c.name;
    EXPECT_EQ(sends, c.sends) << c.name;
    EXPECT_EQ(bool(out->value), c.sends == 2) << c.name;
  }
  // The second outcome is final, a failure too.
  transport.responder = [](const HttpRequest&) { return reply(503, "{}"); };
  // Both sends get a 503. The call count of 2 shows that the retry does not lead to another one,
  // and the error handed out is the plain HTTP problem.
  auto outcome = finish(PublicX::get(QStringLiteral("status/") + id19, link, CancelToken()));
  EXPECT_EQ(problem(outcome), PublicX::Problem::http(503));
  EXPECT_EQ(transport.calls.size(), 2u);
  // A cancellation during the pause sends nothing more.
  transport.calls.clear();
  // The responder still answers 503, so after collect() the first send is done and the task sits
  // in its pause. Cancelling there and then moving the clock 1 s, well past 0.35 s, must end in
  // Cancelled with the call count still at 1.
  CancelToken token;
  auto out = std::make_shared<TaskOutcome<PublicX::Response>>();
  testing_detail::collect(PublicX::get(QStringLiteral("status/") + id19, link, token), out, nullptr);
  token.cancel();
  clock.advance(Seconds(1));
  EXPECT_TRUE(out->finished && out->errorAs<Cancelled>());
  EXPECT_EQ(transport.calls.size(), 1u);
}

TEST_F(PublicXClient, AcceptanceOfStatusCodeAndTombstone) {
  // http is the status of the reply, while the body carries a code of its own; both take part in
  // the verdict, together with the path.
  struct Case {
    const char* name;
    const char* path;
    int http;
    QByteArray body;
    std::optional<PublicX::Problem> problem;  // none: accepted
  };
  const char* post = "status/1790000000000000001";
  // A failure status is accepted for one kind of reply: a post's tombstone with reason "deleted"
  // and provider "twitter", under 404 or 410, whose body code equals the HTTP status. Each refused
  // tombstone breaks one of these conditions. The number reported is the HTTP status when that is
  // the failure, so 410 with body code 404 gives http(410); under HTTP 200 it is the body's code,
  // so code 404 gives http(404).
  const Case cases[] = {
      {"200 with code 200", post, 200, status(id19), std::nullopt},
      {"200 with code 404", post, 200, R"({"code":404,"message":"NOT_FOUND"})", PublicX::Problem::http(404)},
      {"404 deleted tombstone", post, 404, tombstone(404), std::nullopt},
      {"410 deleted tombstone", post, 410, tombstone(410), std::nullopt},
      {"410 with body code 404", post, 410, tombstone(404), PublicX::Problem::http(410)},
      {"404 suspended", post, 404, tombstone(404, "suspended"), PublicX::Problem::http(404)},
      {"404 another provider", post, 404, tombstone(404, "deleted", "bluesky"), PublicX::Problem::http(404)},
      {"404 without a status", post, 404, R"({"code":404})", PublicX::Problem::http(404)},
      {"404 of a profile", "profile/alice", 404, tombstone(404), PublicX::Problem::http(404)},
      {"302 refused redirect", "profile/alice", 302, "", PublicX::Problem::http(302)},
      {"200 of a profile", "profile/alice", 200, R"({"code":200,"extra":[1,2]})", std::nullopt},
      {"6,000,000 bytes", "profile/alice", 200, QByteArray(6'000'000, ' '), PublicX::Problem::invalid()},
  };
  // The oversized body in the last row consists of spaces and would not parse either. Expecting
  // invalid() and not a JsonError shows that the size is what refuses it.
  for (const Case& c : cases) {
    transport.responder = [&](const HttpRequest&) { return reply(c.http, c.body); };
    auto outcome = finish(PublicX::get(c.path, link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    EXPECT_EQ(problem(outcome), c.problem) << c.name;
    EXPECT_EQ(bool(outcome.value), !c.problem) << c.name;
  }
  // A body that is not JSON surfaces as JsonError, a different type from Problem, so callers have
  // to be ready for both.
  transport.responder = [](const HttpRequest&) { return reply(200, "<html>"); };
  EXPECT_TRUE(finish(PublicX::get("profile/alice", link, CancelToken())).errorAs<JsonError>());
}

TEST_F(PublicXClient, ProfileAndAboutCheckWhatCameBack) {
  // reply and path go together: where reply is null, path is nullopt as well and the text has to
  // be turned down without a request.
  struct Case {
    const char* name;
    QString text;
    bool byID;
    const char* reply;  // none: refused before a request
    std::optional<QByteArray> path;
    bool ok;
  };
  const char* alice =
      R"({"code":200,"user":{"id":"12","screen_name":"alice","about_account":{"username_changes":{"count":1}}}})";
  // The account that comes back must be the one asked for. A handle is compared without regard to
  // letter case, though the address keeps the case as given: "Alice" is sent as typed and matches
  // "alice". With byID the text goes out as "id:12" and is matched against the user's id, so the
  // same reply fails for 13. Text is not tidied first: an at sign, a leading space or a full link
  // is refused.
  const Case cases[] = {
      {"mixed case", "Alice", false, alice, "/2/profile/Alice?about_account=1", true},
      {"another handle", "bob", false, alice, "/2/profile/bob?about_account=1", false},
      {"an at sign", "@alice", false, nullptr, std::nullopt, false},
      {"a leading space", " alice", false, nullptr, std::nullopt, false},
      {"a link", "https://x.com/alice", false, nullptr, std::nullopt, false},
      {"by id", "12", true, alice, "/2/profile/id:12?about_account=1", true},
      {"by another id", "13", true, alice, "/2/profile/id:13?about_account=1", false},
      {"by a bad id", "1", true, nullptr, std::nullopt, false},
      {"no user", "alice", false, R"({"code":200})", "/2/profile/alice?about_account=1", false},
      {"a user with a reserved name", "home", false, nullptr, std::nullopt, false},
  };
  for (const Case& c : cases) {
    transport.calls.clear();
    transport.responder = [&](const HttpRequest&) { return reply(200, c.reply ? QByteArray(c.reply) : QByteArray()); };
    auto outcome = finish(PublicX::profile(c.text, c.byID, link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    EXPECT_EQ(bool(outcome.value), c.ok) << c.name;
    if (c.path) {
      ASSERT_EQ(transport.calls.size(), 1u) << c.name;
      // Scheme and authority are stripped, leaving the encoded path and query for the comparison.
      EXPECT_EQ(transport.calls[0].request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), *c.path)
          << c.name;
    } else {
      EXPECT_TRUE(transport.calls.empty()) << c.name;
    }
    if (c.ok) {
      EXPECT_EQ(outcome.value->changes()->count, 1) << c.name;
    }
  }

  // The count has to be present and not negative. Zero is a real answer, an account that never
  // changed its name, and must not be confused with a missing count.
  for (const auto& [body, ok] :
       {std::pair{R"({"code":200,"about_account":{"username_changes":{"count":0}}})", true},
        std::pair{R"({"code":200,"about_account":{"username_changes":{}}})", false},
        std::pair{R"({"code":200,"about_account":{}})", false},
        std::pair{R"({"code":200,"about_account":{"username_changes":{"count":-1}}})", false}}) {
    // The init capture copies body out of the structured binding, which a plain capture by name
    // does not portably allow before C++20.
    transport.responder = [body = body](const HttpRequest&) { return reply(200, body); };
    EXPECT_EQ(bool(finish(PublicX::about("alice", link, CancelToken())).value), ok) << body;
  }
  EXPECT_EQ(transport.calls.back().request.url.path(), QStringLiteral("/2/profile/alice/about"));
}

TEST_F(PublicXClient, EntryTakesADeletedPostWithoutItsIDAsTheOneAsked) {
  struct Case {
    const char* name;
    int http;
    QByteArray body;
    bool ok;
  };
  // A live post must carry the id that was asked for. A tombstone may lack it, and is then taken
  // to be about the post in the request; if it does carry an id, that must match too. The last row
  // shows that the allowance does not extend to a live status.
  const Case cases[] = {
      {"the post", 200, status(id19), true},
      {"another post", 200, status("1790000000000000002"), false},
      {"a tombstone with the id", 404, tombstone(404, "deleted", "twitter", "1790000000000000001"), true},
      {"a tombstone without an id", 404, tombstone(404), true},
      {"a tombstone with another id", 404, tombstone(404, "deleted", "twitter", "1790000000000000002"), false},
      {"a status without an id", 200, R"({"code":200,"status":{"type":"status","provider":"twitter"}})", false},
  };
  for (const Case& c : cases) {
    transport.responder = [&](const HttpRequest&) { return reply(c.http, c.body); };
    auto outcome = finish(PublicX::entry(id19, link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    EXPECT_EQ(bool(outcome.value), c.ok) << c.name;
    if (c.ok) {
      // For the tombstone without an id this proves that the requested id was filled in.
      EXPECT_EQ(outcome.value->id, id19) << c.name;
    }
  }
  // The deleted post's verdict follows.
  transport.responder = [](const HttpRequest&) { return reply(404, tombstone(404)); };
  // Uses the tombstone without an id, so availability() can match the entry to id19 only through
  // the id that entry() filled in.
  const PublicX::Entry gone = finish(PublicX::entry(id19, link, CancelToken())).get();
  EXPECT_EQ(PublicX::availability(gone, id19, "12"), PublicX::Availability::deleted);
  transport.calls.clear();
  // An id with a letter in it is refused before anything is sent.
  EXPECT_FALSE(finish(PublicX::entry("12a", link, CancelToken())).value);
  EXPECT_TRUE(transport.calls.empty());
}

// The code goes into the body alone. The 404 case of the recent posts passes 404 here to make the
// body agree with its HTTP status.
QByteArray results(const QList<QByteArray>& entries, int code = 200) {
  return QByteArray(R"({"code":)") + QByteArray::number(code) + R"(,"results":[)" + entries.join(',') +
         R"(],"cursor":{"top":null,"bottom":"b"}})";
}

// n is padded to two digits, which keeps all ids equally long for n up to 99: own(4) ends in 04.
// It is filled in before the author and repost texts, so those are not searched for the first
// marker. Any object for repost, even an empty one, marks the entry as a repost; "null" marks it
// as the account's own.
QByteArray own(int n, const char* author = R"({"id":"12","screen_name":"Alice"})", const char* repost = "null") {
  return QStringLiteral(R"({"id":"17900000000000000%1","type":"status","provider":"twitter","text":"post %1",)"
                        R"("created_timestamp":1700000000,"author":%2,"reposted_by":%3})")
      .arg(n, 2, 10, QChar(u'0'))
      .arg(QString::fromUtf8(author), QString::fromUtf8(repost))
      .toUtf8();
}

TEST_F(PublicXClient, FeedKeepsTheAccountsOwnPostsFromOneAuthor) {
  struct Case {
    const char* name;
    QByteArray body;
    int posts;  // -1: refused
  };
  QList<QByteArray> mixed{own(1), own(2), own(3)};
  // Posts 4 to 20 are 17 reposts, which with the 3 own posts fill the 20 entries that the request
  // asks for. Own post 21 would raise the result to 4 if it were counted.
  for (int i = 4; i < 21; ++i) mixed << own(i, R"({"id":"12","screen_name":"Alice"})", R"({"id":"9"})");
  mixed << own(21);  // the 21st is never looked at
  // At least one own post is needed, because the account itself is read from the posts' author.
  // That is also why two ids under the handle "alice", 12 and 13, are refused: there would be no
  // telling which account is meant.
  const Case cases[] = {
      {"3 own posts and 17 reposts", results(mixed), 3},
      {"only reposts", results({own(1, R"({"id":"12","screen_name":"alice"})", R"({})")}), -1},
      {"two accounts of one handle", results({own(1), own(2, R"({"id":"13","screen_name":"alice"})")}), -1},
      {"no results", R"({"code":200})", -1},
      {"an empty list", results({}), -1},
      {"another account's posts only", results({own(1, R"({"id":"13","screen_name":"bob"})")}), -1},
  };
  for (const Case& c : cases) {
    transport.responder = [&](const HttpRequest&) { return reply(200, c.body); };
    auto outcome = finish(PublicX::feed("alice", link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    if (c.posts < 0) {
      EXPECT_EQ(problem(outcome), PublicX::Problem::invalid()) << c.name;
      continue;
    }
    ASSERT_TRUE(outcome.value) << c.name;
    // The name comes from the reply, "Alice", and not from the "alice" that was asked for.
    EXPECT_EQ(outcome.value->first.screen_name, QStringLiteral("Alice")) << c.name;
    EXPECT_EQ(outcome.value->second.size(), c.posts) << c.name;
  }
  EXPECT_EQ(transport.calls.back().request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
            "/2/profile/alice/statuses?count=20");
}

TEST_F(PublicXClient, RecentMayBeEmptyAndTakesFxTwittersEmptyTimeline) {
  // Here the account is already known, so the request goes by id and posts are matched to id 12.
  // No author has to be worked out from them, which is why an empty result is acceptable, unlike
  // in the feed.
  const PublicX::Profile alice{"12", "alice"};
  struct Case {
    const char* name;
    int http;
    QByteArray body;
    int posts;  // -1: refused
  };
  // A 404 counts as an empty timeline when its body is JSON with code 404 and no results. With
  // posts in it, with another code or with a page in place of JSON, it remains a failure.
  const Case cases[] = {
      {"own posts", 200, results({own(1), own(2, R"({"id":"13","screen_name":"bob"})")}), 1},
      {"no own posts", 200, results({own(1, R"({"id":"13","screen_name":"bob"})")}), 0},
      {"an empty timeline as FxTwitter sends it", 404, R"({"code":404,"message":"NOT_FOUND"})", 0},
      {"a 404 with posts", 404, results({own(1)}, 404), -1},
      {"a 404 page", 404, "<html>", -1},
      {"a 404 whose body says 500", 404, R"({"code":500})", -1},
      {"no results", 200, R"({"code":200})", -1},
  };
  for (const Case& c : cases) {
    transport.responder = [&](const HttpRequest&) { return reply(c.http, c.body); };
    auto outcome = finish(PublicX::recent(alice, link, CancelToken()));
    ASSERT_TRUE(outcome.finished) << c.name;
    // -1 stands for a refusal, so an accepted empty list, 0, stays distinct from it.
    EXPECT_EQ(outcome.value ? int(outcome.value->size()) : -1, c.posts) << c.name;
  }
  EXPECT_EQ(transport.calls.back().request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
            "/2/profile/id:12/statuses?count=20");
  transport.calls.clear();
  PublicX::Profile hidden = alice;
  // A protected account is turned down on the profile's flag alone, without a request.
  hidden.protected_ = true;
  EXPECT_EQ(problem(finish(PublicX::recent(hidden, link, CancelToken()))), PublicX::Problem::invalid());
  EXPECT_TRUE(transport.calls.empty());
}

}  // namespace
