// The scanner's side of the visible-page read: the setting, the read the right edge starts, the
// rules that decide whether its posts are used, and the report they become; and the review of a
// verified post.
#include "ScannerDoubles.h"
#include "model/WebHosts.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Item = VisibleProfile::Item;

// Every item gets the same time, so the tests tell posts apart by id and text alone.
Item item(const char* id, const char* text = "gm") {
  return {QString::fromLatin1(id), QString::fromLatin1(text), 1.7e9};
}

// Each test gets a fresh rig whose scanner has the setting on and alice on show, the state in
// which `visibleRead` starts a read. The rig records reads instead of carrying them out, so a test
// decides when each one ends by calling `answer`, and can change the scanner in between.
struct VisiblePosts : testing::Test {
  ScannerRig r;
  ScannerModel& s = *r.s;
  void SetUp() override {
    s.visibleEnabled = true;
    s.handle = QStringLiteral("alice");
  }
  QStringList ids() const {
    QStringList out;
    for (const auto& p : s.posts()) out.append(p.id);
    return out;
  }
  // The index counts the reads since the start of the test. An answered read stays in the list, so
  // the third one is answered with 2 even when the first two are done.
  void answer(size_t i, QList<Item> items) { r.visibleReads.at(i).done(std::move(items)); }
};

TEST_F(VisiblePosts, PublishesTheReadAsThePostsReport) {
  s.visibleRead(42, "alice");
  ASSERT_EQ(r.visibleReads.size(), 1u);
  EXPECT_EQ(r.visibleReads[0].pid, 42);
  EXPECT_TRUE(s.visiblePending.get());
  // Only the first text holds an address. That is why two posts are counted below but just one hit
  // is expected.
  answer(0,
         {item("1790000000000000001", "CA 0x3333333333333333333333333333333333333333"), item("1790000000000000002")});
  EXPECT_FALSE(s.visiblePending.get());
  EXPECT_EQ(s.visiblePostCount.get(), 2);
  EXPECT_EQ(ids(), (QStringList{"1790000000000000001", "1790000000000000002"}));
  // Both reports are the read's: the addresses found in it, and no token mentions.
  EXPECT_TRUE(s.reports->contains(XReport::addresses));
  EXPECT_TRUE(s.reports->contains(XReport::tokens));
  EXPECT_TRUE(s.mentions().isEmpty());
  EXPECT_EQ(s.hits->size(), 1);
  // The setting was turned on in SetUp. It must have reached the store under this name for a later
  // run to find it.
  EXPECT_EQ(r.store.boolean(QStringLiteral("scanVisibleX")), true);
}

// Each of the three calls has one condition against it: the setting off, automatic reports on, or
// trust missing. The first two are put back before the next is tried, so one refusal can't hide
// another.
TEST_F(VisiblePosts, ReadsOnlyWhenOnAndAllowed) {
  s.visibleEnabled = false;
  s.visibleRead(42, "alice");
  s.visibleEnabled = true;
  s.automaticReports = true;
  s.visibleRead(42, "alice");
  s.automaticReports = false;
  r.trusted = false;
  s.visibleRead(42, "alice");
  EXPECT_TRUE(r.visibleReads.empty());
  EXPECT_FALSE(s.visiblePending.get());
}

TEST_F(VisiblePosts, ALaterReadOrAnotherHandleDropsTheEarlierList) {
  s.visibleRead(42, "alice");
  s.visibleRead(42, "alice");
  // The first read ends after the second has begun, so its list is dropped. The pending mark must
  // stay, because it now belongs to the second read.
  answer(0, {item("1790000000000000001")});
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_TRUE(s.visiblePending.get());
  answer(1, {item("1790000000000000002")});
  EXPECT_EQ(ids(), QStringList{"1790000000000000002"});

  s.visibleRead(42, "alice");
  // The handle changes while the read is under way. The answer was asked for alice and must not
  // turn up under bob, so the list from the second read is still the one on show.
  s.handle = QStringLiteral("bob");
  answer(2, {item("1790000000000000003")});
  EXPECT_EQ(ids(), QStringList{"1790000000000000002"});
}

TEST_F(VisiblePosts, TurningTheSettingOffDropsTheReadAndAResultInUse) {
  s.visibleRead(42, "alice");
  answer(0, {item("1790000000000000001")});
  // This read stays open while the result of the first is in use, so that turning the setting off
  // has both to undo.
  s.visibleRead(42, "alice");
  s.visibleEnabled = false;
  EXPECT_FALSE(s.visiblePending.get());
  // The count is unset here, not 0. Zero means that a read ended and found no posts, as in the
  // next test.
  EXPECT_FALSE(s.visiblePostCount.get());
  EXPECT_TRUE(s.reports->isEmpty());
  // An answer that arrives after the setting went off must not bring the posts back.
  answer(1, {item("1790000000000000002")});
  EXPECT_TRUE(s.posts().isEmpty());
  EXPECT_FALSE(r.store.boolean(QStringLiteral("scanVisibleX")));
}

