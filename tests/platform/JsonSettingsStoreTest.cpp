/*
 * Exercises a settings store that keeps typed values in a JSON file, where a value is an object
 * whose single tag gives its kind, such as {"int": "123"}. Changes reach the file on flush, when
 * the event loop next runs, on aboutToQuit or in the destructor, so several tests end a scope to
 * force a save and then read the file directly or through a second store. Others make a save fail
 * through a blocked folder, a full disk, a size limit or a held lock, and check what remains on
 * disk and in memory. A fake clock drives retries and the age of temporary files.
 */
#include "platform/JsonSettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TinyDisk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The owner, group and other bits of a mode, without Qt's bits for the running user.
constexpr QFileDevice::Permissions kModeBits(0x7077);

// Gives a test its own temporary folder and a settings path two levels below it. Those two folders
// do not exist at the start, so a test can see whether the store creates them.
class JsonSettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // A file that cannot be opened gives empty bytes, just as an empty file does; tests that care
  // about the difference check QFileInfo::exists as well.
  QByteArray fileBytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Creates the missing folders first, since opening a file for writing does not. The bytes are on
  // disk only when f is closed by its destructor at the end, so callers may read the file as soon
  // as this returns.
  void writeFile(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Text that does not parse, or whose top level is an array, comes back as an empty object.
  QJsonObject fileJson() const { return QJsonDocument::fromJson(fileBytes()).object(); }

  QTemporaryDir dir;
  // Initialized from dir, so it must stay declared after it.
  const QString path = dir.path() + "/config/veltrax/settings.json";
};

TEST_F(JsonSettingsStoreTest, EveryKindComesBackExactlyFromAFreshStore) {
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  // Values that a careless round trip would change. For example, 2^53 + 1 is 9007199254740993,
  // which a double would round to 9007199254740992, and the text "123" must not come back as an
  // integer.
  const QList<std::pair<QString, SettingValue>> values = {
      {"on", true},
      {"off", false},
      {"zero", qint64(0)},
      {"max", kMax},
      {"min", kMin},
      {"beyondDouble", qint64((1LL << 53) + 1)},
      {"tenth", 0.1},
      {"third", 1.0 / 3},
      {"wholeFloat", 3.0},  // stays a float, not an integer
      {"tiny", 5e-324},
      {"huge", std::numeric_limits<double>::max()},
      {"infinite", -std::numeric_limits<double>::infinity()},
      {"text", QString::fromUtf8("Ünïcødé 😀 \"quoted\"\n")},
      {"emptyText", QString()},
      {"textTrue", QString("true")},  // stays a text
      {"digits", QString("123")},     // stays a text
      {"list", QStringList{"a", QString::fromUtf8("🇩🇪"), ""}},
      {"emptyList", QStringList{}},
      {"data", QByteArray("\x00\xff\x7f{}\"", 6)},
      {"emptyData", QByteArray()},
  };
  {
    JsonSettingsStore store(path);
    for (const auto& [key, value] : values) store.set(key, value);
    // Negative zero and NaN are kept out of the table because == cannot check them: -0.0 == 0.0 is
    // true, and NaN is not equal even to itself. They are tested below by sign bit and isnan.
    store.set("negativeZero", -0.0);
    store.set("nan", std::numeric_limits<double>::quiet_NaN());
    // Saves while the store still exists, so that its result can be asked for; the destructor's
    // save would leave nothing to ask.
    store.flush();
    EXPECT_TRUE(store.lastWriteSucceeded());
  }
  JsonSettingsStore reread(path);
  for (const auto& [key, value] : values) {
    const auto back = reread.object(key);
    ASSERT_TRUE(back) << key;
    EXPECT_EQ(back->index(), value.index()) << key;  // the kind
    EXPECT_TRUE(*back == value) << key;
  }
  const auto negativeZero = reread.object("negativeZero");
  ASSERT_TRUE(negativeZero && std::holds_alternative<double>(*negativeZero));
  EXPECT_TRUE(std::signbit(std::get<double>(*negativeZero)));
  const auto nan = reread.object("nan");
  ASSERT_TRUE(nan && std::holds_alternative<double>(*nan));
  EXPECT_TRUE(std::isnan(std::get<double>(*nan)));
  // The two extra keys are negativeZero and nan.
  EXPECT_EQ(reread.keys().size(), values.size() + 2);

  // 64-bit integers are stored as texts, never as JSON numbers that a reader would round.
  EXPECT_EQ(fileJson().value("max").toObject().value("int").toString(), "9223372036854775807");
}

