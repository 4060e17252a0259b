/*
 * Drives a ScannerModel with an in-memory store and the rig's doubles in place of the outside
 * world. The tests assign the model's fields directly, some after the rig has scanned alice, and
 * read back what the model derives from them: readiness, post and mention lists, unpriced tags and
 * the counts for the tabs. Where a test runs through a table of changes, each case gets a rig of
 * its own, because one changed field can reset others. Signal counts rely on the change signal
 * arriving during the assignment itself.
 */
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One address serves for two tokens: the tests pair it with base and with robinhood, and the chain
// keeps the two keys apart.
const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");

// Counts the signals sent while change runs. The slot runs directly inside the emit, so the count
// is complete when change returns; a signal sent later would be missed. The lambda holds count by
// reference, so it has to be disconnected before this function returns.
int signalsDuring(ScannerModel& s, const std::function<void()>& change) {
  int count = 0;
  QObject::connect(&s, &ObservableObject::objectWillChange, &s, [&count] { ++count; });
  change();
  QObject::disconnect(&s, &ObservableObject::objectWillChange, &s, nullptr);
  return count;
}

TEST(ScannerModel, StartsEmptyWithItsFourSettings) {
  // The first model sees an empty store and shows the defaults. The two built further down read
  // the same stored values and differ in the second constructor argument alone.
  MemorySettingsStore store;
  const auto fresh = std::make_shared<ScannerModel>(store, false);
  EXPECT_FALSE(fresh->robinEnabled.get() || fresh->topEnabled.get() || fresh->freeX.get() ||
               fresh->visibleEnabled.get());
  EXPECT_EQ(fresh->selected.get(), XReport::tokens);
  EXPECT_EQ(fresh->filter.get(), 0);
  EXPECT_TRUE(fresh->edgePosts.get());
  EXPECT_EQ(fresh->edgeSpent.get(), 0);
  EXPECT_TRUE(fresh->key->isEmpty() && fresh->input->isEmpty() && fresh->handle->isEmpty() && fresh->status->isEmpty());
  EXPECT_FALSE(fresh->local.get() || fresh->lastBatch || fresh->confirmedCost.get() || fresh->rateError.get());
  EXPECT_TRUE(fresh->reports->isEmpty() && fresh->calls->isEmpty() && fresh->hits->isEmpty() &&
              fresh->observations->isEmpty() && fresh->lastAuto.isEmpty());
  EXPECT_EQ(fresh->firstReports,
            (QList<XReport>{XReport::addresses, XReport::names, XReport::tokens, XReport::deleted}));
  EXPECT_EQ(fresh->rates.get(), ArchivePricing::snapshot());

  // The storage keys are spelled out here, so renaming one in the model fails this test, just as
  // it would lose a setting already saved.
  for (const char* key : {"zodivAEdge", "dorEREdEnabled", "fxPublicX", "scanVisibleX"}) store.set(key, true);
  store.set("xObservations.v1", QByteArray(R"({"12345":{"aliases":[],"postIDs":[],"deleted":["1"]}})"));
  // Zeroed after the test's own five writes, so the last check counts just what building the two
  // models wrote.
  store.writes = 0;
  const auto normal = std::make_shared<ScannerModel>(store, false);
  EXPECT_TRUE(normal->robinEnabled.get() && normal->topEnabled.get() && normal->freeX.get() &&
              normal->visibleEnabled.get());
  EXPECT_EQ(normal->observations->size(), 1);
  // With true, three of the stored switches and the stored observations are left out, while the
  // visible-posts switch is still read.
  const auto test = std::make_shared<ScannerModel>(store, true);
  EXPECT_FALSE(test->robinEnabled.get() || test->topEnabled.get() || test->freeX.get());
  EXPECT_TRUE(test->visibleEnabled.get());
  EXPECT_TRUE(test->observations->isEmpty());
  EXPECT_EQ(store.writes, 0);  // creation writes nothing
}

TEST(ScannerModel, EveryAssignmentSignalsOnceAndAnInPlaceChangeToo) {
  ScannerRig r;
  // The value is assigned to itself: the field does not compare old and new, so a listener must
  // expect a signal without a change.
  EXPECT_EQ(signalsDuring(*r.s, [&] { r.s->moreExamples = r.s->moreExamples.get(); }), 1);
  EXPECT_EQ(signalsDuring(*r.s, [&] { r.s->moreExamples.modify([](bool& b) { b = !b; }); }), 1);
  // The insert happens inside the container, and it is modify that turns it into a signal.
  EXPECT_EQ(signalsDuring(*r.s, [&] { r.s->pending.modify([](auto& p) { p.insert(XReport::names); }); }), 1);
  EXPECT_EQ(signalsDuring(*r.s, [&] { r.s->lastAuto.insert("x", r.clock.now()); }), 0);  // plain fields never signal
}