TEST_F(VisiblePosts, LeavesArchiveReportsAndBusyRunsAlone) {
  s.visibleRead(42, "alice");
  // An empty list is a valid answer: it sets the count to 0 but publishes no report.
  answer(0, {});
  EXPECT_EQ(s.visiblePostCount.get(), 0);
  EXPECT_TRUE(s.reports->isEmpty());

  // A names report is in place before the read starts. The read still runs, as `answer(1)` needs
  // it to exist, but its posts are given up once it ends.
  s.reports = {{XReport::names, XResult{}}};
  s.visibleRead(42, "alice");
  answer(1, {item("1790000000000000001")});
  EXPECT_FALSE(s.visiblePending.get());
  EXPECT_TRUE(s.posts().isEmpty());

  // With the reports cleared, the busy run set below is the only reason left to drop the answer.
  s.reports = {};
  s.visibleRead(42, "alice");
  // The run becomes busy after the read has started, so this holds only if the state is looked at
  // when the answer arrives.
  s.pending = {XReport::addresses};
  answer(2, {item("1790000000000000001")});
  EXPECT_FALSE(s.visiblePending.get());
  EXPECT_TRUE(s.posts().isEmpty());
}

TEST_F(VisiblePosts, FollowsThePublicPostsItAlreadyShows) {
  s.freeX = true;
  s.publicProfile = PublicX::Profile{QStringLiteral("12"), QStringLiteral("alice")};
  s.acceptPublic(
      {{"1790000000000000001", 1.7e9, "public one", false}, {"1790000000000000002", 1.7e9, "public two", false}});
  ASSERT_TRUE(s.publicReport.get());
  s.visibleRead(42, "alice");
  // The read overlaps the public list in post ...002. That post is kept once, with its public
  // text, and only ...003 is added after the two already there.
  answer(0, {item("1790000000000000002", "seen two"), item("1790000000000000003", "seen three")});
  EXPECT_EQ(ids(), (QStringList{"1790000000000000001", "1790000000000000002", "1790000000000000003"}));
  EXPECT_EQ(s.posts()[1].text, QStringLiteral("public two"));
}

TEST_F(VisiblePosts, PublishedPostsReplaceBothReportsFromPageOne) {
  const QString old = QStringLiteral("0x1111111111111111111111111111111111111111");
  const QString shown = QStringLiteral("0x3333333333333333333333333333333333333333");
  XResult earlier{"alice"};
  earlier.posts = QList<XResult::Post>{{"1", 1.6e9, "CA: " + old, false}};
  // The same result goes in as page 1 and page 2, so the test can see that publishing clears later
  // pages too and doesn't just overwrite the first.
  s.accept(earlier, XReport::addresses, 1);
  s.accept(earlier, XReport::addresses, 2);
  XResult tokens{"alice"};
  tokens.mentions = QList<XResult::Mention>{{"OLD", "robinhood", old, std::nullopt, "1", std::nullopt, std::nullopt}};
  s.accept(tokens, XReport::tokens, 1);
  s.verifiedMentions = *tokens.mentions;
  // This groups the verified mention into a call. The check after it makes sure there is a call to
  // lose, or the empty list expected at the end would prove nothing.
  s.refreshPrices();
  ASSERT_EQ(s.calls->size(), 1);
  s.expandedAddress = old;
  // Publishing replaces the addresses and tokens reports, so their issues go. The one for names
  // belongs to a report it doesn't touch and must survive.
  s.issues = {{XReport::addresses, "old"}, {XReport::tokens, "old"}, {XReport::names, "kept"}};
  s.publicProfile = PublicX::Profile{"12", "alice"};
  s.observations = {{"12", XObservation{}}};
  // Only the first of the two published posts is listed here, and it is the one whose address is
  // priced below.
  s.publicIDs = {"1790000000000000001"};
  // The clock moves on so that the `checked` times can only match if publishing set them anew.
  r.clock.advance(Seconds(5));
  // Requests made by the earlier refresh are cleared, so the single one expected below comes from
  // publishing.
  r.prices->latestCalls.clear();

  // The quarter second must survive into the report. The second text starts with "RT @", which
  // keeps that post out of the account's record though it is still published.
  s.publishPosts({{"1790000000000000001", "CA: " + shown, 1.7e9 + 0.25}, {"1790000000000000002", "RT @bob gm", 1.7e9}});
  const QList<XResult::Post> published{{"1790000000000000001", 1.7e9 + 0.25, "CA: " + shown, false},
                                       {"1790000000000000002", 1.7e9, "RT @bob gm", false}};
  for (XReport kind : {XReport::addresses, XReport::tokens}) {
    XResult expected{"alice"};
    expected.posts = published;
    // The mentions are an empty list, not unset, and the comparison tells the two apart.
    expected.mentions = QList<XResult::Mention>();
    EXPECT_EQ(s.reports->value(kind), expected);
    EXPECT_EQ(s.checked->value(kind), r.clock.now());
  }
  EXPECT_EQ(s.issues.get(), (QHash<XReport, QString>{{XReport::names, "kept"}}));
  EXPECT_EQ(s.posts(), published);  // page 2 went with page 1
  EXPECT_TRUE(s.mentions().isEmpty());
  EXPECT_TRUE(s.verifiedMentions.isEmpty());
  EXPECT_EQ(s.hits.get(), (QList<PostAddress>{{shown, {published[0]}}}));
  EXPECT_FALSE(s.expandedAddress.get());
  // The calls are grouped again, the old one gone, and the public lookup's own post is priced.
  EXPECT_TRUE(s.calls->isEmpty());
  ASSERT_EQ(r.prices->latestCalls.size(), 1u);
  EXPECT_EQ(r.prices->latestCalls[0], QList<AssetKey>{*AssetKey::make("robinhood", shown)});
  // The account's record notes the originals.
  EXPECT_EQ(s.observations->value("12").postIDs, QStringList{"1790000000000000001"});
}