TEST_F(JsonSettingsStoreTest, MissingIsDistinctFromFalseAndEmpty) {
  {
    // The end of this scope destroys the store, which saves its pending changes for the store
    // opened below.
    JsonSettingsStore store(path);
    store.set("off", false);
    store.set("noList", QStringList{});
    store.set("noText", QString());
    store.set("gone", true);
    store.remove("gone");
  }
  JsonSettingsStore store(path);
  EXPECT_EQ(store.object("missing"), std::nullopt);
  EXPECT_EQ(store.object("gone"), std::nullopt);
  EXPECT_EQ(store.rawBoolean("missing"), std::nullopt);
  // An empty optional does not equal false, so this passes only if the stored false was found.
  EXPECT_EQ(store.rawBoolean("off"), false);
  EXPECT_EQ(store.stringList("missing"), std::nullopt);
  EXPECT_EQ(store.stringList("noList"), QStringList{});
  EXPECT_EQ(store.string("noText"), QString());
  QStringList keys = store.keys();
  // Sorted so that the check does not depend on the order in which keys() lists them.
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"noList", "noText", "off"}));
}

TEST_F(JsonSettingsStoreTest, NothingIsWrittenUntilAChangeAndTheFileIsPrivate) {
  {
    // Reading a missing file must leave no trace: after this scope neither the file nor its folder
    // exists.
    JsonSettingsStore store(path);
    EXPECT_EQ(store.object("anything"), std::nullopt);
    EXPECT_TRUE(store.keys().isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));

  JsonSettingsStore store(path);
  store.set("n", qint64(123));
  store.flush();
  ASSERT_TRUE(QFileInfo::exists(path));
  // The file is 0600 and its folder 0700. The mask drops the bits Qt adds for the running user,
  // which would otherwise make the comparison fail.
  EXPECT_EQ(QFile::permissions(path) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & kModeBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(fileJson(), QJsonObject({{"n", QJsonObject{{"int", "123"}}}}));
}

TEST_F(JsonSettingsStoreTest, AFileThatDoesNotParseIsKeptAside) {
  const QByteArray corrupt = "{\"on\": {\"bool\": tru";
  writeFile(corrupt);
  {
    JsonSettingsStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(fileBytes(), corrupt);  // reading alone moves nothing
    // Both changes fall into the one save made by the destructor. The broken text goes to
    // ".corrupt" and a new file with two keys takes its place.
    store.set("on", true);
    store.set("again", true);  // only the first write moves the file
  }
  QFile aside(path + ".corrupt");
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), corrupt);
  EXPECT_EQ(JsonSettingsStore(path).keys().size(), 2);

  // A second corruption does not overwrite the first one kept aside.
  writeFile("[1, 2]");  // JSON, but not an object of entries
  // The temporary store is destroyed at the end of this statement, and that is what saves the
  // change. As ".corrupt" is already taken, the broken file goes to ".corrupt.1".
  JsonSettingsStore(path).set("x", true);
  QFile second(path + ".corrupt.1");
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(second.readAll(), "[1, 2]");
  aside.close();
  // Asks the disk for the size by name, so it would notice if the first copy had been replaced
  // after aside was opened.
  EXPECT_EQ(QFile(path + ".corrupt").size(), corrupt.size());
}

