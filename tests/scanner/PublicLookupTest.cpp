// The scanner's keyless public X lookups on a scripted transport answering in FxTwitter's shapes:
// the four lookups, the handle lookup's parts in any finish order, the intake of public posts, the
// deletion checks and the observation records they save.
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The ID in the default author and in the id:12 routes. Profiles and observation records in these
// tests have to use the same one to match the replies.
const QString alice = QStringLiteral("12");

// The extra text lands directly behind the name's value, so it has to start with a comma to keep
// the JSON valid.
QByteArray user(const char* id = "12", const char* name = "alice", const char* extra = "") {
  return QStringLiteral(R"({"id":"%1","screen_name":"%2","name":"Alice"%3})").arg(id, name, extra).toUtf8();
}
// The number fills both %1 marks, giving the post its ID and a text such as "post
// 1790000000000000001". The author goes in last, so a percent sign in it is not read as a mark.
QByteArray entry(qint64 n, const QByteArray& author = user()) {
  return QStringLiteral(R"({"id":"%1","type":"status","provider":"twitter","text":"post %1",)"
                        R"("created_timestamp":1700000000,"author":%2,"reposted_by":null})")
      .arg(n)
      .arg(QString::fromUtf8(author))
      .toUtf8();
}
// IDs count up from the first one: a start ending in 001 with a count of 3 gives 001, 002 and 003,
// in that order.
QByteArray results(qint64 from, int count, const QByteArray& author = user()) {
  QByteArrayList list;
  for (int i = 0; i < count; ++i) list << entry(from + i, author);
  return R"({"code":200,"results":[)" + list.join(',') + "]}";
}
// A deleted post's body names a tombstone inside the 404, unlike the bare 404 body given for
// unknown paths.
QByteArray tombstone() {
  return R"({"code":404,"message":"NOT_FOUND","status":{"type":"tombstone","provider":"twitter","reason":"deleted"}})";
}

// FxTwitter's replies by path and query; anything else is a 404.
struct Fx {
  // The key is the path with its query, compared exactly, so a request with another count than 20
  // misses its route. The value is the HTTP status and the body.
  QHash<QString, std::pair<int, QByteArray>> routes;
  // Filled in the order of the requests, with unknown paths included, so a stray request shows up
  // in the comparison.
  QStringList asked;
  ScriptedTransport::Responder responder() {
    // The lambda keeps a pointer to this object, which has to outlive the calls made through it.
    // Routes are read at each request, so a test may change them after installing the responder.
    return [this](const HttpRequest& r) {
      const QString path = r.url.path() + (r.url.hasQuery() ? u'?' + r.url.query() : QString());
      asked.append(path);
      const auto it = routes.constFind(path);
      return it == routes.constEnd() ? reply(404, R"({"code":404})") : reply(it->first, it->second);
    };
  }
  // The two timelines differ on purpose: by handle there are three posts from 001, by ID two from
  // 011. The number of posts then tells which one was read.
  void standard() {
    routes["/2/profile/alice?about_account=1"] = {200, R"({"code":200,"user":)" + user() + "}"};
    routes["/2/profile/id:12?about_account=1"] = {200, R"({"code":200,"user":)" + user() + "}"};
    routes["/2/profile/alice/about"] = {200, R"({"code":200,"about_account":{"username_changes":{"count":2}}})"};
    routes["/2/profile/alice/statuses?count=20"] = {200, results(1790000000000000001, 3)};
    routes["/2/profile/id:12/statuses?count=20"] = {200, results(1790000000000000011, 2)};
    routes["/2/status/1790000000000000009"] = {200, R"({"code":200,"status":)" + entry(1790000000000000009) + "}"};
  }
};

// The model reference is taken from the rig, so the rig has to stay declared before it.
struct PublicLookup : testing::Test {
  ScannerRig r;
  Fx fx;
  ScannerModel& s = *r.s;
  void SetUp() override {
    fx.standard();
    r.transport->responder = fx.responder();
    // The handle is still empty here, so switching on starts no lookup and the list of asked paths
    // stays empty for the test.
    s.freeX = true;
  }
  QStringList ids() const {
    QStringList out;
    for (const auto& p : s.posts()) out.append(p.id);
    return out;
  }
  PublicX::Profile profile() const { return PublicX::Profile{alice, "alice"}; }
};