TEST(ScannerModel, KeyChange) {
  struct Case {
    const char* name;
    QString newKey;
    bool sample;
    bool resets;
  };
  // The rig's key is k-123. Keys are compared as typed, so a trailing space makes a different key
  // although validKey trims it.
  const Case cases[] = {
      {"same key", QStringLiteral("k-123"), false, false},
      {"trailing space", QStringLiteral("k-123 "), false, true},
      {"cleared", QString(), false, true},
      {"new key over the example", QStringLiteral("other"), true, true},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = r.scanned();
    // The fields that a key change clears are first given other values, or the checks below would
    // pass without a reset.
    s.automaticReports = true;
    s.lastAuto.insert("alice", r.clock.now());
    s.keyVerified = true;
    s.rateError = QStringLiteral("old");
    s.confirmedCost = 250;
    s.rates.modify([](ArchivePricing& p) { p.rates[XReport::names] = 1; });
    s.reports.modify([](auto& m) { m.insert(XReport::names, XResult{"alice"}); });
    s.showingSample = c.sample;
    const int signalled = signalsDuring(s, [&] { s.key = c.newKey; });
    // Assigning the same key signals once, for the assignment itself, and nothing is reset after
    // it.
    if (!c.resets) {
      EXPECT_EQ(signalled, 1) << c.name;
      EXPECT_TRUE(s.automaticReports.get() && s.keyVerified.get()) << c.name;
      EXPECT_EQ(s.reports->size(), 1) << c.name;
      EXPECT_EQ(s.confirmedCost.get(), 250) << c.name;
      continue;
    }
    EXPECT_EQ(s.key.get(), c.newKey) << c.name;  // stored as typed
    EXPECT_FALSE(s.automaticReports.get() || s.keyVerified.get() || s.fetchingRates.get()) << c.name;
    EXPECT_TRUE(s.lastAuto.isEmpty()) << c.name;
    EXPECT_FALSE(s.rateError.get() || s.confirmedCost.get()) << c.name;
    EXPECT_EQ(s.rates.get(), ArchivePricing::snapshot()) << c.name;
    EXPECT_TRUE(s.reports->isEmpty()) << c.name;
    EXPECT_FALSE(s.showingSample.get()) << c.name;
    // A real profile stays open under the new key, without its reports. The example belongs to no
    // account, so its handle and input go with it.
    EXPECT_EQ(s.handle.get(), c.sample ? QString() : QStringLiteral("alice")) << c.name;
    EXPECT_EQ(s.input.get(), c.sample ? QString() : QStringLiteral("@alice")) << c.name;
  }
}

TEST(ScannerModel, ValidKeyAndReady) {
  struct KeyCase {
    QString key;
    bool valid;
  };
  // Outer white space is trimmed before the check and inner white space is refused. A length of
  // 512 still passes, 513 does not, and the é shows that a letter outside ASCII fails.
  const KeyCase keys[] = {
      {QStringLiteral("  abc \n"), true},
      {QStringLiteral("ab c"), false},
      {QString(512, u'k'), true},
      {QString(513, u'k'), false},
      {QString::fromUtf8("clé"), false},
      {QStringLiteral("   "), false},
      {QString(), false},
  };
  for (const KeyCase& c : keys) {
    ScannerRig r;
    r.s->key = c.key;
    EXPECT_EQ(r.s->validKey(), c.valid) << c.key.left(20);
    // hasArchive asks just whether the field holds text, so three spaces count as having a key
    // while validKey refuses them.
    EXPECT_EQ(r.s->hasArchive(), !c.key.isEmpty()) << c.key.left(20);
  }

  struct ReadyCase {
    const char* name;
    std::function<void(ScannerModel&)> change;
    bool ready;
  };
  // Each change starts from a rig that is ready, so a false result comes from that one change. The
  // input is parsed before it is compared: a profile link and another case both still name alice,
  // bob does not.
  const ReadyCase cases[] = {
      {"scanned", [](ScannerModel&) {}, true},
      {"input names another", [](ScannerModel& s) { s.input = QStringLiteral("bob"); }, false},
      {"input in another case", [](ScannerModel& s) { s.input = QStringLiteral("ALICE"); }, true},
      {"input a link", [](ScannerModel& s) { s.input = QStringLiteral("https://x.com/Alice"); }, true},
      {"a reader loading", [](ScannerModel& s) { s.reading = XReader::get; }, false},
      {"example shown", [](ScannerModel& s) { s.showingSample = true; }, false},
      {"price list loading", [](ScannerModel& s) { s.fetchingRates = true; }, false},
      {"a kind pending", [](ScannerModel& s) { s.pending = {XReport::names}; }, false},
      {"no handle", [](ScannerModel& s) { s.handle = QString(); }, false},
      {"bad key", [](ScannerModel& s) { s.key = QStringLiteral("a b"); }, false},
  };
  for (const ReadyCase& c : cases) {
    ScannerRig r;
    ScannerModel& s = r.scanned();
    c.change(s);
    EXPECT_EQ(s.ready(), c.ready) << c.name;
  }
}