TEST_F(JsonSettingsStoreTest, EntriesItCannotReadSurviveRewrites) {
  // Each entry fails in its own way: an unknown tag, an integer text with a stray letter, an
  // integer given as a JSON number, two tags at once, a list with a non-text item, data that is
  // not base64, and a value that is not an object.
  const QJsonObject foreign{
      {"future", QJsonObject{{"color", "#fff"}}},
      {"badInt", QJsonObject{{"int", "12x"}}},
      {"doubleInt", QJsonObject{{"int", 5}}},
      {"twoTags", QJsonObject{{"bool", true}, {"int", "1"}}},
      {"badList", QJsonObject{{"list", QJsonArray{"a", 1}}}},
      {"badData", QJsonObject{{"data", "*not base64*"}}},
      {"bare", 5},
  };
  QJsonObject file = foreign;
  file.insert("ok", QJsonObject{{"bool", true}});
  writeFile(QJsonDocument(file).toJson());

  JsonSettingsStore store(path);
  // Entries that cannot be read are not listed, though the store has to carry them through its
  // next save.
  EXPECT_EQ(store.keys(), QStringList{"ok"});
  EXPECT_EQ(store.object("future"), std::nullopt);
  // Any real change will do here: it forces the rewrite in which the foreign entries could get
  // lost.
  store.set("added", qint64(1));
  store.flush();
  for (auto it = foreign.begin(); it != foreign.end(); ++it)
    EXPECT_EQ(fileJson().value(it.key()), it.value()) << it.key();
  EXPECT_FALSE(QFileInfo::exists(path + ".corrupt"));

  // An explicit change to such a key takes it over.
  store.set("future", true);
  // "bare" is not among keys(), yet removing it must still delete it from the file, unlike
  // removing a key that the file does not hold.
  store.remove("bare");
  store.flush();
  EXPECT_EQ(fileJson().value("future"), QJsonObject({{"bool", true}}));
  EXPECT_FALSE(fileJson().contains("bare"));
  EXPECT_EQ(JsonSettingsStore(path).rawBoolean("future"), true);
}

TEST_F(JsonSettingsStoreTest, AFailedWriteIsReportedAndKeepsTheValueInMemory) {
  // A parent "folder" that is a file cannot hold the settings.
  const QString blocker = dir.path() + "/blocker";
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  JsonSettingsStore store(blocker + "/settings.json");
  store.set("on", true);
  store.flush();
  EXPECT_FALSE(store.lastWriteSucceeded());
  EXPECT_EQ(store.rawBoolean("on"), true);
}

// An old file of about `oldSize` bytes, then a save that finds room for `room` bytes only.
struct CutShortSave {
  const char* name;
  int oldSize;
  qint64 room;
};
// With no room the save fails at once. With 4096 bytes free and more than 11 KB to write, it can
// fail partway, when a store writing straight into the old file would already have damaged it.
constexpr CutShortSave kCutShortSaves[] = {
    {"a small save on a full disk", 200, 0},
    {"an 11 KB file with 4 KB free", 11 * 1024, 4096},
};

// Saves settings of about `size` bytes at `at`; the file's bytes.
QByteArray saveOldSettings(const QString& at, int size) {
  JsonSettingsStore store(at);
  store.set("on", true);
  store.set("blob", QString(size - 40, u'o'));
  store.flush();
  QFile f(at);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The store's save fails, the old file is there byte for byte, no temporary file is left and
// the change stays in memory. `cutShort` makes the disk refuse the rest while the save runs.
void expectTheOldFileSurvives(const QString& at, const QByteArray& before,
                              const std::function<void(JsonSettingsStore&)>& cutShort) {
  JsonSettingsStore store(at);
  store.set("added", QString(64, u'a'));
  cutShort(store);
  EXPECT_FALSE(store.lastWriteSucceeded());
  QFile f(at);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray after = f.readAll();
  // Sizes are compared first and the contents only as a boolean, so a failure prints two numbers
  // instead of kilobytes of text.
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before);
  const QDir folder = QFileInfo(at).absoluteDir();
  // The listing must consist of the settings file's name alone. Hidden entries are included, so a
  // leftover temporary file starting with a dot would show too.
  EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' '),
            QFileInfo(at).fileName());
  EXPECT_EQ(store.string("added"), QString(64, u'a'));
}