TEST_F(PublicLookup, FourModes) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> start;
    // Compared in order, so a case also fixes the sequence in which the requests leave.
    QStringList asked;
    qsizetype posts;
    QString handle;
  };
  const Case cases[] = {
      {"post",
       [](ScannerModel& s) {
         s.handle = "alice";
         // A post ID asks for that one status and nothing else. No profile is known beforehand, so
         // the one expected afterwards comes from the post's author.
         s.fetchPublic(std::nullopt, QStringLiteral("1790000000000000009"));
       },
       {"/2/status/1790000000000000009"},
       1,
       "alice"},
      {"timeline",
       [](ScannerModel& s) {
         s.handle = "alice";
         // A known profile lets the timeline be read by account ID without asking for the profile
         // again, which gives the two posts of the ID route.
         s.publicProfile = PublicX::Profile{alice, "alice"};
         s.fetchPublic(std::nullopt, std::nullopt, true);
       },
       {"/2/profile/id:12/statuses?count=20"},
       2,
       "alice"},
      {"user ID",
       [](ScannerModel& s) { s.fetchPublic(QStringLiteral("12"), std::nullopt); },
       {"/2/profile/id:12?about_account=1", "/2/profile/id:12/statuses?count=20"},
       2,
       "alice"},
      {"handle",
       [](ScannerModel& s) { s.scan("alice"); },
       {"/2/profile/alice/about", "/2/profile/alice?about_account=1", "/2/profile/alice/statuses?count=20"},
       3,
       "alice"},
      {"timeline without a profile is a handle lookup",
       [](ScannerModel& s) {
         // With no profile there is no ID to read the timeline by, so the flag has no effect and
         // the three requests of a handle lookup go out.
         s.handle = "alice";
         s.fetchPublic(std::nullopt, std::nullopt, true);
       },
       {"/2/profile/alice/about", "/2/profile/alice?about_account=1", "/2/profile/alice/statuses?count=20"},
       3,
       "alice"},
      {"nothing without a handle or ID", [](ScannerModel& s) { s.fetchPublic(std::nullopt, std::nullopt); }, {}, 0, ""},
  };
  for (const Case& c : cases) {
    ScannerRig rig;
    Fx server;
    server.standard();
    rig.transport->responder = server.responder();
    rig.s->freeX = true;
    c.start(*rig.s);
    EXPECT_EQ(server.asked, c.asked) << c.name;
    EXPECT_EQ(rig.s->posts().size(), c.posts) << c.name;
    EXPECT_EQ(rig.s->handle.get(), c.handle) << c.name;
    EXPECT_FALSE(rig.s->publicPending.get()) << c.name;
    EXPECT_EQ(rig.s->publicIssue.get(), std::nullopt) << c.name;
    // The last case looks nothing up, so it has no profile or public report to check.
    if (c.posts) {
      EXPECT_EQ(rig.s->publicProfile.get()->id, alice) << c.name;
      EXPECT_EQ(rig.s->publicItems.get(), c.posts) << c.name;
      EXPECT_TRUE(rig.s->publicReport.get()) << c.name;
    }
  }
}

