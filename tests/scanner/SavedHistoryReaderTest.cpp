/*
 * Runs the scanner's reading of a saved history against a small archive kept in memory, and judges
 * it by the order of requests and the state left in the model. Opening a profile asks for a page;
 * for a new profile the missing reports are then requested and the page is read again. ArchiveRig
 * ties the two together: a report answered as stored joins the set from which the next page is
 * built. Replies normally arrive inside the call that asks, so the log can be checked straight
 * after it; tests that set hold answer by hand instead.
 */
#include "FakeArchiveAccess.h"
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The archive behind the fake access: the kinds it holds, its page chain built from them, and a
// reply per report request that stores the kind.
struct ArchiveRig : ScannerRig {
  // The next page lists exactly these kinds in its counts, so adding one here is what makes it
  // available to the reader.
  QSet<QString> stored;
  std::vector<QString> log;  // "page" or the report kind asked, in order
  // The credit limit sent with each report request, in the same order as the reports in log; pages
  // add nothing here.
  std::vector<QByteArray> caps;
  std::function<HttpResponse(XReport)> reportReply = [](XReport kind) {
    return reply(200, {},
                 {{"x-veltrax-history", "1"},
                  {"x-zirarad-credits-used", QByteArray::number(ArchivePricing::snapshot().rates.value(kind))}});
  };
  std::function<void()> onPage;  // runs as a page is asked

  ArchiveRig() {
    transport->responder = [this](const HttpRequest& request) { return answer(request); };
    s->archiveAccess = FakeArchiveAccess::make(clock.now() + std::chrono::hours(1));
  }

  // Only posts carries content, one post with a ticker; other stored kinds appear as a count of 0.
  // With just posts stored the counts read {"posts":1}. QSet has no fixed order, so nothing may
  // depend on the order of the keys.
  QByteArray body() const {
    QStringList counts;
    for (const QString& kind : stored) counts << QStringLiteral("\"%1\":%2").arg(kind).arg(kind == "posts" ? 1 : 0);
    const QString reports = stored.contains("posts")
                                ? QStringLiteral(R"({"posts":{"username":"alice","posts":[{"id":"7","text":"$ABC"}]}})")
                                : QStringLiteral("{}");
    return QStringLiteral(R"({"username":"alice","page":1,"reports":%1,"absent":[],"counts":{%2},"checked":{}})")
        .arg(reports, counts.join(u','))
        .toUtf8();
  }