TEST(JsonSettingsStoreFullDisk, ASaveThatDoesNotFitLeavesTheOldFileByteForByte) {
  for (const CutShortSave& c : kCutShortSaves) {
    SCOPED_TRACE(c.name);
    TinyDisk disk(16 * 1024);
    // Where the small disk cannot be mounted, this leaves the whole test as skipped, not just the
    // current case.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason().toStdString();
    const QString at = disk.path() + "/veltrax/settings.json";
    // The old file has to be saved before the disk is filled, or it would not fit itself.
    const QByteArray before = saveOldSettings(at, c.oldSize);
    // Guards against an old file that was not saved or came out too small to make the case
    // meaningful: for 200 it must have at least 184 bytes.
    ASSERT_GE(before.size(), c.oldSize - 16);
    ASSERT_TRUE(disk.leaveFree(c.room));
    // Makes sure the save really cannot fit. In the second case fewer than 8192 bytes are free,
    // while the new file needs more than 11 KB.
    ASSERT_LT(disk.freeBytes(), c.room + 4096);
    expectTheOldFileSurvives(at, before, [](JsonSettingsStore& store) { store.flush(); });
  }
}

TEST(JsonSettingsStoreFullDisk, AWriteRefusedPastAFileSizeLeavesTheOldFileByteForByte) {
  for (const CutShortSave& c : kCutShortSaves) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString at = dir.path() + "/veltrax/settings.json";
    const QByteArray before = saveOldSettings(at, c.oldSize);
    // The limit exists only inside this lambda, around the flush, so it does not affect the setup
    // or the checks that follow.
    expectTheOldFileSurvives(at, before, [&](JsonSettingsStore& store) {
      FileSizeLimit limit(c.room);
      store.flush();
    });
  }
}

// Saving needs a folder where a file stands; removing the file mends that.
TEST_F(JsonSettingsStoreTest, AFailedSaveStaysPendingAndIsTriedAgain) {
  const QString blocker = dir.path() + "/blocker";
  const QString at = blocker + "/settings.json";
  FakeClock clock;
  // Four separate occasions on which a failed save is tried again. Each receives the unique_ptr
  // itself, so that the last one can destroy the store.
  const std::pair<const char*, std::function<void(std::unique_ptr<JsonSettingsStore>&)>> retries[] = {
      {"after a while",
       [&](auto&) {
         // One second short of the delay nothing may be saved yet; the last second brings the
         // retry. For this the store must run on the same fake clock.
         clock.advance(JsonSettingsStore::retryDelay - Seconds(1));
         EXPECT_FALSE(QFileInfo::exists(at));
         clock.advance(Seconds(1));
       }},
      {"at the next change",
       [](auto& store) {
         // A change only schedules a save, so the event loop has to run once. The earlier failed
         // change must be saved along with the new one.
         store->set("next", true);
         QCoreApplication::processEvents();
       }},
      {"before quitting",
       [](auto&) {
         // With a direct connection the slots run inside this call, so the save is finished when
         // it returns.
         ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
       }},
      {"when the store is destroyed", [](auto& store) { store.reset(); }},
  };
  for (const auto& [name, retry] : retries) {
    SCOPED_TRACE(name);
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto store = std::make_unique<JsonSettingsStore>(at, JsonSettingsStore::Access::readWrite, clock);
    store->set("on", true);
    // Runs the deferred save, which fails because a file stands where the folder should be. This
    // is what starts the retry delay.
    QCoreApplication::processEvents();
    ASSERT_FALSE(store->lastWriteSucceeded());
    // Removing the blocker does not save anything by itself; the retry then has to create the
    // folder and the file.
    ASSERT_TRUE(QFile::remove(blocker));
    retry(store);
    QFile saved(at);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value("on"), QJsonObject({{"bool", true}}));
    // The store is gone after the case that destroys it, so only the other three can be asked.
    if (store) {
      EXPECT_TRUE(store->lastWriteSucceeded());
    }
    store.reset();
    EXPECT_EQ(clock.pending(), 0u);  // no retry outlives a save or its store
    // The blocker path is now a folder holding the saved file. It must go, or the next case could
    // not create its blocking file there.
    QDir(blocker).removeRecursively();
  }
}