// Text handed over from the DEX entry, a link or the selection: a scan, or one post of the profile
// on show.
TEST_F(PublicLookup, SubmittedTextIsScannedOrChecksOnePostOfTheProfileOnShow) {
  const QStringList handleLookup{"/2/profile/alice/about", "/2/profile/alice?about_account=1",
                                 "/2/profile/alice/statuses?count=20"};
  struct Case {
    const char* name;
    // A loaded profile decides how a post link is taken: the post is added to what is shown
    // instead of starting from nothing.
    bool loaded;  // alice's public profile is on show first
    const char* text;
    QStringList asked;
    QString handle, input;
  };
  const Case cases[] = {
      {"@handle", false, "@alice", handleLookup, "alice", "@alice"},
      {"profile link", false, "https://x.com/alice", handleLookup, "alice", "@alice"},
      {"post link, nothing on show",
       false,
       "https://x.com/alice/status/1790000000000000009",
       {"/2/status/1790000000000000009"},
       "alice",
       "@alice"},
      {"post of the profile on show",
       true,
       "https://x.com/Alice/status/1790000000000000009",
       {"/2/status/1790000000000000009"},
       "alice",
       "@alice"},
      {"no handle", false, "two words", {}, "", ""},
  };
  for (const Case& c : cases) {
    ScannerRig rig;
    Fx server;
    server.standard();
    rig.transport->responder = server.responder();
    rig.s->freeX = true;
    if (c.loaded) {
      rig.s->scan("alice");
      // Forgets the requests of the preparing scan, so only those caused by the submitted text are
      // compared.
      server.asked.clear();
    }
    rig.s->submitReview(QString::fromUtf8(c.text));
    QStringList asked = server.asked;
    // Both lists are sorted because only the set of requests matters here; their order is checked
    // in FourModes.
    asked.sort();
    QStringList expected = c.asked;
    expected.sort();
    EXPECT_EQ(asked, expected) << c.name;
    EXPECT_EQ(rig.s->handle.get(), c.handle) << c.name;
    EXPECT_EQ(rig.s->input.get(), c.input) << c.name;
    if (c.loaded) {
      EXPECT_EQ(rig.s->posts().size(), 4) << c.name;  // the post joins the three on show
    }
  }
  // With ZodivA grading on, a handle opens its ZodivA view and asks FxTwitter nothing.
  s.robinEnabled = true;
  fx.asked.clear();
  s.submitReview("@alice");
  EXPECT_TRUE(s.robinActive.get());
  // Only paths below /2/ count as FxTwitter's, so a request to another path would not fail this.
  EXPECT_TRUE(std::none_of(fx.asked.begin(), fx.asked.end(), [](const QString& p) { return p.startsWith("/2/"); }));
}

TEST_F(PublicLookup, HandleLookupPartsApplyInAnyFinishOrder) {
  // Starts in ascending order because next_permutation ends the loop on returning to it; a later
  // start would skip orders. The indices stand for the about, profile and timeline requests, and
  // all six orders run.
  std::array<int, 3> order{0, 1, 2};
  do {
    ScannerRig rig;
    Fx server;
    server.standard();
    rig.transport->responder = server.responder();
    // Held requests stay open until the test answers them, which lets it choose the finish order.
    rig.transport->hold = true;
    rig.s->freeX = true;
    rig.s->scan("alice");
    // Taken once before the answers: an answered call leaves the open list, and indexing a fresh
    // list would then hit the wrong request.
    const auto open = rig.transport->open();
    ASSERT_EQ(open.size(), 3u);
    for (int i : order) {
      // Checked before each answer, so the lookup has to stay pending until the third part is in,
      // whichever that is.
      EXPECT_TRUE(rig.s->publicPending.get());
      open[i].held->answer(server.responder()(open[i].request));
    }
    const QString name = QStringLiteral("%1%2%3").arg(order[0]).arg(order[1]).arg(order[2]);
    EXPECT_FALSE(rig.s->publicPending.get()) << name.toStdString();
    ASSERT_TRUE(rig.s->publicProfile.get()) << name.toStdString();
    // The display name, the rename count and the posts come from different replies. Checking them
    // together shows that a part arriving late does not wipe what an earlier one set.
    EXPECT_EQ(rig.s->publicProfile.get()->name, "Alice") << name.toStdString();
    EXPECT_EQ(rig.s->changes()->count, 2) << name.toStdString();
    EXPECT_EQ(rig.s->posts().size(), 3) << name.toStdString();
    EXPECT_EQ(rig.s->publicIssue.get(), std::nullopt) << name.toStdString();
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(PublicLookup, HandleLookupRefusesAnotherAccountAndShowsOnlyTheFeedsFailure) {
  // A profile of another account than the one on show clears it.
  s.handle = "alice";
  // The handle agrees but the ID does not: 99 is on show while the replies say 12. The account is
  // told by its ID, so the lookup is refused and shows no posts.
  s.publicProfile = PublicX::Profile{"99", "alice"};
  s.fetchPublic(std::nullopt, std::nullopt);
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("Tab changed or unavailable. Try again."));
  EXPECT_EQ(s.publicProfile.get(), std::nullopt);
  EXPECT_EQ(s.publicAbout.get(), std::nullopt);
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_FALSE(s.publicPending.get());

  // Failed about and profile requests are ignored; a failed feed is shown.
  fx.routes.remove("/2/profile/alice/about");
  fx.routes.remove("/2/profile/alice?about_account=1");
  s.scan("alice");
  EXPECT_EQ(s.publicIssue.get(), std::nullopt);
  EXPECT_EQ(s.posts().size(), 3);
  fx.routes["/2/profile/alice/statuses?count=20"] = {503, "{}"};
  s.scan("alice");
  r.clock.advance(Seconds(1));
  // A handle lookup names the failed part in front of the reason; the ID lookup in the next test
  // gives the reason alone.
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("Post IDs · Unavailable · HTTP 503"));
}