// The second field is fixed at 10 because these tests look at ids, texts and order, not at times.
XResult::Post post(const QString& id, const QString& text, std::optional<bool> repost = false) {
  return {id, 10, text, repost};
}

TEST(ScannerModel, DerivedListsFollowPagesCallsAndFilter) {
  ScannerRig r;
  ScannerModel& s = r.scanned();
  // Page 3 is stored before page 1, yet the lists come out by page number, so posts reads 1, 2, 3
  // whatever order the pages arrived in.
  s.pages[3] = {post("3", "third")};
  s.pages[1] = {post("1", "$pepe to the moon"), post("2", QStringLiteral("RT @x $dog"))};
  s.tokenPages[2] = {XResult::Mention{"two", {}, {}, {}, {}, {}, {}}};
  s.tokenPages[1] = {XResult::Mention{"one", {}, {}, {}, {}, {}, {}}};
  EXPECT_EQ(s.posts().size(), 3);
  EXPECT_EQ(s.posts()[0].id, QStringLiteral("1"));
  EXPECT_EQ(s.mentions()[0].symbol, QStringLiteral("one"));
  EXPECT_EQ(s.filteredPosts(), s.posts());

  // withDeleted holds post 1 and names its id in the fourth field as well; other holds post 3 and
  // names none there. Post 2 belongs to neither call.
  Promotion withDeleted{*AssetKey::make("base", a), "pepe", {{"1", s.posts()[0]}}, {"1"}, {}, {}};
  Promotion other{*AssetKey::make("robinhood", a), "dog", {{"3", s.posts()[2]}}, {}, {}, {}};
  s.calls = {withDeleted, other};
  EXPECT_EQ(s.unpricedTags(), QSet<QString>());  // $PEPE covered by a call; the repost adds nothing
  // Without the pepe call its tag is left unpriced, and it comes back in upper case although the
  // post writes $pepe.
  s.calls = {other};
  EXPECT_EQ(s.unpricedTags(), QSet<QString>{"$PEPE"});
  s.calls = {withDeleted, other};

  // Filter and expanded token act together. Expanding other removes post 3 and leaves 1 and 2;
  // filter 3 then keeps post 1, whose id withDeleted lists in its fourth field; expanding
  // withDeleted takes that one out too.
  s.expandedToken = other.key;
  EXPECT_EQ(s.filteredPosts().size(), 2);  // the expanded call's posts leave the list
  s.filter = 3;
  ASSERT_EQ(s.filteredPosts().size(), 1);
  EXPECT_EQ(s.filteredPosts()[0].id, QStringLiteral("1"));
  s.expandedToken = withDeleted.key;
  EXPECT_TRUE(s.filteredPosts().isEmpty());

  s.reports.modify([](auto& m) {
    // ALICE is the current handle in another case, so it leaves the list because the comparison
    // ignores case.
    XResult names{"alice"};
    names.usernames =
        QList<XResult::Handle>{{QStringLiteral("ALICE"), 1.0}, {std::nullopt, 2.0}, {QStringLiteral("old"), 3.0}};
    m.insert(XReport::names, names);
  });
  // Only the current handle leaves; one the archive kept without its name stays, in its place.
  ASSERT_EQ(s.names().size(), 2);
  EXPECT_EQ(s.names()[0].username, std::nullopt);
  EXPECT_EQ(s.names()[0].lastSeenAt, 2.0);
  EXPECT_EQ(s.names()[1].username, QStringLiteral("old"));
}

