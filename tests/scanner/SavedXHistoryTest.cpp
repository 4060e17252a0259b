/*
 * Checks how pages of saved history are decoded, joined into one record, finished and fetched over
 * HTTP. The record tests build JSON pages with pg() and posts(), decode them, append them under
 * their expected numbers from 1 and then call finish, mostly through chain(). The pager tests
 * serve the same kind of pages from a local server and run SavedXHistory::saved against it, so
 * request paths, reply headers and cancellation are covered as well. JsonError stands for a page
 * that can't be read, HistoryError for one that reads well but is refused.
 */
#include "FakeArchiveAccess.h"
#include "platform/JsonReader.h"
#include "platform/fake/FakeClock.h"
#include "scanner/SavedXHistory.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

// One page of "alice"'s chain; `reports`, `counts`, `checked` and `absent` are JSON texts.
QByteArray pg(qint64 page, const char* next, const QByteArray& reports, const char* counts,
              const char* checked = R"({"posts":5})", const char* absent = "[]", const char* user = "Alice") {
  // The optional nextPage part brings its own comma, so leaving it out still gives valid JSON:
  // pg(1, "2", ...) yields "page":1,"nextPage":2,"reports":... and a null `next` yields
  // "page":1,"reports":... The value goes in without quotes, so the text "null" becomes a JSON
  // null. The last four texts go through one arg() call, which keeps a % sequence inside one of
  // them from being taken for a place marker.
  return QStringLiteral(R"({"username":"%1","page":%2,%3"reports":%4,"absent":%5,"counts":%6,"checked":%7})")
      .arg(QString::fromUtf8(user))
      .arg(page)
      .arg(next ? QStringLiteral("\"nextPage\":%1,").arg(QString::fromUtf8(next)) : QString())
      .arg(QString::fromUtf8(reports), QString::fromUtf8(absent), QString::fromUtf8(counts), QString::fromUtf8(checked))
      .toUtf8();
}

// The inner username must name the account being read, or the page is refused.
QByteArray posts(const QByteArray& list) {
  return R"({"posts":{"username":"alice","posts":)" + list + "}}";
}

// Appends the pages in order and finishes; false at the first refusal.
bool chain(SavedXHistory& h, const std::vector<QByteArray>& pages) {
  // Just HistoryError counts as a refusal. An unrelated exception leaves the function and fails
  // the test, so a mistyped page can't pass for a refused one.
  try {
    // The position in the list gives the expected number, so a page that calls itself 3 in second
    // place is appended as page 2 and refused.
    for (std::size_t i = 0; i < pages.size(); ++i)
      h.append(SavedXHistory::Packet::decode(pages[i]), "alice", qint64(i) + 1);
    h.finish("alice");
    return true;
  } catch (const HistoryError&) {
    return false;
  }
}

