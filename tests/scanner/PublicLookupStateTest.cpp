// The public lookup's switch, its derived handle changes, and the reset of a scan's reports.
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A scanner showing the account "alice" with one archive report, one call and a public profile.
void fill(ScannerModel& s, bool fromPublicLookup) {
  s.handle = QStringLiteral("alice");
  s.input = QStringLiteral("@alice");
  s.reports.modify([](auto& m) { m.insert(XReport::names, XResult{"alice"}); });
  s.calls = {Promotion{
      *AssetKey::make("base", QStringLiteral("0x1111111111111111111111111111111111111111")), "T", {}, {}, {}, {}}};
  s.filter = 4;
  // This flag is what the switch-off goes by: set, the reports, the call and the filter count as
  // the lookup's and are cleared; unset, they belong to the archive and stay.
  s.publicReport = fromPublicLookup;
  s.publicProfile = PublicX::Profile{.id = QStringLiteral("42")};
  s.publicIssue = QStringLiteral("old failure");
}

// The profile and the failure text go in both rounds. The archive round keeps its report, its call
// and the filter at 4, the public round ends with none of them and the filter at 0, and the handle
// survives either way.
TEST(FreeX, TurningItOffClearsWhatTheLookupShowed) {
  for (bool fromPublic : {true, false}) {
    SCOPED_TRACE(fromPublic ? "public reports" : "archive reports");
    ScannerRig r([](MemorySettingsStore& st) { st.set("fxPublicX", true); });
    ScannerModel& s = *r.s;
    fill(s, fromPublic);
    s.freeX = false;
    EXPECT_EQ(r.store.rawBoolean("fxPublicX"), false);
    EXPECT_FALSE(s.publicProfile.get() || s.publicIssue.get());
    EXPECT_EQ(s.reports->isEmpty(), fromPublic);
    EXPECT_EQ(s.calls->isEmpty(), fromPublic);
    EXPECT_EQ(s.filter.get(), fromPublic ? 0 : 4);
    EXPECT_EQ(s.handle.get(), QStringLiteral("alice"));
  }
}

// A lookup needs a non-empty handle, no example data and no reader feed. The setting is stored in
// all four cases, so refusing the lookup must not refuse the switch.
TEST(FreeX, TurningItOnLooksUpOnlyAShownAccount) {
  struct Case {
    const char* name;
    QString handle;
    bool sample, feed, looksUp;
  };
  const Case cases[] = {
      {"an account", "alice", false, false, true},
      {"no account", "", false, false, false},
      {"example data", "alice", true, false, false},
      {"a reader feed", "alice", false, true, false},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = *r.s;
    s.handle = c.handle;
    s.showingSample = c.sample;
    if (c.feed) s.feedSource = XReader::get;
    s.freeX = true;
    EXPECT_EQ(r.store.rawBoolean("fxPublicX"), true) << c.name;
    // The lookup's stand-in ends at once with its failure text.
    EXPECT_EQ(s.publicIssue.get().has_value(), c.looksUp) << c.name;
    // Only the feed case goes on. What it fills in is marked as public, which the switch-off would
    // clear if no feed were shown.
    if (!c.feed) continue;
    fill(s, true);
    s.freeX = false;  // with a feed shown, only the setting changes
    EXPECT_EQ(r.store.rawBoolean("fxPublicX"), false) << c.name;
    EXPECT_TRUE(s.publicProfile.get() && !s.reports->isEmpty()) << c.name;
  }

  // The same value again repeats the steps: stored again, looked up again.
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.handle = QStringLiteral("alice");
  s.freeX = true;
  // Emptied so that the text found below can only come from the second lookup.
  s.publicIssue = std::nullopt;
  const int writes = r.store.writes;
  s.freeX = true;
  EXPECT_EQ(r.store.writes, writes + 1);
  EXPECT_TRUE(s.publicIssue.get());

  MemorySettingsStore store;
  store.set("fxPublicX", true);
  // The count restarts here, so the seeding write above is not taken for one of the model's.
  store.writes = 0;
  // With the second part true the model ignores the stored true, starts switched off and writes
  // nothing when switched.
  auto test = std::make_shared<ScannerModel>(ScannerParts{store, true, r.clock, r.transport, r.prices, &r.directory});
  EXPECT_FALSE(test->freeX.get());
  test->freeX = true;
  test->freeX = false;
  EXPECT_EQ(store.writes, 0);
}

// Everything that describes one scan is given a non-default value first, so a field the reset
// forgets fails here. The handle and the public profile must outlive it.
TEST(ResetReports, ClearsAScanAndLeavesTheAccount) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  fill(s, true);
  s.publicIDs = {"1"};
  s.publicItems = 1;
  s.hits = {PostAddress{QStringLiteral("0x1"), {}}};
  s.expandedAddress = QStringLiteral("0x1");
  s.showingSample = true;
  s.pending = {XReport::names};
  s.lastBatch = r.clock.now();
  s.historyLoaded = {XReport::names};
  s.resetReports();
  // Round one checks the reset made before the loop, round two the one made at the end of round
  // one.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(s.reports->isEmpty() && s.calls->isEmpty() && s.hits->isEmpty() && s.pending->isEmpty());
    EXPECT_TRUE(s.publicIDs.isEmpty() && s.historyLoaded.isEmpty());
    EXPECT_FALSE(s.publicItems.get() || s.publicReport.get() || s.showingSample.get() || s.lastBatch ||
                 s.expandedAddress.get());
    EXPECT_EQ(s.filter.get(), 0);
    EXPECT_EQ(s.handle.get(), QStringLiteral("alice"));
    EXPECT_TRUE(s.publicProfile.get());
    s.resetReports();  // a second call changes nothing more
  }
}

TEST(Changes, ComeFromTheProfileBeforeTheDetails) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  EXPECT_FALSE(s.changes());
  // The counts 3 and 5 differ, so the result tells which source was read.
  const PublicX::Changes fromProfile{3, QStringLiteral("2024-01-01T00:00:00Z")};
  const PublicX::Changes fromAbout{5, std::nullopt};
  s.publicAbout = PublicX::About{fromAbout};
  EXPECT_EQ(s.changes(), fromAbout);
  // This profile has no account details of its own, so the answer falls back to publicAbout and
  // stays 5. Once the profile brings its own, 3 wins.
  s.publicProfile = PublicX::Profile{.id = QStringLiteral("42")};
  EXPECT_EQ(s.changes(), fromAbout);  // a profile without changes
  s.publicProfile = PublicX::Profile{.id = QStringLiteral("42"), .about_account = PublicX::About{fromProfile}};
  EXPECT_EQ(s.changes(), fromProfile);
}

}  // namespace