TEST_F(VisiblePosts, AReportOfAnotherHandleIsNotPublished) {
  XResult earlier{"alice"};
  earlier.posts = QList<XResult::Post>{{"1", 1.6e9, "gm", false}};
  s.accept(earlier, XReport::addresses, 1);
  // This is a copy, so it can't follow a change that publishing might make to the reports.
  const auto before = s.reports.get();
  // With no profile on show the report would name no one, and what is on show stays.
  s.handle = QString();
  s.publishPosts({item("1790000000000000001")});
  EXPECT_EQ(s.reports.get(), before);
  EXPECT_EQ(ids(), QStringList{"1"});
}

// A post's author is given by user id and name. The defaults describe one account, so a test
// passes other values only to change the account or the spelling of its name.
struct Review : testing::Test {
  ScannerRig r;
  ScannerModel& s = *r.s;
  VerifiedPost post(const char* id, const char* user = "12", const char* name = "Alice") {
    return VerifiedPost{PublicX::Profile{QString::fromLatin1(user), QString::fromLatin1(name)},
                        XResult::Post{QString::fromLatin1(id), 1.7e9, QStringLiteral("gm"), false}};
  }
};

TEST_F(Review, ShowsTheVerifiedPostInItsAuthorsPublicReport) {
  s.review(post("1790000000000000001"));
  EXPECT_TRUE(s.handle->isEmpty());  // the public lookup is off

  s.freeX = true;
  s.review(post("1790000000000000001"));
  EXPECT_EQ(s.handle.get(), QStringLiteral("Alice"));
  EXPECT_EQ(s.input.get(), QStringLiteral("@Alice"));
  EXPECT_EQ(s.selected.get(), XReport::tokens);
  EXPECT_EQ(s.publicPostID.get(), QStringLiteral("1790000000000000001"));
  ASSERT_EQ(s.posts().size(), 1);

  // A second post of the account on show joins it, the profile kept.
  s.review(post("1790000000000000002", "12", "alice"));
  // The id is the same and the name differs only in case, so the post joins the list and the
  // handle keeps the spelling already on show.
  EXPECT_EQ(s.posts().size(), 2);
  EXPECT_EQ(s.handle.get(), QStringLiteral("Alice"));

  // Another account's: the scanner resets to it first.
  s.review(post("1790000000000000003", "13", "Bob"));
  EXPECT_EQ(s.handle.get(), QStringLiteral("Bob"));
  // One post, not three: those of the former account went with the reset.
  EXPECT_EQ(s.posts().size(), 1);
}

TEST(Promotion, OtherChainsSitesAreSettings) {
  // The hosts are shared by the whole process, so they are kept here and put back on the last
  // line. The checks between are EXPECT, which carries on after a failure, so that line is still
  // reached.
  const WebHosts saved = WebHosts::current();
  EXPECT_TRUE(Promotion::hasConflictingNetwork(QStringLiteral("see https://dexscreener.com/x")));
  EXPECT_TRUE(Promotion::hasConflictingNetwork(QStringLiteral("etherscan.io/token/0x1")));
  MemorySettingsStore store;
  store.set(QStringLiteral("dexScreenerWebHost"), QStringLiteral("dex.test"));
  store.set(QStringLiteral("etherscanHost"), QStringLiteral("scan.test"));
  WebHosts::load(store);
  // The configured host takes the place of the default, which then no longer counts as a conflict.
  EXPECT_FALSE(Promotion::hasConflictingNetwork(QStringLiteral("see https://dexscreener.com/x")));
  EXPECT_TRUE(Promotion::hasConflictingNetwork(QStringLiteral("see https://DEX.test/x")));
  EXPECT_TRUE(Promotion::hasConflictingNetwork(QStringLiteral("scan.test/token")));
  // The dot of a configured host must match only a dot. Used unescaped in a pattern, "dex.test"
  // would match "dexXtest" as well.
  EXPECT_FALSE(Promotion::hasConflictingNetwork(QStringLiteral("dexXtest/token")));
  EXPECT_TRUE(Promotion::hasConflictingNetwork(QStringLiteral("bscscan.com/a")));
  WebHosts::set(saved);
}

}  // namespace