TEST_F(JsonSettingsStoreTest, OpeningRemovesOnlyStaleTemporaryFilesOfItsOwnSaves) {
  FakeClock clock;
  const QString folder = QFileInfo(path).absolutePath();
  QDir().mkpath(folder);
  // The two ages lie on either side of the limit: a temporary file changed 11 minutes ago is
  // removed, one changed 9 minutes ago stays. Both are counted from the fake clock that the stores
  // are given.
  const Date old = clock.now() - std::chrono::minutes(11);
  const Date recent = clock.now() - std::chrono::minutes(9);  // perhaps another process's save
  auto make = [&](const QString& name, Date changed) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"cut");
    f.flush();  // a later write would set the time again
    ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970(changed) * 1000)),
                              QFileDevice::FileModificationTime));
  };
  // A temporary file of a save is the settings file's name, a dot and exactly six letters or
  // digits. The names in notOurs each miss this: no such suffix, five or seven characters, a
  // hyphen, or another base name.
  const QStringList removed{"settings.json.AbCdEf", "settings.json.x0Y1z2"};
  const QStringList notOurs{"settings.json.corrupt",
                            "settings.json.corrupt.1",
                            "settings.json.AbCdE",
                            "settings.json.AbCdEfG",
                            "settings.json.Ab-dEf",
                            "other.json.AbCdEf",
                            "aim"};
  for (const QString& name : removed + notOurs) make(name, old);
  make("settings.json.GhIjKl", recent);
  // The link's name fits the pattern and its target is old, so a check that follows links would
  // take it for a stale file.
  ASSERT_TRUE(QFile::link(folder + "/aim", folder + "/settings.json.StUvWx"));  // not a file of ours
  // A folder with a fitting name must stay as well.
  QDir().mkpath(folder + "/settings.json.MnOpQr");
  writeFile(QJsonDocument(QJsonObject{{"on", QJsonObject{{"bool", true}}}}).toJson());
  auto entries = [&] {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ');
  };
  const QString all = entries();

  // Opening read-only must not clean up, so the listing stays as it was until the writing store
  // below is opened.
  JsonSettingsStore readOnly(path, JsonSettingsStore::Access::readOnly, clock);
  EXPECT_EQ(entries(), all);

  JsonSettingsStore store(path, JsonSettingsStore::Access::readWrite, clock);
  EXPECT_EQ(store.rawBoolean("on"), true);
  // None of the names contains a space, so splitting the joined listing gives them back in order,
  // and removing the two stale ones leaves the expected listing.
  QStringList left = all.split(' ');
  for (const QString& name : removed) left.removeOne(name);
  EXPECT_EQ(entries(), left.join(' '));
}