// The profile request succeeds before the timeline fails, so the handle it brought stays in place
// beside the failure text.
TEST_F(PublicLookup, AUserIDLookupShowsItsTimelinesFailure) {
  fx.routes["/2/profile/id:12/statuses?count=20"] = {500, "{}"};
  s.fetchPublic(QStringLiteral("12"), std::nullopt);
  EXPECT_EQ(s.handle.get(), "alice");
  EXPECT_EQ(s.selected.get(), XReport::names);
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("Unavailable · HTTP 500"));
  EXPECT_FALSE(s.publicPending.get());
}

TEST_F(PublicLookup, ALaterLookupOwnsTheState) {
  r.transport->hold = true;
  s.scan("alice");
  auto first = r.transport->open();
  // The replaced requests are still open afterwards, so the next list holds six: 0 to 2 from the
  // first lookup, 3 to 5 from this one.
  s.fetchPublic(std::nullopt, std::nullopt);  // replaces the first
  auto second = r.transport->open();
  ASSERT_EQ(second.size(), 6u);
  // Late answers of the replaced lookup must neither end the pending state nor leave a failure
  // text, since both now belong to the second lookup.
  for (size_t i = 0; i < 3; ++i) first[i].held->answer(reply(404, R"({"code":404})"));
  EXPECT_TRUE(s.publicPending.get());
  EXPECT_EQ(s.publicIssue.get(), std::nullopt);
  for (size_t i = 3; i < 6; ++i) second[i].held->answer(fx.responder()(second[i].request));
  EXPECT_FALSE(s.publicPending.get());
  EXPECT_EQ(s.posts().size(), 3);
}

TEST_F(PublicLookup, AcceptPublicMergesDropsDeletedAndCaps) {
  // Builds posts with rising IDs, so posts(100, 3) is 100, 101 and 102.
  auto posts = [](qint64 from, int n) {
    QList<XResult::Post> out;
    for (int i = 0; i < n; ++i) out.append({QString::number(from + i), 1.7e9, "gm", false});
    return out;
  };
  s.handle = "alice";
  s.publicProfile = profile();
  s.acceptPublic(posts(100, 3));
  // The incoming batch goes in front and its duplicates leave the older part: 102 and 103 come
  // first, then 100 and 101, four posts in all.
  s.acceptPublic(posts(102, 2));  // one new, one already shown
  EXPECT_EQ(ids(), (QStringList{"102", "103", "100", "101"}));
  EXPECT_EQ(s.publicItems.get(), 4);

  // A post recorded as deleted is kept out both ways: 100 leaves the posts on show, and 150 is
  // dropped on arrival.
  s.observations = {{alice, XObservation{{}, {}, {"100", "150"}}}};
  s.acceptPublic(posts(150, 1));
  EXPECT_EQ(ids(), (QStringList{"102", "103", "101"}));

  // The limit is 100 posts and the end of the list is cut, so 1000 stays in front. The item count
  // follows what is shown, not the 150 that came in.
  s.acceptPublic(posts(1000, 150));
  EXPECT_EQ(s.posts().size(), 100);
  EXPECT_EQ(s.posts().front().id, "1000");
  EXPECT_EQ(s.publicItems.get(), 100);

  s.resetReports();
  // The profile and its record survive the reset, so 150 still counts as deleted. Nothing is left
  // to show, which is reported as no matches.
  s.acceptPublic(posts(150, 1));
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("No matches"));

  // Archive reports on show are not replaced by public posts.
  s.publicIssue = std::nullopt;
  s.reports = {{XReport::addresses, XResult{}}};
  s.acceptPublic(posts(300, 2));
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_FALSE(s.publicReport.get());
}