TEST(SavedXHistory, AcceptsOnlyAChainThatBelongsTogether) {
  const QByteArray one = R"([{"id":"1","text":"a"}])", two = R"([{"id":"2"}])";
  struct Case {
    const char* name;
    std::vector<QByteArray> pages;
    bool accepted;
  };
  // First half of the two-page cases: it points to page 2 and counts two posts while carrying one,
  // so the second page has to bring the other.
  const QByteArray p1 = pg(1, "2", posts(one), R"({"posts":2})");
  // The posts count covers the whole chain, 1 + 1 = 2 here. Counts and check times must stay the
  // same from page to page, while the absent list may change. An id may not repeat within one
  // report, even across pages, but may stand in both posts and deleted-posts. A missing count is
  // accepted when nothing was received for it and refused when three posts were.
  const std::vector<Case> cases = {
      {"one page, nextPage absent", {pg(1, nullptr, posts(one), R"({"posts":1})")}, true},
      {"one page, nextPage null", {pg(1, "null", posts(one), R"({"posts":1})")}, true},
      {"nextPage 1 on page 1", {pg(1, "1", posts(one), R"({"posts":1})")}, false},
      {"nextPage 3 on page 1", {pg(1, "3", posts(one), R"({"posts":1})")}, false},
      {"two pages", {p1, pg(2, nullptr, posts(two), R"({"posts":2})")}, true},
      {"page 2 numbered 3", {p1, pg(3, nullptr, posts(two), R"({"posts":2})")}, false},
      {"handle in other letter case", {pg(1, nullptr, posts(one), R"({"posts":1})", "{}", "[]", "ALICE")}, true},
      {"another handle", {pg(1, nullptr, posts(one), R"({"posts":1})", "{}", "[]", "bob")}, false},
      {"a record of another account under an unused key",
       {pg(1, nullptr, R"({"later":{"username":"bob"}})", "{}")},
       false},
      {"page 2 changes one check time", {p1, pg(2, nullptr, posts(two), R"({"posts":2})", R"({"posts":6})")}, false},
      {"page 2 changes a count", {p1, pg(2, nullptr, posts(two), R"({"posts":2,"account":1})")}, false},
      {"page 2 changes absent",
       {p1, pg(2, nullptr, posts(two), R"({"posts":2})", R"({"posts":5})", R"(["account"])")},
       true},
      {"no deleted-posts count, none received", {pg(1, nullptr, posts(one), R"({"posts":1})")}, true},
      {"no posts count, three received", {pg(1, nullptr, posts(R"([{"id":"1"},{"id":"2"},{"id":"3"}])"), "{}")}, false},
      {"account is never counted", {pg(1, nullptr, posts(one), R"({"posts":1,"account":7})")}, true},
      {"one id on pages 1 and 2", {p1, pg(2, nullptr, posts(one), R"({"posts":2})")}, false},
      {"one id in posts and in deleted",
       {pg(1, nullptr,
           R"({"posts":{"username":"alice","posts":[{"id":"1"}]},"deleted-posts":{"username":"alice","posts":[{"id":"1"}]}})",
           R"({"posts":1,"deleted-posts":1})")},
       true},
  };
  for (const Case& c : cases) {
    // A new record for each case, because pages accepted before a refusal stay in it.
    SavedXHistory h;
    EXPECT_EQ(chain(h, c.pages), c.accepted) << c.name;
  }
}

TEST(SavedXHistory, ARefusedPageOrFinishLeavesTheRecordAsItWas) {
  SavedXHistory h;
  h.append(SavedXHistory::Packet::decode(pg(1, "2", posts(R"([{"id":"1"}])"), R"({"posts":1})")), "alice", 1);
  const SavedXHistory before = h;
  // Page 1 gave a posts count of 1 and page 2 gives 3, so append must throw before it has merged
  // anything of page 2.
  EXPECT_THROW(
      h.append(SavedXHistory::Packet::decode(pg(2, nullptr, posts(R"([{"id":"2"}])"), R"({"posts":3})")), "alice", 2),
      HistoryError);
  EXPECT_EQ(h, before);

  // The count of 2 agrees with the two entries, which leaves the repeated id as the reason to
  // refuse. Append lets it through and finish throws, again without changing the record.
  SavedXHistory twice;
  twice.append(SavedXHistory::Packet::decode(pg(1, nullptr, posts(R"([{"id":"1"},{"id":"1"}])"), R"({"posts":2})")),
               "alice", 1);
  const SavedXHistory unfinished = twice;
  EXPECT_THROW(twice.finish("alice"), HistoryError);
  EXPECT_EQ(twice, unfinished);
}

TEST(SavedXHistory, FinishDropsTheHandleAndDerivesHitsAndSymbols) {
  // The data holds one example of each clean-up: the handle itself in capitals, a name entry
  // without a username, a symbol in two letter cases, and one address spelled in two ways.
  const char* reports = R"({
    "username-history":{"username":"alice","usernames":[{"username":"ALICE"},{"lastSeenAt":3},{"username":"al_old","lastSeenAt":9}]},
    "posts":{"username":"alice","posts":[
      {"id":"1","text":"$abc and $XYZ at 0xAbCdEf0123456789abcdef0123456789ABCDEF01"},
      {"id":"2","text":"$ABC again, 0xabcdef0123456789abcdef0123456789abcdef01"}]},
    "account":{"username":"alice","displayName":"Alice A"}})";
  SavedXHistory h;
  // The username-history count is 3 because it covers the entries as received; two of them are
  // dropped afterwards, which leaves al_old.
  ASSERT_TRUE(chain(h, {pg(1, nullptr, reports, R"({"posts":2,"username-history":3})", R"({"posts":20.5,"account":10})",
                           R"(["deleted-posts"])")}));
  ASSERT_EQ(h.names.size(), 1);
  EXPECT_EQ(h.names[0].username, "al_old");
  // $abc and $ABC fold into one upper-case symbol.
  EXPECT_EQ(h.symbols, QStringList({"$ABC", "$XYZ"}));
  ASSERT_EQ(h.hits.size(), 1);
  // The two spellings make one hit, which keeps the spelling of the first post and lists both
  // posts as sources.
  EXPECT_EQ(h.hits[0].address, "0xAbCdEf0123456789abcdef0123456789ABCDEF01");
  EXPECT_EQ(h.hits[0].sources.size(), 2);
  ASSERT_TRUE(h.profile);
  EXPECT_EQ(h.profile->displayName, "Alice A");
  // The check times are 20.5 for posts and 10 for account; the larger one is expected, with its
  // fraction kept.
  EXPECT_EQ(h.last(), dateFromSeconds(20.5));
  EXPECT_EQ(h.absent, QSet<QString>({"deleted-posts"}));
}

