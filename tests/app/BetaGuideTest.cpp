/*
 * Checks the one-time import of earlier preferences into a settings store: which keys and values
 * are copied, which are refused, and when the import runs. The first tests hand importPreferences
 * a hash directly; the prepare test goes through a real JSON file under a temporary
 * XDG_CONFIG_HOME. That test also sets the process-wide bundleIdentifier and testing, and puts
 * them back to empty and false so that later tests in the same binary do not inherit them.
 */
#include "app/BetaGuide.h"
#include "model/GroupSet.h"
#include "platform/JsonSettingsStore.h"
#include "platform/Process.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Old = QHash<QString, SettingValue>;

TEST(BetaGuide, CopiesAcceptedValuesOnceAndOnlyWhereNothingIsStored) {
  MemorySettingsStore store;
  store.set("dexLeft", false);
  const QStringList pins{"/a.desktop", "/b.desktop", "/c.desktop"};
  BetaGuide::importPreferences(Old{{"edges", true}, {"dexLeft", true}, {"pins", pins}, {"other", true}}, store);
  EXPECT_EQ(store.rawBoolean("edges"), true);
  EXPECT_EQ(store.rawBoolean("dexLeft"), false);  // present already, false counts
  EXPECT_EQ(store.stringList("pins"), pins);
  EXPECT_FALSE(store.object("other"));
  EXPECT_EQ(store.rawBoolean("veltraxImported023"), true);

  // With the key gone the store has room for it again, so only the marker can explain why the
  // second import leaves it absent.
  store.remove("edges");
  BetaGuide::importPreferences(Old{{"edges", false}}, store);  // the marker stops a second run
  EXPECT_FALSE(store.object("edges"));
}

TEST(BetaGuide, RefusesValuesOfTheWrongKindOrBeyondTheirLimits) {
  const GroupSet one{QUuid::createUuid(), "Work", {"/a.desktop"}};
  struct Case {
    const char* key;
    SettingValue value;
    bool copied;
  };
  // The rows sit on both sides of the limits: 2048 entries pass and 2049 do not, 4096 bytes pass
  // and 4097 do not. Text is measured in UTF-8 bytes: 1366 characters of three bytes each make
  // 4098, which is refused although the character count is far below the limit.
  const Case cases[] = {
      {"edges", QString("true"), false},
      {"youtubeLeft", true, true},
      {"pins", QStringList(2049, "/a"), false},
      {"widgetOrder", QStringList(2048, "m"), true},
      {"hiddenWidgets", QStringList{QString(4097, 'x')}, false},
      {"hiddenWidgets", QStringList{QString(1366, QChar(0x20AC)) /* 4098 bytes */}, false},
      {"pins", QStringList{QString(4096, 'x')}, true},
      {"groups", GroupSet::encode({one, one}), false},  // a repeated id
      {"groups", QByteArray("[{\"id\":1}]"), false},
      {"groups", GroupSet::encode({one}), true},
      {"groups", QStringList{"not data"}, false},
  };
  for (const Case& c : cases) {
    // Each row needs a store of its own, because the marker left by one import would stop the
    // next.
    MemorySettingsStore store;
    BetaGuide::importPreferences(Old{{c.key, c.value}, {"dragDEX", true}}, store);
    EXPECT_EQ(store.object(c.key).has_value(), c.copied) << c.key;
    if (c.copied) {
      EXPECT_EQ(store.object(c.key), c.value) << c.key;
    }
    EXPECT_EQ(store.rawBoolean("dragDEX"), true);  // the other keys still go
  }
}

TEST(BetaGuide, PrepareReadsTheFormerFileOnlyInTheApp) {
  QTemporaryDir home;
  ScopedEnv config("XDG_CONFIG_HOME", home.path().toUtf8());
  QDir(home.path()).mkpath("pinmoor");
  {
    JsonSettingsStore former(home.filePath("pinmoor/settings.json"));
    former.set("edges", false);
    former.flush();
  }
  MemorySettingsStore store;
  BetaGuide::prepare(store);  // a test binary has another identifier
  // No write at all means the marker is absent too, so the real run further down can still import.
  EXPECT_EQ(store.writes, 0);

  process::bundleIdentifier = "app.veltrax.mac";
  // The identifier now matches, which leaves the testing flag as the one thing holding prepare
  // back.
  process::testing = true;
  BetaGuide::prepare(store);
  EXPECT_EQ(store.writes, 0);
  process::testing = false;
  BetaGuide::prepare(store);
  process::bundleIdentifier = "";
  EXPECT_EQ(store.rawBoolean("edges"), false);
  EXPECT_EQ(store.rawBoolean("veltraxImported023"), true);

  // No former file at all: only the marker.
  MemorySettingsStore fresh;
  QFile::remove(home.filePath("pinmoor/settings.json"));
  process::bundleIdentifier = "app.veltrax.mac";
  BetaGuide::prepare(fresh);
  process::bundleIdentifier = "";
  // Comparing the whole key list also catches a default value stored by mistake.
  EXPECT_EQ(fresh.keys(), QStringList{"veltraxImported023"});
}

TEST(BetaGuide, PagesLiveOnTheProductSite) {
  EXPECT_EQ(BetaGuide::guide().path(), "/help.html");
  EXPECT_EQ(BetaGuide::privacy().path(), "/privacy.html");
  EXPECT_EQ(BetaGuide::terms().path(), "/terms.html");
  EXPECT_EQ(BetaGuide::guide().scheme(), "https");
}

}  // namespace
