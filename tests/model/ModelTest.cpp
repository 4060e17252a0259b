/*
 * Checks what the model reads from its settings at start-up, what it writes back, and how its
 * observers keep the hover flags consistent afterwards. Settings are read while the model is
 * built, so a test fills the store first, calls make and then compares both the fields and the
 * stored entries. Later assignments to the published fields run the observers, which correct
 * related flags and store the result. A memory store serves nearly all of this; one test uses a
 * real settings file to count its saves. The rest covers the notice's timing, the way back between
 * pages and the page names.
 */
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/JsonSettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Fixture {
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions app;
  // Declared last and so destroyed first, while the store, clock and app it was built from still
  // exist.
  std::unique_ptr<Model> model;

  Model& make(bool test = false) {
    // Reset before the model is built, so writes made during start-up count as well. Entries that
    // a test put in the store beforehand do not.
    store.writes = 0;
    model = std::make_unique<Model>(
        test, ModelParts{store, clock, app, testScanner(store, test), idleMarket(), idleLookup()});
    return *model;
  }
  // Tells three states apart: true, false and no boolean entry. Comparing with false therefore
  // demands a stored false, and a missing entry fails.
  std::optional<bool> stored(const char* key) const { return store.rawBoolean(QString::fromLatin1(key)); }
};

TEST(Model, EmptyStoreNormalModeLoadsDefaultsAndWritesTheFlagsBack) {
  Fixture f;
  Model& m = f.make();
  EXPECT_EQ(m.page.get(), Page::jump);
  EXPECT_TRUE(m.dragDEX.get());
  EXPECT_TRUE(m.edges.get());
  for (auto* flag : {&m.xContracts, &m.hoverDEX, &m.hoverVideo, &m.hoverFilms, &m.hoverImages, &m.dexLeft, &m.followX,
                     &m.useAX, &m.useTabs, &m.tracking})
    EXPECT_FALSE(flag->get());
  EXPECT_EQ(m.widgets.get(), WidgetLayout());
  EXPECT_TRUE(m.widgets->hidden.isEmpty());
  EXPECT_TRUE(m.pins->isEmpty());
  EXPECT_TRUE(m.groups->isEmpty());
  EXPECT_EQ(m.eventStatus.get(), QStringLiteral("Show events"));
  EXPECT_EQ(m.remaining.get(), 1500);
  EXPECT_EQ(m.section.get(), QStringLiteral("All"));
  // The loaded flags pass through their observers; dragDEX and edges are only initial values.
  for (const char* key : {"xContracts", "hoverDEX", "hoverVideo", "hoverFilms", "hoverImages"})
    EXPECT_EQ(f.stored(key), false) << key;
  // The default order, written back although the store had none.
  EXPECT_EQ(f.store.stringList("widgetOrder"), (QStringList{"meters", "activity", "calendar", "music"}));
  EXPECT_EQ(f.store.stringList("hiddenWidgets"), QStringList{});
  // Tests the optional itself and not its value: there must be no entry, and a stored false would
  // fail here.
  EXPECT_FALSE(f.stored("dragDEX"));
  EXPECT_FALSE(f.store.object("pins"));
}