TEST(SavedXHistory, BookkeepingQuestions) {
  SavedXHistory h;
  EXPECT_TRUE(h.isNew());
  EXPECT_FALSE(h.last());
  EXPECT_TRUE(h.missing(XReport::names));
  h.absent.insert("deleted-posts");
  EXPECT_FALSE(h.isNew());
  // A count of zero is still a count, so the report is available. The key is "posts" because
  // XReport::addresses is read from the posts report.
  h.counts.insert("posts", 0);
  h.checked.insert("account", 4);
  EXPECT_TRUE(h.available(XReport::addresses));
  EXPECT_FALSE(h.available(XReport::deleted));
  // One kind for each way of not being missing: addresses has a count, deleted is listed as
  // absent, and account has just a check time.
  for (XReport kind : {XReport::addresses, XReport::deleted, XReport::account})
    EXPECT_FALSE(h.missing(kind)) << rawValue(kind);
  EXPECT_TRUE(h.missing(XReport::tokens));
}

TEST(SavedXHistory, PacketsAreReadStrictly) {
  // The smallest page that decodes. The bad pages below depart from it in one place each, so a
  // failure points to a single rule, such as a whole page number or an id on a post.
  const char* good = R"({"username":"alice","page":1,"reports":{},"absent":[],"counts":{},"checked":{}})";
  EXPECT_NO_THROW(SavedXHistory::Packet::decode(good));
  for (
      const char* bad : {
          R"({"username":"alice","page":1,"reports":{},"absent":[],"counts":{}})",
          R"({"username":"alice","page":null,"reports":{},"absent":[],"counts":{},"checked":{}})",
          R"({"username":"alice","page":1.5,"reports":{},"absent":[],"counts":{},"checked":{}})",
          R"({"username":"alice","page":1,"nextPage":"2","reports":{},"absent":[],"counts":{},"checked":{}})",
          R"({"username":"alice","page":1,"reports":{},"absent":[1],"counts":{},"checked":{}})",
          R"({"username":"alice","page":1,"reports":{},"absent":[],"counts":{"posts":2.5},"checked":{}})",
          R"({"username":"alice","page":1,"reports":{},"absent":[],"counts":{},"checked":{"posts":"x"}})",
          R"({"username":"alice","page":1,"reports":{"posts":{"posts":[]}},"absent":[],"counts":{},"checked":{}})",
          R"({"username":"alice","page":1,"reports":{"posts":{"username":"alice","posts":[{"text":"no id"}]}},"absent":[],"counts":{},"checked":{}})",
      })
    EXPECT_THROW(SavedXHistory::Packet::decode(bad), JsonError) << bad;
}

// The pager against a real socket.
struct PagerRig {
  // The order of these members matters: client needs clock, and access reads both clock.now() and
  // server.port() while it is being built.
  TestHttpServer server;
  FakeClock clock;
  NetworkHttpClient client{clock};
  FakeArchiveAccess access{clock.now() + std::chrono::hours(1),
                           QStringLiteral("http://127.0.0.1:") + QString::number(server.port())};
  // The names are in mixed letter case on purpose, since header names must match in any case. The
  // cache value is compared exactly, as the "database" case further down shows.
  TestHeaders stored{{"X-Veltrax-Cache", "DATABASE"}, {"x-veltrax-history", "1"}, {"X-ZIRARAD-CREDITS-USED", "0"}};

