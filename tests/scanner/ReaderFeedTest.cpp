// The paid readers' feed flow of the scanner on a scripted transport and a fake clock: when a
// read may start, the 120 s reuse and its timer, forgetting a reader, and the checks of a feed.
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Ids run upwards from from, and the cursor is named after the first: tweets(110, 3) holds posts
// 110 to 112 and points on to c110. The author text is the inside of an object, without its
// braces, which lets a caller close that object and add further fields to the post. Without more
// there is no cursor at all.
QByteArray tweets(int from, int count, const char* author = R"("userName":"alice","id":"12")", bool more = true) {
  QByteArrayList list;
  for (int i = 0; i < count; ++i)
    list << QStringLiteral(R"({"type":"tweet","id":"%1","text":"post %1","createdAt":"Wed May 01 12:00:00 +0000 2024",)"
                           R"("author":{%2}})")
                .arg(from + i)
                .arg(QString::fromUtf8(author))
                .toUtf8();
  return R"({"status":"success","tweets":[)" + list.join(',') + "]," +
         (more ? QByteArray(R"("has_more":true,"next_cursor":"c)") + QByteArray::number(from) + "\"}"
               : "\"has_more\":false}");
}

// s refers into the rig, so r has to be declared before it. The default responder answers the
// about address with a record of account 12 and any other address with a new page of three posts.
struct ReaderFeed : testing::Test {
  ScannerRig r;
  ScannerModel& s = *r.s;
  int next = 100;
  void SetUp() override {
    r.transport->responder = [this](const HttpRequest& q) {
      if (q.url.path().endsWith("user_about"))
        return reply(200,
                     R"({"status":"success","data":{"id":"12","userName":"alice","usernameChanges":{"count":3}}})");
      // Raised before use, so the first page starts at 110 and the second at 120. Pages never
      // share ids, and their posts add up when a feed is continued.
      next += 10;
      return reply(200, tweets(next, 3));
    };
    show("alice");
    // The blanks and the line break are deliberate: the key must be trimmed before it goes into
    // the header, yet the text as typed matters when the key is changed later.
    s.getSecret = QStringLiteral("  key-1\n");
    s.twitterSecret = QStringLiteral("key-2");
  }
  // Sets both the account on show and the search text, because reading is allowed only while the
  // two name the same account.
  void show(const QString& name) {
    s.handle = name;
    s.input = u'@' + name;
  }
  size_t sent() const { return r.transport->calls.size(); }
};

TEST_F(ReaderFeed, CanReadNeedsEveryCondition) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> change;
  };
  // Each change breaks one condition on a model that could otherwise read.
  const Case cases[] = {
      {"reading", [](ScannerModel& s) { s.reading = XReader::get; }},
      {"busy", [](ScannerModel& s) { s.pending = {XReport::names}; }},
      {"automatic reports", [](ScannerModel& s) { s.automaticReports = true; }},
      {"example", [](ScannerModel& s) { s.showingSample = true; }},
      {"no handle", [](ScannerModel& s) { s.handle = QString(); }},
      {"checking posts", [](ScannerModel& s) { s.checkingPosts = true; }},
      {"protected", [](ScannerModel& s) { s.publicProfile = PublicX::Profile{"12", "alice", {}, {}, {}, true}; }},
      {"search names another account", [](ScannerModel& s) { s.input = QStringLiteral("@bob"); }},
      {"search names no account", [](ScannerModel& s) { s.input = QStringLiteral("https://example.com/x"); }},
  };
  EXPECT_TRUE(s.canRead());
  // A link to the account counts as naming it, and letter case makes no difference.
  s.input = QStringLiteral("https://x.com/ALICE");
  EXPECT_TRUE(s.canRead());
  for (const Case& c : cases) {
    ScannerRig rig;
    rig.s->handle = QStringLiteral("alice");
    rig.s->input = QStringLiteral("@alice");
    rig.s->getSecret = QStringLiteral("key-1");
    c.change(*rig.s);
    EXPECT_FALSE(rig.s->canRead()) << c.name;
    // read() must check the conditions itself and not rely on its caller: no request goes out, and
    // no issue is shown for it either.
    rig.s->read(XReader::get);
    EXPECT_TRUE(rig.transport->calls.empty()) << c.name;
    EXPECT_EQ(rig.s->readerIssue.get(), std::nullopt) << c.name;
  }
}