TEST_F(PublicLookup, WatchRecordsAndSavesAndRemovingTheLastDropsTheEntry) {
  s.scan("alice");
  // Watching stores what is on show under the account's ID: the handle as the first alias and the
  // three post IDs.
  s.watch(true);
  const auto saved = XObservation::decode(*r.store.data(XObservation::storageName));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->value(alice).aliases.front().name, "alice");
  EXPECT_EQ(saved->value(alice).postIDs.size(), 3);
  // With no account left the stored entry is removed altogether, not saved as an empty map.
  s.watch(false);
  EXPECT_FALSE(r.store.object(XObservation::storageName));

  // A profile with its last field true cannot be watched; the call is ignored and watching() stays
  // false.
  s.publicProfile = PublicX::Profile{alice, "alice", {}, {}, {}, true};
  s.watch(true);
  EXPECT_FALSE(s.watching());
}

TEST(PublicRecords, AnUnreadableStoreIsKeptAsideAndTestingWritesNothing) {
  // Text that does not parse leaves the model with no records. After the first save the old bytes
  // stand unchanged under the unreadable name, and the regular name holds the new record.
  ScannerRig r([](MemorySettingsStore& store) { store.set(XObservation::storageName, QByteArray("{bad")); });
  EXPECT_TRUE(r.s->observations->isEmpty());
  r.s->publicProfile = PublicX::Profile{alice, "alice"};
  r.s->watch(true);
  EXPECT_EQ(r.store.data(XObservation::unreadableName), QByteArray("{bad"));
  EXPECT_TRUE(r.store.data(XObservation::storageName)->startsWith("{\"12\""));

  MemorySettingsStore store;
  FakeClock clock;
  // The second part true makes this a testing model: neither adding nor removing a record may
  // reach the store.
  auto s = std::make_shared<ScannerModel>(ScannerParts{store, true, clock, std::make_shared<ScriptedTransport>()});
  s->publicProfile = PublicX::Profile{alice, "alice"};
  s->watch(true);
  s->removeObservation(alice);
  EXPECT_EQ(store.writes, 0);
}

// Starts from a finished scan that is being watched, so posts 001 to 003 are both shown and
// tracked.
struct DeletionCheck : PublicLookup {
  void SetUp() override {
    // The base set-up comes first because the scan needs its responder and switch. Watching comes
    // after the scan, since it records the posts on show.
    PublicLookup::SetUp();
    s.scan("alice");
    s.watch(true);
  }
  // Replaces an existing route of the same post, and works at any time before the request is made.
  void route(qint64 id, int status, QByteArray body) {
    fx.routes[QStringLiteral("/2/status/%1").arg(id)] = {status, body};
  }
};

TEST_F(DeletionCheck, ARateLimitOnTheThirdStopsAfterTwoVerdicts) {
  // One outcome each, in the order the posts are checked: still there, deleted, refused.
  route(1790000000000000001, 200, R"({"code":200,"status":)" + entry(1790000000000000001) + "}");
  route(1790000000000000002, 404, tombstone());
  route(1790000000000000003, 429, "{}");
  s.checkTracked();
  EXPECT_FALSE(s.checkingPosts.get());
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("Unavailable · HTTP 429"));
  // The refused post counts as neither checked nor unavailable; the 2 covers the found post and
  // the deleted one.
  EXPECT_EQ(s.checkedSummary.get(), QStringLiteral("Check · 2  ·  Unavailable · 0"));
  // Only the tombstone moves a post to the deleted list. The refused third one stays tracked.
  EXPECT_EQ(s.tracked()->deleted, QStringList{"1790000000000000002"});
  // The posts found again are recorded anew, first.
  EXPECT_EQ(s.tracked()->postIDs, (QStringList{"1790000000000000001", "1790000000000000003"}));
  EXPECT_EQ(ids(), (QStringList{"1790000000000000001", "1790000000000000003"}));  // the deleted one left
  // The stored record equals the one in memory, so verdicts reached before the refusal are not
  // lost.
  EXPECT_EQ(XObservation::decode(*r.store.data(XObservation::storageName))->value(alice), *s.tracked());
}

