/*
 * Stores one value of each kind in a MemorySettingsStore and asks for it through all five typed
 * readings, which must not convert between kinds. A reading of another kind gives false from
 * boolean and nullopt from the rest, so the number 1 and the text "true" are both no boolean.
 */
#include "platform/SettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each reading gives an entry of another kind exactly what it gives a missing one.
TEST(SettingsStore, AnEntryOfTheWrongKindReadsAsMissing) {
  struct Case {
    const char* name;
    std::optional<SettingValue> stored;
    bool boolean;
    // boolean gives false for a missing entry and for a stored false alike; rawBoolean keeps them
    // apart, as the "missing" and "off" rows show.
    std::optional<bool> rawBoolean;
    std::optional<QStringList> stringList;
    std::optional<QByteArray> data;
    std::optional<QString> string;
  };
  const auto none = std::nullopt;
  const Case cases[] = {
      {"missing", none, false, none, none, none, none},
      {"on", true, true, true, none, none, none},
      {"off", false, false, false, none, none, none},
      {"integer 1", qint64(1), false, none, none, none, none},
      {"float 1", 1.0, false, none, none, none, none},
      {"text \"true\"", QStringLiteral("true"), false, none, none, none, QStringLiteral("true")},
      {"text \"YES\"", QStringLiteral("YES"), false, none, none, none, QStringLiteral("YES")},
      {"text \"1\"", QStringLiteral("1"), false, none, none, none, QStringLiteral("1")},
      {"list", QStringList{"a"}, false, none, QStringList{"a"}, none, none},
      {"empty list", QStringList{}, false, none, QStringList{}, none, none},
      {"data", QByteArray("true"), false, none, none, QByteArray("true"), none},
  };
  for (const Case& c : cases) {
    // A new store for each row, so none can read what an earlier row left under the same key.
    MemorySettingsStore store;
    if (c.stored) store.set("key", *c.stored);
    EXPECT_EQ(store.boolean("key"), c.boolean) << c.name;
    EXPECT_EQ(store.rawBoolean("key"), c.rawBoolean) << c.name;
    EXPECT_EQ(store.stringList("key"), c.stringList) << c.name;
    EXPECT_EQ(store.data("key"), c.data) << c.name;
    EXPECT_EQ(store.string("key"), c.string) << c.name;
  }
}

}  // namespace