TEST_F(ReaderFeed, AFeedIsReusedFor120SecondsFromItsFirstPage) {
  s.read(XReader::get);
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(findHeader(r.transport->calls[0].request.credentials, "Authorization"), "Bearer key-1");
  EXPECT_EQ(s.feedSource.get(), XReader::get);
  EXPECT_EQ(s.posts().size(), 3);
  EXPECT_EQ(s.reading.get(), std::nullopt);
  EXPECT_EQ(s.cacheID(XReader::get), QStringLiteral("GetXAPI/alice"));

  r.clock.advance(Seconds(60));
  s.read(XReader::get, true);  // page 2
  EXPECT_EQ(sent(), 2u);
  // The second page continues from the cursor of the first, c110, and its three posts are added to
  // the ones on show.
  EXPECT_EQ(r.transport->calls[1].request.url.query(), QStringLiteral("userName=alice&cursor=c110"));
  EXPECT_EQ(s.posts().size(), 6);

  show("Alice");  // the same account in another letter case
  // Clears what is on show but leaves the cache, so the six posts seen below must come from there.
  s.resetReports();
  // 60 s + 59 s makes 119 s since the first page. The second page is only 59 s old, but it does
  // not extend the life of the feed.
  r.clock.advance(Seconds(59));
  s.read(XReader::get);
  EXPECT_EQ(sent(), 2u) << "119 s after the first page";
  EXPECT_EQ(s.posts().size(), 6);
  EXPECT_EQ(s.feedSource.get(), XReader::get);

  r.clock.advance(Seconds(1));  // the timer goes at 120 s and arms nothing more
  EXPECT_TRUE(s.feedCache.isEmpty());
  s.resetReports();
  s.read(XReader::get);
  EXPECT_EQ(sent(), 3u);

  // 120 s old is stale even before the timer has run.
  s.feedCache[s.cacheID(XReader::twitter)] = XReader::Feed(r.clock.now() - std::chrono::seconds(120));
  EXPECT_EQ(s.reuse(XReader::twitter), std::nullopt);
  s.feedCache[s.cacheID(XReader::twitter)] = XReader::Feed(r.clock.now() - std::chrono::seconds(119));
  EXPECT_TRUE(s.reuse(XReader::twitter));
}

TEST_F(ReaderFeed, TheCacheHoldsTwelveAndDropsTheEarliest) {
  // The ages run from 100 s for h0 down to 89 s for h11, which fills the cache while every feed is
  // still fresh.
  for (int i = 0; i < 12; ++i) {
    XReader::Feed f(r.clock.now() - std::chrono::seconds(100 - i));
    s.feedCache.insert(QStringLiteral("TwitterAPI.io/h%1").arg(i), f);
  }
  // Adds a thirteenth feed, so h0, the one with the earliest start, has to make room.
  s.read(XReader::get);
  EXPECT_EQ(s.feedCache.size(), 12);
  EXPECT_FALSE(s.feedCache.contains("TwitterAPI.io/h0"));
  EXPECT_TRUE(s.feedCache.contains("GetXAPI/alice"));
  // h1 reaches 99 + 21 = 120 s and goes; h2 is at 98 + 21 = 119 s and stays.
  r.clock.advance(Seconds(21));  // the timer is armed for the oldest left, h1 at 99 s old
  EXPECT_FALSE(s.feedCache.contains("TwitterAPI.io/h1"));
  EXPECT_TRUE(s.feedCache.contains("TwitterAPI.io/h2"));
}

TEST_F(ReaderFeed, ForgettingAReaderTouchesOnlyItsOwn) {
  s.read(XReader::get);
  s.read(XReader::get, false, true);  // the about record
  ASSERT_TRUE(s.paidAbout.get());
  EXPECT_EQ(s.selected.get(), XReport::names);
  // A feed of the other reader for an account not on show. It must go with that reader's key all
  // the same, since forgetting covers each handle cached for the reader.
  s.feedCache.insert("TwitterAPI.io/bob", XReader::Feed(r.clock.now()));
  const size_t before = sent();

  s.twitterSecret = QStringLiteral("key-2");  // the same value: nothing
  EXPECT_EQ(s.feedCache.size(), 2);
  // A leftover message, there to show that a changed key clears it.
  s.readerIssue = QStringLiteral("x");
  s.twitterSecret = QStringLiteral("key-3");
  // The GetXAPI feed, its about record and the feed on show all survive, because a different
  // reader's key was changed.
  EXPECT_EQ(s.feedCache.keys(), QStringList{"GetXAPI/alice"});
  EXPECT_TRUE(s.paidAbout.get());
  EXPECT_EQ(s.feedSource.get(), XReader::get);
  EXPECT_EQ(s.readerIssue.get(), std::nullopt);

  // The comparison is made on the text as typed, so dropping the blanks counts as a new key. This
  // time the feed on show belongs to the reader, so the posts and the about record go too.
  s.getSecret = QStringLiteral("key-1");  // trimmed the same, typed differently: forgets
  EXPECT_TRUE(s.feedCache.isEmpty());
  EXPECT_EQ(s.paidAbout.get(), std::nullopt);
  EXPECT_EQ(s.feedSource.get(), std::nullopt);
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_EQ(sent(), before);
}