TEST_F(JsonSettingsStoreTest, TheChangesOfOneTurnAreSavedOnceAndEqualWritesNotAtAll) {
  JsonSettingsStore store(path);
  // "a" is set twice before the event loop runs, so only its last value, false, reaches the file,
  // and the four calls cost one save.
  store.set("a", true);
  store.set("b", QStringList{"x"});
  store.set("a", false);
  store.remove("missing");
  EXPECT_FALSE(QFileInfo::exists(path));  // not before the end of the turn
  QCoreApplication::processEvents();
  EXPECT_EQ(store.saves(), 1);
  EXPECT_EQ(fileJson(),
            QJsonObject({{"a", QJsonObject{{"bool", false}}}, {"b", QJsonObject{{"list", QJsonArray{"x"}}}}}));

  // Values equal to the stored ones change nothing; -0.0 is not 0.0 and is saved.
  store.set("a", false);
  store.set("b", QStringList{"x"});
  // The only real change of this turn, and the reason why the count rises to 2.
  store.set("zero", 0.0);
  QCoreApplication::processEvents();
  EXPECT_EQ(store.saves(), 2);
  store.set("zero", 0.0);
  store.remove("missing");
  QCoreApplication::processEvents();
  EXPECT_EQ(store.saves(), 2);
  // The store cannot rely on == to find equal values, as that would treat this as unchanged and
  // lose the sign.
  store.set("zero", -0.0);
  QCoreApplication::processEvents();
  EXPECT_EQ(store.saves(), 3);
}

TEST_F(JsonSettingsStoreTest, PendingChangesAreSavedBeforeQuittingAndOnDestruction) {
  {
    JsonSettingsStore store(path);
    store.set("quit", true);
    // What the application emits as its event loop ends.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(store.saves(), 1);
    EXPECT_EQ(fileJson().value("quit"), QJsonObject({{"bool", true}}));
    // Changed after the quit save and not followed by an event loop turn, so only the destructor
    // can save it.
    store.set("destroyed", true);
  }
  EXPECT_EQ(fileJson().value("destroyed"), QJsonObject({{"bool", true}}));
  QCoreApplication::processEvents();  // the cancelled deferred save of the destroyed store
}

TEST_F(JsonSettingsStoreTest, AReadOnlyStoreReadsTheFileAndNeverWrites) {
  {
    JsonSettingsStore store(path, JsonSettingsStore::Access::readOnly);
    // Ignored even in memory: the check after the event loop turn finds no value for this key.
    store.set("on", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(store.object("on"), std::nullopt);
  }
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));  // not even the folder

  writeFile(QJsonDocument(QJsonObject{{"dexLeft", QJsonObject{{"bool", true}}}}).toJson());
  const QByteArray before = fileBytes();
  {
    JsonSettingsStore store(path, JsonSettingsStore::Access::readOnly);
    EXPECT_EQ(store.rawBoolean("dexLeft"), true);
    store.set("dexLeft", false);
    store.set("other", qint64(2));
    store.remove("dexLeft");
    QCoreApplication::processEvents();
    // Neither the change to false nor the removal has touched the reading taken from the file.
    EXPECT_EQ(store.rawBoolean("dexLeft"), true);
    EXPECT_EQ(store.keys(), QStringList{"dexLeft"});
    EXPECT_EQ(store.saves(), 0);
  }
  // Compared after the store's destruction, which for a writing store would have been one more
  // occasion to save.
  EXPECT_EQ(fileBytes(), before);
}

// A copy of the app on another display saves into the same file: neither copy's changes are
// lost to the other's next save.
TEST_F(JsonSettingsStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
  writeFile(QJsonDocument(QJsonObject{{"shared", QJsonObject{{"bool", true}}},
                                      {"gone", QJsonObject{{"bool", true}}},
                                      {"future", QJsonObject{{"color", "#fff"}}}})
                .toJson());
  // Both are opened before any change, so they start from the same readings, including "gone".
  JsonSettingsStore first(path), second(path);
  first.set("first", true);
  second.set("second", qint64(2));
  second.remove("gone");
  first.flush();
  // This save has to apply only its own changes to the file as it is now. Writing out everything
  // second read at the start would drop the "first" entry that was saved a moment ago.
  second.flush();
  first.set("later", QString("x"));
  // The first store still has "gone" from its own reading; saving that again would undo the
  // removal made by the second.
  first.flush();
  ASSERT_TRUE(first.lastWriteSucceeded() && second.lastWriteSucceeded());
  EXPECT_EQ(fileJson(), QJsonObject({{"shared", QJsonObject{{"bool", true}}},
                                     {"future", QJsonObject{{"color", "#fff"}}},
                                     {"first", QJsonObject{{"bool", true}}},
                                     {"second", QJsonObject{{"int", "2"}}},
                                     {"later", QJsonObject{{"string", "x"}}}}));
  // Each keeps its own readings; the file has both.
  EXPECT_EQ(first.object("second"), std::nullopt);
  JsonSettingsStore reread(path);
  EXPECT_EQ(reread.rawBoolean("first"), true);
  EXPECT_EQ(reread.object("second"), SettingValue(qint64(2)));
}