struct HoverLoadCase {
  // Becomes part of the test's name, so it has to be unique in the list and made of letters,
  // digits and underscores only.
  const char* name;
  // Put in the store before the model is built. A key left out has no entry at all, which is not
  // the same as a stored false.
  std::map<QString, bool> stored;
  std::map<QString, bool> loaded;  // field values after start-up, also what is stored afterwards
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of HoverLoadCase.
// Without it a failure would print the case as raw bytes.
void PrintTo(const HoverLoadCase& c, std::ostream* os) {
  *os << c.name;
}

class HoverLoading : public testing::TestWithParam<HoverLoadCase> {};

TEST_P(HoverLoading, LoadsAndStoresTheReconciledFlags) {
  Fixture f;
  for (const auto& [key, value] : GetParam().stored) f.store.set(key, value);
  Model& m = f.make();
  const std::map<QString, Published<bool>*> fields{{"xContracts", &m.xContracts},
                                                   {"hoverDEX", &m.hoverDEX},
                                                   {"hoverVideo", &m.hoverVideo},
                                                   {"hoverFilms", &m.hoverFilms},
                                                   {"hoverImages", &m.hoverImages}};
  // Checks only the keys the case lists, each in the field and in the store, because a corrected
  // flag must also replace the stored one.
  for (const auto& [key, value] : GetParam().loaded) {
    EXPECT_EQ(fields.at(key)->get(), value) << key;
    EXPECT_EQ(f.store.rawBoolean(key), value) << key;
  }
}

// At start-up contract detection wins over hoverDEX, and hoverImages needs at least one reader
// left on. The last case chains both rules: xContracts turns hoverDEX off, no other reader is on,
// so hoverImages goes off too. The rules have to run in that order, or the images would be kept
// for a reader that is then dropped.
INSTANTIATE_TEST_SUITE_P(
    Model, HoverLoading,
    testing::Values(HoverLoadCase{"ContractsWinOverHover",
                                  {{"xContracts", true}, {"hoverDEX", true}},
                                  {{"xContracts", true}, {"hoverDEX", false}}},
                    HoverLoadCase{"ImagesKeptWithAnotherReader",
                                  {{"hoverVideo", true}, {"hoverDEX", false}, {"hoverImages", true}},
                                  {{"hoverVideo", true}, {"hoverImages", true}}},
                    HoverLoadCase{"ImagesKeptWithHoverDEX",
                                  {{"hoverDEX", true}, {"hoverImages", true}},
                                  {{"hoverDEX", true}, {"hoverImages", true}}},
                    HoverLoadCase{"ImagesDroppedWithoutReaders", {{"hoverImages", true}}, {{"hoverImages", false}}},
                    HoverLoadCase{"ImagesDroppedWhenContractsTurnHoverOff",
                                  {{"xContracts", true}, {"hoverDEX", true}, {"hoverImages", true}},
                                  {{"hoverDEX", false}, {"hoverImages", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a stored boolean false turns these two flags off. Any other entry counts as on by being
// there, even the text "no" or the number 0.
TEST(Model, RawFlagsCountAsOnUnlessTheyHoldABoolean) {
  struct Case {
    SettingValue value;
    bool on;
  };
  for (const Case& c :
       {Case{QStringLiteral("no"), true}, Case{qint64(0), true}, Case{false, false}, Case{true, true}}) {
    Fixture f;
    f.store.set("dragDEX", c.value);
    f.store.set("edges", c.value);
    Model& m = f.make();
    EXPECT_EQ(m.dragDEX.get(), c.on);
    EXPECT_EQ(m.edges.get(), c.on);
  }
}

TEST(Model, UndecodableGroupsLeaveTheSetsEmptyAndTheEntryAlone) {
  // An object instead of an array, an id that is no UUID, and text that is not JSON.
  for (const QByteArray& data : {QByteArray("{\"id\":1}"), QByteArray("[{\"id\":\"x\",\"title\":\"a\",\"paths\":[]}]"),
                                 QByteArray("not json")}) {
    Fixture f;
    f.store.set("groups", data);
    Model& m = f.make();
    EXPECT_TRUE(m.groups->isEmpty());
    // The bytes must survive as they were: writing the empty list back would destroy sets that
    // merely could not be read.
    EXPECT_EQ(f.store.data("groups"), data);
  }
}

TEST(Model, StoredPinsSetsAndWidgetsLoad) {
  Fixture f;
  GroupSet set{QUuid::createUuid(), "Work", {"/usr/share/applications/a.desktop"}};
  f.store.set("groups", GroupSet::encode({set}));
  f.store.set("pins", QStringList{"/a", "/b"});
  // The unknown name is dropped and the missing widgets follow in default order: music, meters,
  // then activity and calendar. The repaired list is also stored. Calendar keeps its place
  // although it is hidden, since order and visibility are separate.
  f.store.set("widgetOrder", QStringList{"music", "bogus", "meters"});
  f.store.set("hiddenWidgets", QStringList{"calendar"});
  Model& m = f.make();
  EXPECT_EQ(m.groups.get(), QList<GroupSet>{set});
  EXPECT_EQ(m.pins.get(), (QStringList{"/a", "/b"}));
  EXPECT_EQ(m.widgets->order, (QList<OverviewWidget>{OverviewWidget::music, OverviewWidget::meters,
                                                     OverviewWidget::activity, OverviewWidget::calendar}));
  EXPECT_EQ(f.store.stringList("widgetOrder"), (QStringList{"music", "meters", "activity", "calendar"}));
  EXPECT_EQ(f.store.stringList("hiddenWidgets"), QStringList{"calendar"});
}

TEST(Model, AFirstStartSavesTheSettingsFileOnceAndTheNextNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FakeClock clock;
  FakeAppActions app;
  // One program start: a new store reads the file again, and the model, declared after it, is
  // destroyed before it.
  auto start = [&] {
    JsonSettingsStore store(dir.filePath("settings.json"));
    Model m(false, ModelParts{store, clock, app, testScanner(store, false), idleMarket(), idleLookup()});
    // Lets work queued on the event loop run before the saves are counted.
    QCoreApplication::processEvents();
    return store.saves();
  };
  // Seven entries are the five hover and contract flags, widgetOrder and hiddenWidgets.
  EXPECT_EQ(start(), 1);  // the seven loaded entries, together
  EXPECT_EQ(start(), 0);  // every loaded value is already stored
}

TEST(Model, TestModeReadsOnlyThreeKeysAndWritesNothing) {
  Fixture f;
  for (const char* key : {"dragDEX", "dexLeft", "followX", "xContracts", "hoverDEX", "hoverVideo", "hoverFilms",
                          "hoverImages", "windows", "tabs", "tracking"})
    f.store.set(key, true);
  // Each stored value is the opposite of the default, so a field shows whether its key was read.
  // dragDEX is on by default and turns off here, so it was read; edges stays on despite its stored
  // false, so it was not.
  f.store.set("dragDEX", false);
  f.store.set("edges", false);
  f.store.set("pins", QStringList{"/a"});
  Model& m = f.make(true);
  EXPECT_FALSE(m.dragDEX.get());
  EXPECT_TRUE(m.dexLeft.get());
  EXPECT_TRUE(m.followX.get());
  EXPECT_TRUE(m.edges.get());
  for (auto* flag :
       {&m.xContracts, &m.hoverDEX, &m.hoverVideo, &m.hoverFilms, &m.hoverImages, &m.useAX, &m.useTabs, &m.tracking})
    EXPECT_FALSE(flag->get());
  EXPECT_TRUE(m.pins->isEmpty());
  m.hoverDEX = true;
  m.dexLeft = false;
  m.info("x");
  // Covers start-up as well as the two assignments and the notice above.
  EXPECT_EQ(f.store.writes, 0);
}

TEST(Model, ObserversKeepTheHoverRulesAndWriteOnEveryAssignment) {
  Fixture f;
  Model& m = f.make();
  m.xContracts = true;
  // The reverse of start-up, where contracts win: at run time the flag assigned last wins.
  m.hoverDEX = true;  // excludes contract detection
  EXPECT_FALSE(m.xContracts.get());
  EXPECT_EQ(f.stored("xContracts"), false);
  EXPECT_EQ(f.stored("hoverDEX"), true);

  m.hoverImages = true;  // accepted while a reader is on
  m.hoverDEX = false;    // the last reader off
  EXPECT_FALSE(m.hoverImages.get());
  EXPECT_EQ(f.stored("hoverImages"), false);

  m.hoverImages = true;  // accepted with every reader off, until the next reader assignment
  EXPECT_TRUE(m.hoverImages.get());
  // hoverFilms was off already. The observer runs for an unchanged value too, and that is what
  // drops the images here.
  m.hoverFilms = false;
  EXPECT_FALSE(m.hoverImages.get());

  f.store.writes = 0;
  // Neither assignment changes a value, yet each must write once, which makes two.
  m.dexLeft = m.dexLeft.get();
  m.edges = true;
  EXPECT_EQ(f.store.writes, 2);
  EXPECT_EQ(f.stored("edges"), true);
  m.useAX = true;
  m.tracking = true;
  // The entry's name differs from the field's: useAX is stored as "windows".
  EXPECT_EQ(f.stored("windows"), true);
  EXPECT_EQ(f.stored("tracking"), true);
}

TEST(Model, PublishedFieldsAnnounceBeforeTheyStore) {
  Fixture f;
  Model& m = f.make();
  std::vector<std::pair<Page, Page>> seen;  // (stream value, field value at that moment)
  int willChange = 0;
  QObject::connect(&m, &ObservableObject::objectWillChange, [&] { ++willChange; });
  // Subscribing delivers the current value at once, so two assignments give three entries. The
  // field is read inside the callback to show that it still holds the old page.
  auto sub = m.page.sink([&](const Page& p) { seen.emplace_back(p, m.page.get()); });
  m.page = Page::dex;
  m.page = Page::dex;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(Page::jump, Page::jump));  // current value first
  EXPECT_EQ(seen[1], std::make_pair(Page::dex, Page::jump));   // delivered before it is stored
  EXPECT_EQ(seen[2], std::make_pair(Page::dex, Page::dex));
  // Both assignments announce a change, even the second, which repeats the same page. Subscribing
  // announces none.
  EXPECT_EQ(willChange, 2);
  sub.cancel();
  m.page = Page::pulse;
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Model, NoticeClearsThreeAndAHalfSecondsAfterTheLatest) {
  Fixture f;
  Model& m = f.make();
  m.info("first");
  f.clock.advance(Seconds(1));
  m.info("second");
  // The first notice would have cleared at 3.5 seconds, but its end must not remove the second
  // one, shown at 1 second and due to clear at 4.5.
  f.clock.advance(Seconds(3.4));  // 4.4 s after the first
  EXPECT_EQ(m.notice.get(), QStringLiteral("second"));
  f.clock.advance(Seconds(0.1));
  EXPECT_EQ(m.notice.get(), QString());
  m.info("");
  // An empty text counts as a message too, so three calls give 3.
  EXPECT_EQ(m.messageID, 3);
}

TEST(Model, ReturnPage) {
  struct Case {
    Page page;
    bool fromScanner, right;
    Page expected;
  };
  Fixture f;
  Model& m = f.make();
  // Being opened from the scanner matters only on the dex page. Otherwise the side decides: right
  // leads to pulse, left to jump, as the third case shows with fromScanner set on another page.
  for (const Case& c : {Case{Page::dex, true, true, Page::scanner}, Case{Page::dex, false, true, Page::pulse},
                        Case{Page::scanner, true, false, Page::jump}, Case{Page::dex, false, false, Page::jump}}) {
    m.page = c.page;
    m.fromScanner = c.fromScanner;
    m.right = c.right;
    EXPECT_EQ(m.returnPage(), c.expected);
  }
}

TEST(Model, PageRawValues) {
  // The text is matched exactly, by case, and is not the enumerator's name: jump is written
  // "Switch".
  EXPECT_EQ(page("Switch"), Page::jump);
  EXPECT_EQ(page("switch"), std::nullopt);
  EXPECT_EQ(page("X Scanner"), Page::scanner);
  // The round trip fails for a page whose text cannot be read back or is shared with another page.
  for (Page p : allPages) EXPECT_EQ(page(rawValue(p)), p);
}

}  // namespace