TEST_F(ReaderFeed, AFeedMustBeTheAccountsOwn) {
  // Builds a fresh feed with one post and the given owner, so the owner alone decides whether it
  // is taken.
  auto owned = [&](const char* id, const char* name) {
    XReader::Feed f(r.clock.now());
    f.owner = PublicX::Profile{id, name};
    f.entries = {{"1790000000000000001", 1.7e9, "gm", false}};
    return f;
  };
  struct Case {
    const char* name;
    std::optional<XReader::Feed> feed;
    std::optional<PublicX::Profile> shown;
    bool about;
    bool ok;
  };
  XReader::Feed ownerless(r.clock.now());
  // The owner's handle must match the account on show, letter case aside. If a profile or an about
  // record already gives an id, the owner's id must equal it: 13 is refused against 12 although
  // the handle fits.
  const Case cases[] = {
      {"own", owned("12", "ALICE"), std::nullopt, false, true},
      {"no owner", ownerless, std::nullopt, false, false},
      {"another handle", owned("12", "bob"), std::nullopt, false, false},
      {"another ID than the profile", owned("13", "alice"), PublicX::Profile{"12", "alice"}, false, false},
      {"another ID than the about record", owned("13", "alice"), std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    ScannerRig rig;
    ScannerModel& m = *rig.s;
    m.handle = QStringLiteral("alice");
    m.input = QStringLiteral("@alice");
    m.getSecret = QStringLiteral("key-1");
    m.publicProfile = c.shown;
    if (c.about) m.paidAbout = XReader::About{"success", {"12", "alice", {}}};
    // Inserted last, since cacheID() depends on the handle and setting the key empties that
    // reader's cache. With the feed already there, read() checks it without a request.
    m.feedCache.insert(m.cacheID(XReader::get), *c.feed);
    m.read(XReader::get);
    EXPECT_TRUE(rig.transport->calls.empty()) << c.name;
    EXPECT_EQ(m.feedSource.get().has_value(), c.ok) << c.name;
    // A cached feed that fails the check leads to an error and not to a new request.
    EXPECT_EQ(m.readerIssue.get(), c.ok ? std::nullopt : std::optional<QString>("GetXAPI · Unavailable")) << c.name;
    if (c.ok) {
      // With no profile known, the feed's owner becomes the profile, in the owner's own spelling.
      EXPECT_EQ(m.publicProfile.get()->screen_name, "ALICE") << c.name;
    }
  }
}

TEST_F(ReaderFeed, EmptyPagesAndStaleReplies) {
  // No posts and no further page: nothing shown, nothing cached.
  r.transport->responder = [](const HttpRequest&) { return reply(200, tweets(1, 0, "", false)); };
  s.read(XReader::twitter);
  EXPECT_EQ(s.readerIssue.get(), QStringLiteral("TwitterAPI.io · No matches"));
  EXPECT_EQ(s.feedSource.get(), std::nullopt);
  EXPECT_TRUE(s.feedCache.isEmpty());

  // Only reposts but a further page: an empty feed on show that can go on.
  r.transport->responder = [](const HttpRequest&) {
    // The text closes the author object and opens a retweeted_tweet object, which the helper's own
    // braces then complete. That turns both posts into reposts.
    return reply(200, tweets(1, 2, R"("userName":"alice","id":"12"},"retweeted_tweet":{"id":"5")"));
  };
  s.read(XReader::twitter);
  EXPECT_EQ(s.feedSource.get(), XReader::twitter);
  EXPECT_EQ(s.publicItems.get(), 0);
  EXPECT_TRUE(s.publicReport.get());
  EXPECT_EQ(s.readerIssue.get(), QStringLiteral("TwitterAPI.io · No matches"));

  // A reply for a handle no longer on show is dropped without a word.
  s.resetReports();
  // Without this, a cached feed could answer and no request would be left hanging.
  s.feedCache.clear();
  r.transport->hold = true;
  s.read(XReader::get);
  ASSERT_TRUE(s.reading.get());
  show("bob");
  // A 401 would produce a message for the account on show, as the next case proves; here bob has
  // replaced alice, so none may appear.
  r.transport->open()[0].held->answer(reply(401, "{}"));
  EXPECT_EQ(s.readerIssue.get(), std::nullopt);
  // The reading state must end even when the reply is dropped, or canRead() would stay false from
  // then on.
  EXPECT_EQ(s.reading.get(), std::nullopt);

  // An HTTP failure of the account on show names the reader and the status.
  r.transport->hold = false;
  r.transport->responder = [](const HttpRequest&) { return reply(401, "{}"); };
  s.read(XReader::get);
  EXPECT_EQ(s.readerIssue.get(), QStringLiteral("GetXAPI · Unavailable · HTTP 401"));

  // A key with an inner space starts nothing and says nothing.
  s.readerIssue = std::nullopt;
  const size_t before = sent();
  // Trimming removes blanks at the ends only, so the inner space remains and the key is unusable.
  s.getSecret = QStringLiteral("key 1");
  s.read(XReader::get);
  EXPECT_EQ(sent(), before);
  EXPECT_EQ(s.readerIssue.get(), std::nullopt);
}

}  // namespace