// The folder's lock keeps a save from reading the file while another copy rewrites it.
TEST_F(JsonSettingsStoreTest, ASaveWaitsForTheFoldersLockAndStaysPendingWithoutIt) {
  writeFile("{}");
  JsonSettingsStore store(path);
  // A flock lock belongs to the open file description, so this separate open conflicts with the
  // store's own lock even within one process. It stands in for another copy of the app.
  const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  store.set("on", true);
  // Must return although the lock is still held by this very thread; waiting without end would
  // hang the test.
  store.flush();
  EXPECT_FALSE(store.lastWriteSucceeded());
  EXPECT_EQ(fileBytes(), "{}");
  ::close(folder);
  // Closing the only descriptor released the lock. No new change is made here, so success shows
  // that the first one was still pending.
  store.flush();
  EXPECT_TRUE(store.lastWriteSucceeded());
  EXPECT_EQ(fileJson().value("on"), QJsonObject({{"bool", true}}));
}

// A file past the size cap is not read: it is kept aside like one that does not parse, whole. A
// save that would pass the cap keeps the file that the next start reads.
TEST_F(JsonSettingsStoreTest, TheFileStaysWithinTheSizeCap) {
  // The order matters: the oversized case leaves a ".corrupt" file behind, which would break the
  // check for its absence if it ran first. The cap itself is inclusive, as a file of exactly
  // maxFileBytes is read.
  const struct {
    const char* name;
    qint64 size;
    bool read;
  } cases[] = {
      {"just under the cap", JsonSettingsStore::maxFileBytes, true},
      {"just over the cap", JsonSettingsStore::maxFileBytes + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path);
    // Valid settings, a long text making up the size.
    const QByteArray head = "{\"on\": {\"bool\": true}, \"long\": {\"string\": \"", tail = "\"}}";
    // The padding is the wanted size minus head and tail, so the file has exactly c.size bytes and
    // still parses.
    writeFile(head + QByteArray(c.size - head.size() - tail.size(), 'o') + tail);
    ASSERT_EQ(QFileInfo(path).size(), c.size);
    JsonSettingsStore store(path);
    EXPECT_EQ(store.rawBoolean("on"), c.read ? std::optional<bool>(true) : std::nullopt);
    store.set("added", true);
    store.flush();
    // The results are opposite to reading. A file that was read is already at the cap, so adding
    // an entry would pass it and the save is refused; an oversized one is moved aside, and the new
    // small file fits.
    EXPECT_EQ(store.lastWriteSucceeded(), !c.read);
    EXPECT_EQ(QFileInfo::exists(path + ".corrupt"), !c.read);
    if (c.read) {
      EXPECT_EQ(QFileInfo(path).size(), c.size);
    } else {
      EXPECT_EQ(QFileInfo(path + ".corrupt").size(), c.size);
      EXPECT_EQ(fileJson(), QJsonObject({{"added", QJsonObject{{"bool", true}}}}));
    }
  }
}

// Checks only the end of the path and that it is absolute, since the folder before it depends on
// the user's environment.
TEST(JsonSettingsStore, DefaultPathIsInTheUserConfigFolder) {
  EXPECT_TRUE(JsonSettingsStore::defaultPath().endsWith("/veltrax/settings.json"));
  EXPECT_TRUE(QFileInfo(JsonSettingsStore::defaultPath()).isAbsolute());
}

}  // namespace
