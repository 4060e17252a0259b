#include "scanner/XObservation.h"

#include <gtest/gtest.h>

namespace {

TEST(XObservation, LoadKeepsValidAccountsAndRefusesBadData) {
  struct Case {
    const char* name;
    std::optional<SettingValue> stored;
    bool testing;
    qsizetype accounts;
  };
  const QByteArray good =
      R"({"12345":{"aliases":[{"name":"alice","date":700000000.5}],"postIDs":["11"],"deleted":["12"],"x":1},
          "1":{"aliases":[],"postIDs":[],"deleted":[]},"abc":{"aliases":[],"postIDs":[],"deleted":[]}})";
  const Case cases[] = {
      {"good", good, false, 1},
      {"testing", good, true, 0},
      {"nothing", std::nullopt, false, 0},
      {"not data", QStringLiteral("text"), false, 0},
      {"not JSON", QByteArray("{"), false, 0},
      {"a record without deleted", QByteArray(R"({"12345":{"aliases":[],"postIDs":[]}})"), false, 0},
      {"a date as text", QByteArray(R"({"12345":{"aliases":[{"name":"a","date":"x"}],"postIDs":[],"deleted":[]}})"),
       false, 0},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    if (c.stored) store.set(XObservation::storageName, *c.stored);
    const auto loaded = XObservation::load(store, c.testing);
    EXPECT_EQ(loaded.size(), c.accounts) << c.name;
  }
  MemorySettingsStore store;
  store.set(XObservation::storageName, good);
  const XObservation o = XObservation::load(store, false).value("12345");
  ASSERT_EQ(o.aliases.size(), 1);
  EXPECT_EQ(o.aliases[0].name, QStringLiteral("alice"));
  EXPECT_DOUBLE_EQ(secondsSince1970(o.aliases[0].date), 978307200 + 700000000.5);
  EXPECT_EQ(o.postIDs, QStringList{"11"});
  EXPECT_EQ(o.deleted, QStringList{"12"});
}

}  // namespace