  // Tells pages from reports by the path. For a report, section 4 counts from the empty piece
  // before the first slash, so "/a/b/c/social-posts" gives "social-posts" and then "posts".
  HttpResponse answer(const HttpRequest& request) {
    const QString path = request.url.path();
    if (path.startsWith(u"/api/external/social/saved/")) {
      log.push_back("page");
      // Runs before body() is called, so a hook sees the model as it was when the page was asked
      // for, and could still change what the page holds.
      if (onPage) onPage();
      return reply(200, body(),
                   {{"x-veltrax-cache", "DATABASE"}, {"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "0"}});
    }
    const QString raw = path.section(u'/', 4, 4).mid(QStringLiteral("social-").size());
    log.push_back(raw);
    caps.push_back(findHeader(request.headers, "X-Veltrax-Max-Credits").value_or("none"));
    const HttpResponse out = reportReply(*xReport(raw));
    // A kind is stored only when the status is 200 or 404 and the history mark is "1". Either one
    // alone leaves the archive as it was, and the next page still lacks the kind.
    if (out.status && (*out.status == 200 || *out.status == 404) && out.header("x-veltrax-history") == "1")
      stored.insert(raw);
    return out;
  }

  void open(const QString& name = "alice") { s->openRobin(name); }
  // Fills the archive without a request. Call it before open, since a page already read does not
  // change; one stored kind is enough for the profile not to count as new.
  void saved(std::initializer_list<const char*> kinds) {
    for (const char* k : kinds) stored.insert(QString::fromLatin1(k));
  }
};

TEST(SavedHistoryReader, ReadsOnlyTheOpenProfileWithAValidAccess) {
  struct Case {
    const char* name;
    std::function<void(ArchiveRig&)> setUp;
    const char* asked;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"the open handle in other letter case", [](ArchiveRig&) {}, "ALICE", true},
      {"another handle", [](ArchiveRig&) {}, "bob", false},
      {"the view closed", [](ArchiveRig& r) { r.s->robinActive = false; }, "alice", false},
      {"no access", [](ArchiveRig& r) { r.s->archiveAccess = nullptr; }, "alice", false},
      {"an expired access", [](ArchiveRig& r) { r.s->archiveAccess = FakeArchiveAccess::make(r.clock.now()); }, "alice",
       false},
  };
  for (const Case& c : cases) {
    ArchiveRig r;
    r.saved({"posts"});
    r.open();
    // Forgets the read made by open, so that the log holds only what the case itself causes.
    r.log.clear();
    r.s->robinActive = true;  // kept open unless the case closes it
    c.setUp(r);
    // Written after setUp, which may change the model itself. A refused read must leave this text
    // alone, not just send nothing.
    r.s->edgeError = QStringLiteral("left alone");
    // The refresh flag is true because open has just filled the cache; without it the accepted
    // case could be answered from there and log nothing.
    r.s->readSavedHistory(QString::fromLatin1(c.asked), true, std::nullopt);
    EXPECT_EQ(!r.log.empty(), c.reads) << c.name;
    if (!c.reads) {
      EXPECT_EQ(r.s->edgeError.get(), QStringLiteral("left alone")) << c.name;
    }
  }
}

// Closing drops the shown history but keeps the cache. After 30 seconds it is reused; the refresh
// then restarts its age, and exactly 45 seconds later it is already too old, so the limit is
// exclusive.
TEST(SavedHistoryReader, ReusesASavedHistoryForFortyFiveSeconds) {
  ArchiveRig r;
  r.saved({"posts"});
  r.open();
  ASSERT_TRUE(r.s->edgeHistory.get());
  EXPECT_EQ(r.s->edgeHistory.get()->posts.size(), 1);
  EXPECT_FALSE(r.s->edgeLoading.get());
  EXPECT_EQ(r.log.size(), 1u);

  r.s->closeRobin();
  EXPECT_FALSE(r.s->edgeHistory.get());
  r.clock.advance(Seconds(30));
  r.open();
  EXPECT_TRUE(r.s->edgeHistory.get());
  EXPECT_EQ(r.log.size(), 1u);  // from the cache
  r.s->readSavedHistory("alice", true, std::nullopt);
  EXPECT_EQ(r.log.size(), 2u);  // a refresh reads
  r.clock.advance(Seconds(45));
  r.s->closeRobin();
  r.open();
  EXPECT_EQ(r.log.size(), 3u);  // too old

  // A history with nothing saved is never reused.
  ArchiveRig fresh;
  fresh.s->key = QStringLiteral("own-key");  // no automatic requests
  fresh.open();
  ASSERT_TRUE(fresh.s->edgeHistory.get() && fresh.s->edgeHistory.get()->isNew());
  fresh.s->closeRobin();
  fresh.open();
  EXPECT_EQ(fresh.log, std::vector<QString>({"page", "page"}));
}

// Posts is fetched alone and followed by a page read, so something can be shown early; the other
// three reports then run in a row before one last read. Each request is capped at the price of its
// own kind, and the four charges add up to 46,990 credits.
TEST(SavedHistoryReader, ANewProfileHasItsReportsFetchedInOrderUnderTheirPrices) {
  ArchiveRig r;
  std::vector<bool> postsShown;
  r.onPage = [&] { postsShown.push_back(r.s->edgeHistory.get().has_value()); };
  r.open();
  EXPECT_EQ(r.log, std::vector<QString>(
                       {"page", "posts", "page", "username-history", "mentioned-tokens", "deleted-posts", "page"}));
  EXPECT_EQ(r.caps, std::vector<QByteArray>({"3615", "10844", "10844", "21687"}));
  // The re-read after "posts" is shown before the next request: the final read finds it there.
  EXPECT_EQ(postsShown, std::vector<bool>({false, false, true}));
  ASSERT_TRUE(r.s->edgeHistory.get());
  EXPECT_TRUE(r.s->edgeHistory.get()->available(XReport::deleted));
  EXPECT_EQ(r.s->edgeSpent.get(), 3615 + 10844 + 10844 + 21687);
  EXPECT_FALSE(r.s->edgeError.get() || r.s->edgeFetching.get() || r.s->edgeLoading.get());
  EXPECT_TRUE(r.s->edgeCache);

  // Once per run: the same new profile again asks for nothing.
  ArchiveRig again;
  // The first posts request fails, which leaves the profile new. Opening it again reads the page
  // but does not repeat the automatic requests.
  again.reportReply = [](XReport) { return reply(500); };
  again.open();
  again.s->closeRobin();
  again.log.clear();
  again.open();
  EXPECT_EQ(again.log, std::vector<QString>({"page"}));
}

TEST(SavedHistoryReader, CreditFiguresOutsideThePriceMakeTheUsageUnknownAndStop) {
  struct Case {
    std::optional<QByteArray> used;
    std::optional<qint64> spent;
  };
  const std::vector<Case> cases = {
      {"3615", 3615},      {"0", 0},           {"3616", std::nullopt},      {"-1", std::nullopt},
      {"x", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    ArchiveRig r;
    // With these kinds stored the profile is not new, so open requests no report and posts is left
    // for the explicit request below.
    r.saved({"username-history", "mentioned-tokens", "deleted-posts"});
    r.open();
    r.reportReply = [&](XReport) {
      HttpHeaders h{{"x-veltrax-history", "1"}};
      // A header with an empty value and no header at all are separate cases, and both mean
      // unknown usage. Known figures run from 0 up to and including the price of 3,615.
      if (c.used) h.emplace_back("x-zirarad-credits-used", *c.used);
      return reply(200, {}, h);
    };
    r.log.clear();
    r.s->readSavedHistory("alice", false, XReport::addresses);
    const QString label = QString::fromLatin1(c.used.value_or("none"));
    EXPECT_EQ(r.s->edgeSpent.get(), c.spent) << label;
    EXPECT_EQ(r.s->edgeError.get(), c.spent ? std::nullopt : std::optional<QString>("Credit usage unknown")) << label;
    // The page is read again even when the charge is unknown, because the report itself was
    // stored.
    EXPECT_EQ(r.log, std::vector<QString>({"page", "posts", "page"})) << label;
    EXPECT_TRUE(r.s->edgeHistory.get() && r.s->edgeHistory.get()->available(XReport::addresses)) << label;
  }

  // Unknown usage stops the automatic queue after the report it came with.
  ArchiveRig r;
  r.reportReply = [](XReport) { return reply(200, {}, {{"x-veltrax-history", "1"}}); };
  r.open();
  EXPECT_EQ(r.log, std::vector<QString>({"page", "posts", "page"}));
  EXPECT_EQ(r.s->edgeError.get(), QStringLiteral("Credit usage unknown"));
}

TEST(SavedHistoryReader, AFailedReportShowsItsTextBesideTheHistoryReadBefore) {
  struct Case {
    int status;
    HttpHeaders headers;
    const char* text;
  };
  // The last two rows show that neither sign is enough alone: status 200 with the mark "0" fails,
  // and so does status 500 with the mark "1".
  const std::vector<Case> cases = {
      {412, {}, "Price exceeds the limit · HTTP 412"},
      {429, {}, "Request limit reached · HTTP 429"},
      {404, {}, "Unavailable · HTTP 404"},
      {200, {{"x-veltrax-history", "0"}}, "Unavailable · HTTP 200"},
      {500, {{"x-veltrax-history", "1"}}, "Unavailable · HTTP 500"},
  };
  for (const Case& c : cases) {
    ArchiveRig r;
    r.reportReply = [&](XReport) {
      HttpHeaders h = c.headers;
      // A valid charge of 0 keeps the usage known, so the error seen is that of the failed report
      // and not the one about credits.
      h.emplace_back("x-zirarad-credits-used", "0");
      return reply(c.status, {}, h);
    };
    r.open();
    EXPECT_EQ(r.log, std::vector<QString>({"page", "posts"})) << c.text;
    EXPECT_EQ(r.s->edgeError.get(), QString::fromUtf8(c.text));
    ASSERT_TRUE(r.s->edgeHistory.get()) << c.text;
    EXPECT_TRUE(r.s->edgeHistory.get()->isNew()) << c.text;
    EXPECT_TRUE(r.s->edgeCache) << c.text;
    EXPECT_EQ(r.s->edgeSpent.get(), 0) << c.text;
  }

  // A bare 404 is a failure; with the stored mark it is a stored report.
  ArchiveRig r;
  r.reportReply = [](XReport) { return reply(404, {}, {{"x-veltrax-history", "1"}, {"x-zirarad-credits-used", "0"}}); };
  r.open();
  EXPECT_FALSE(r.s->edgeError.get());
  EXPECT_EQ(r.log.size(), 7u);
}

TEST(SavedHistoryReader, RequestsOnlyAMissingSummaryKindWhileNothingRuns) {
  ArchiveRig r;
  r.saved({"posts"});
  r.open();
  r.log.clear();
  // XReport::addresses stands for the archive's "posts" kind, which is stored here. Neither call
  // may read even a page.
  for (XReport kind : {XReport::addresses, XReport::account})
    r.s->readSavedHistory("alice", false, kind);  // stored, not a summary kind
  r.s->key = QStringLiteral("own-key");
  r.s->readSavedHistory("alice", false, XReport::names);  // the user's own key: no shared requests
  EXPECT_TRUE(r.log.empty());
  r.s->key = QString();
  r.s->readSavedHistory("alice", false, XReport::names);
  EXPECT_EQ(r.log, std::vector<QString>({"page", "username-history", "page"}));
}

TEST(SavedHistoryReader, ClosingDuringARequestWritesNothingAndEmptiesTheCache) {
  ArchiveRig r;
  r.saved({"posts"});
  r.open();
  ASSERT_TRUE(r.s->edgeCache);
  // From here requests stay open until the test answers them, which lets it close the view between
  // two steps.
  r.transport->hold = true;
  r.s->readSavedHistory("alice", false, XReport::tokens);
  ASSERT_EQ(r.transport->open().size(), 1u);
  // The answered page leaves the list of open requests, so open()[0] now means the report request
  // that follows it. Sending that request also drops the cache, since the stored history is about
  // to change.
  r.transport->open()[0].held->answer(r.answer(r.transport->open()[0].request));  // the page
  ASSERT_EQ(r.s->edgeFetching.get(), XReport::tokens);
  EXPECT_FALSE(r.s->edgeCache);

  r.s->closeRobin();
  EXPECT_TRUE(r.transport->open()[0].token.cancelled());
  // The reply comes after the cancel and is a good one with a charge, so a late answer that was
  // still handled would show up in edgeSpent.
  r.transport->open()[0].held->answer(r.answer(r.transport->open()[0].request));
  EXPECT_FALSE(r.s->edgeFetching.get() || r.s->edgeHistory.get() || r.s->edgeLoading.get() || r.s->edgeError.get());
  EXPECT_EQ(r.s->edgeSpent.get(), 0);
  EXPECT_FALSE(r.s->edgeCache);
  const std::size_t before = r.transport->calls.size();
  r.transport->hold = false;
  r.open();
  EXPECT_EQ(r.transport->calls.size(), before + 1);  // read again
}

TEST(SavedHistoryReader, TheAccessReaction) {
  ArchiveRig r;
  r.saved({"posts"});
  r.open();
  ASSERT_TRUE(r.s->edgeHistory.get() && r.s->edgeCache);
  // An access already run out clears the shown history and the cache at once, and no request is
  // sent.
  r.s->archiveAccess = FakeArchiveAccess::make(r.clock.now() - std::chrono::seconds(1));
  EXPECT_FALSE(r.s->edgeHistory.get() || r.s->edgeCache);
  EXPECT_EQ(r.log.size(), 1u);

  r.s->archiveAccess = FakeArchiveAccess::make(r.clock.now() + std::chrono::hours(1));
  EXPECT_EQ(r.log.size(), 2u);
  EXPECT_TRUE(r.s->edgeHistory.get());
  r.s->archiveAccess = r.s->archiveAccess.get();  // shown already: nothing new
  EXPECT_EQ(r.log.size(), 2u);
  r.s->archiveAccess = nullptr;
  EXPECT_FALSE(r.s->edgeHistory.get());

  // An access that expires during a read leaves the read without effect.
  ArchiveRig late;
  // The access lasts one hour and the clock moves two before the page is answered. The reply is
  // dropped, but edgeLoading must still be cleared or the view would seem to load for good.
  late.saved({"posts"});
  late.transport->hold = true;
  late.open();
  late.clock.advance(std::chrono::hours(2));
  late.transport->open()[0].held->answer(late.answer(late.transport->open()[0].request));
  EXPECT_FALSE(late.s->edgeHistory.get() || late.s->edgeLoading.get() || late.s->edgeCache);
}

}  // namespace