TEST(ScannerModel, Count) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> setUp;
    XReport kind;
    // None means the number is unknown, which is different from a known 0; the tabs show the first
    // as a dash.
    std::optional<qint64> count;
  };
  // Makes n calls with distinct keys: i is zero-padded to the 40 digits of an address, so i = 2
  // gives 39 zeros and a 2, with the ticker T2.
  auto calls = [](int n) {
    QList<Promotion> out;
    for (int i = 0; i < n; ++i)
      out.append(Promotion{*AssetKey::make("base", QStringLiteral("0x%1").arg(i, 40, 10, QChar(u'0'))),
                           QStringLiteral("T%1").arg(i),
                           {},
                           {},
                           {},
                           {}});
    return out;
  };
  // The observation is filed under the profile's id, not the handle, so both carry 12345. With
  // deleted = 4 the ids run from 10 to 13.
  auto observed = [](ScannerModel& s, int deleted) {
    s.publicProfile = PublicX::Profile{"12345", {}};
    XObservation o;
    for (int i = 0; i < deleted; ++i) o.deleted.append(QString::number(10 + i));
    s.observations = QHash<QString, XObservation>{{"12345", o}};
  };
  const Case cases[] = {
      {"account always none",
       [](ScannerModel& s) { s.reports.modify([](auto& m) { m.insert(XReport::account, XResult{"alice"}); }); },
       XReport::account, std::nullopt},
      {"calls and unpriced tags",
       [&](ScannerModel& s) {
         // Three calls plus the tags $a and $b, which none of the tickers T0 to T2 covers, make 5.
         s.calls = calls(3);
         s.pages[1] = {post("1", "$a $b")};
       },
       XReport::tokens, 5},
      {"accepted token report, no calls",
       [](ScannerModel& s) { s.reports.modify([](auto& m) { m.insert(XReport::tokens, XResult{"alice"}); }); },
       XReport::tokens, 0},
      {"no token report", [](ScannerModel&) {}, XReport::tokens, std::nullopt},
      {"locally observed deletions", [&](ScannerModel& s) { observed(s, 4); }, XReport::deleted, 4},
      {"none observed", [&](ScannerModel& s) { observed(s, 0); }, XReport::deleted, std::nullopt},
      {"deleted report with posts",
       [](ScannerModel& s) {
         // No public profile is set here, so the number comes from the two posts in the report.
         s.reports.modify([](auto& m) {
           XResult d{"alice"};
           d.posts = QList<XResult::Post>{{"1"}, {"2"}};
           m.insert(XReport::deleted, d);
         });
       },
       XReport::deleted, 2},
      {"public change count 0",
       [](ScannerModel& s) {
         // A public count of 0 is an answer, so the result is 0 and not none, even without a names
         // report.
         s.publicAbout = PublicX::About{PublicX::Changes{0, {}}};
       },
       XReport::names, 0},
      {"addresses are the hits",
       [](ScannerModel& s) {
         // The report itself carries no addresses; the 1 comes from hits.
         s.hits = {PostAddress{QStringLiteral("0x1"), {}}};
         s.reports.modify([](auto& m) { m.insert(XReport::addresses, XResult{"alice"}); });
       },
       XReport::addresses, 1},
      {"ZodivA measured calls",
       [](ScannerModel& s) {
         // With robinActive set, the measured number stands in for the list: calls is empty and
         // the count is still 7.
         s.robinActive = true;
         s.robinRecord = RobinRecord{RobinRecord::Measured{7, 0, {}, {}}, {}, {}, {}};
       },
       XReport::tokens, 7},
      {"saved history",
       [](ScannerModel& s) {
         s.robinActive = true;
         SavedXHistory h;
         h.posts = {{"1"}, {"2"}, {"3"}};
         h.counts.insert("posts", 3);
         s.edgeHistory = h;
       },
       XReport::addresses, 3},
      {"past handles, one without its name",
       [](ScannerModel& s) {
         // Alice is the current handle in another case and is left out, so the nameless one alone
         // is counted.
         s.reports.modify([](auto& m) {
           XResult names{"alice"};
           names.usernames = QList<XResult::Handle>{{QStringLiteral("Alice"), 1.0}, {std::nullopt, 2.0}};
           m.insert(XReport::names, names);
         });
       },
       XReport::names, 1},
      {"saved history without the kind",
       [](ScannerModel& s) {
         // Once a history is loaded it decides alone: the names report is present, yet a history
         // without that count gives none.
         s.robinActive = true;
         s.edgeHistory = SavedXHistory{};
         s.reports.modify([](auto& m) { m.insert(XReport::names, XResult{"alice"}); });
       },
       XReport::names, std::nullopt},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = r.scanned();
    c.setUp(s);
    EXPECT_EQ(s.count(c.kind), c.count) << c.name;
  }
}

}  // namespace