  void serve(qint64 page, QByteArray body, TestHeaders headers) {
    server.serve("GET", "/api/external/social/saved/Alice?page=" + QByteArray::number(page),
                 {200, headers, std::move(body)});
  }
  // The wait is limited to 10 seconds, so tests check `finished` before they use the result.
  TaskOutcome<SavedXHistory> read(CancelToken token = {}) {
    return awaitTask(SavedXHistory::saved("Alice", access, client, token), std::chrono::seconds(10));
  }
};

TEST(SavedXHistory, PagerFollowsTheChainWithTheHeadersRight) {
  PagerRig r;
  r.serve(1, pg(1, "2", posts(R"([{"id":"1"}])"), R"({"posts":2})"), r.stored);
  r.serve(2, pg(2, nullptr, posts(R"([{"id":"2"}])"), R"({"posts":2})"), r.stored);
  auto out = r.read();
  ASSERT_TRUE(out.finished);
  EXPECT_EQ(out.get().posts.size(), 2);
  // Page 2 has no nextPage, so the chain ends after two requests.
  ASSERT_EQ(r.server.requests().size(), 2u);
  EXPECT_EQ(r.server.requests()[1].path, "/api/external/social/saved/Alice?page=2");
  EXPECT_EQ(r.server.requests()[0].header("Authorization"), "Bearer fake-token");
}

TEST(SavedXHistory, PagerRefusesAnyReplyNotServedFromStore) {
  // A complete chain of one page, so a refusal can come just from the status or the headers.
  const QByteArray body = pg(1, nullptr, posts(R"([{"id":"1"}])"), R"({"posts":1})");
  struct Case {
    const char* name;
    int status;
    TestHeaders headers;
  };
  const std::vector<Case> cases = {
      {"billed", 200, {{"x-veltrax-cache", "DATABASE"}, {"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "3"}}},
      {"no cache header", 200, {{"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "0"}}},
      {"cache value in other case",
       200,
       {{"x-veltrax-cache", "database"}, {"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "0"}}},
      {"status 203",
       203,
       {{"x-veltrax-cache", "DATABASE"}, {"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "0"}}},
      {"a redirect", 301, {{"Location", "/api/external/social/saved/Alice?page=1"}}},
  };
  for (const Case& c : cases) {
    PagerRig r;
    r.server.serve("GET", "/api/external/social/saved/Alice?page=1", {c.status, c.headers, body});
    auto out = r.read();
    ASSERT_TRUE(out.finished) << c.name;
    EXPECT_TRUE(out.errorAs<HistoryError>()) << c.name;
    // One request means no retry. It also shows that the redirect was not followed, because its
    // Location leads back to this same server and would have been counted.
    EXPECT_EQ(r.server.requests().size(), 1u) << c.name;
  }
}

TEST(SavedXHistory, PagerStopsAtARefusedNextPageAndOnCancellation) {
  PagerRig r;
  // Page 1 may name just page 2 as the next one. The pager has to refuse this before it asks for
  // page 3.
  r.serve(1, pg(1, "3", posts(R"([{"id":"1"}])"), R"({"posts":2})"), r.stored);
  auto out = r.read();
  EXPECT_TRUE(out.finished && out.errorAs<HistoryError>());
  EXPECT_EQ(r.server.requests().size(), 1u);

  PagerRig held;
  // The reply is held back for 300 ms and the cancel comes after 50 ms, so it lands while page 1
  // is in flight. That page names a page 2, so a pager that ignored the cancel would send a second
  // request.
  held.server.serve("GET", "/api/external/social/saved/Alice?page=1",
                    {200, held.stored, pg(1, "2", posts("[]"), "{}"), std::chrono::milliseconds(300)});
  CancelToken token;
  // The read gets its own copy of the token, and cancelling this one must reach that copy.
  QTimer::singleShot(50, [&] { token.cancel(); });
  auto cancelled = held.read(token);
  EXPECT_TRUE(cancelled.finished && cancelled.errorAs<Cancelled>());
  EXPECT_EQ(held.server.requests().size(), 1u);
}

}  // namespace