// Removing the last shown post also drops the public report flag. The summary still counts all
// three verdicts.
TEST_F(DeletionCheck, EveryPostDeletedResetsThePublicReport) {
  for (qint64 id = 1790000000000000001; id <= 1790000000000000003; ++id) route(id, 404, tombstone());
  s.checkTracked();
  EXPECT_EQ(s.tracked()->deleted.size(), 3);
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_FALSE(s.publicReport.get());
  EXPECT_EQ(s.checkedSummary.get(), QStringLiteral("Check · 3  ·  Unavailable · 0"));
}

TEST_F(DeletionCheck, ASwitchToAnotherAccountStopsWithoutASummaryOrALateNotice) {
  route(1790000000000000001, 404, tombstone());
  r.transport->hold = true;
  s.checkTracked();
  // Answering the first request makes the check send the next. One open call afterwards shows that
  // posts are checked one at a time.
  r.transport->open().back().held->answer(fx.responder()(r.transport->open().back().request));
  ASSERT_TRUE(s.checkingPosts.get());
  auto pending = r.transport->open();
  ASSERT_EQ(pending.size(), 1u);
  // The new scan ends the check while its second request is still held, so the 429 that follows
  // has to be ignored.
  s.scan("bob");
  pending[0].held->answer(reply(429, "{}"));
  EXPECT_EQ(s.publicIssue.get(), std::nullopt);
  EXPECT_EQ(s.checkedSummary.get(), std::nullopt);
  const auto saved = XObservation::decode(*r.store.data(XObservation::storageName));
  // The first verdict was saved under alice's ID before the switch and stays in the store.
  EXPECT_EQ(saved->value(alice).deleted, QStringList{"1790000000000000001"});
  // Bob's own requests were held through the checks above, so no failure of his could mix into
  // them. They are answered now so that none stays open.
  for (const auto& call : r.transport->open()) call.held->answer(reply(404, R"({"code":404})"));
}

// The refusal is news whatever account is on show by then; nothing else of the check lands.
TEST_F(DeletionCheck, ARateLimitIsToldEvenWhenTheAccountLeftTheScreen) {
  route(1790000000000000001, 404, tombstone());
  r.transport->hold = true;
  s.checkTracked();
  r.transport->open().back().held->answer(fx.responder()(r.transport->open().back().request));
  auto pending = r.transport->open();
  ASSERT_EQ(pending.size(), 1u);
  // Reads the store anew at each call, so the comparison below is about what was saved and not
  // about the model's memory.
  const auto saved = [&] { return XObservation::decode(*r.store.data(XObservation::storageName))->value(alice); };
  const XObservation before = saved();
  // The profile is set directly instead of through a scan, so the check is not stopped and its
  // next answer still counts.
  s.publicProfile = PublicX::Profile{"99", "bob"};  // another account, the check still running
  pending[0].held->answer(reply(429, "{}"));
  EXPECT_EQ(s.publicIssue.get(), QStringLiteral("Unavailable · HTTP 429"));
  EXPECT_EQ(saved(), before);  // no verdict noted for the refused post
  EXPECT_EQ(s.publicProfile.get()->id, "99");
  // Only the first post got a verdict, so the count is 1.
  EXPECT_EQ(s.checkedSummary.get(), QStringLiteral("Check · 1  ·  Unavailable · 0"));
  EXPECT_FALSE(s.checkingPosts.get());
  // A refusal ends the whole check: the third post is not asked for.
  EXPECT_TRUE(r.transport->open().empty());
}

}  // namespace
