#include "dex/DEXFlow.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "platform/fake/FakeClock.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
  MemorySettingsStore store;
  FakeClock clock;
  Model m{true, ModelParts{store, clock, std::make_shared<ScannerModel>(store, true), std::make_shared<Market>()}};
};

TEST(DEXFlow, LookupCanonicalisesAndTargetsTheSearchPage) {
  struct Case {
    QString input, query, target, market;
    bool loading;
  };
  for (const Case& c : {Case{" $weth ", "$WETH", "https://dexscreener.com/search?q=WETH", "", true},
                        Case{"0x2E8c31162b855a2ffa90f6f8634643ad6f111e18", "0x2E8c31162b855a2ffa90f6f8634643ad6f111e18",
                             "https://dexscreener.com/search?q=0x2E8c31162b855a2ffa90f6f8634643ad6f111e18",
                             "0x2E8c31162b855a2ffa90f6f8634643ad6f111e18", false}}) {
    Fixture f;
    f.m.proposedAsset = QStringLiteral("old");
    f.m.dexError = "old";
    lookup(f.m, c.input);
    EXPECT_EQ(f.m.dexQuery.get(), c.query);
    EXPECT_EQ(f.m.dexTarget.get(), QUrl(c.target));
    EXPECT_EQ(f.m.market->address(), c.market);
    EXPECT_EQ(f.m.dexStage.get().has_value(), c.loading);
    EXPECT_FALSE(f.m.proposedAsset.get());
    EXPECT_EQ(f.m.dexError.get(), QString());
  }
}

TEST(DEXFlow, RefusedTokensOnlySetTheError) {
  Fixture f;
  f.m.dexQuery = "kept";
  const QUuid id = f.m.dexLookupID;
  for (const QString& bad : {QString("$"), QString("0x123"), QString("$_"), QString("hello")}) {
    lookup(f.m, bad);
    EXPECT_EQ(f.m.dexError.get(), QStringLiteral("Token format")) << bad;
  }
  EXPECT_EQ(f.m.dexQuery.get(), QStringLiteral("kept"));
  EXPECT_EQ(f.m.dexLookupID, id);
}

TEST(DEXFlow, TheSearchHostIsASetting) {
  Fixture f;
  f.store.set("dexScreenerHost", QStringLiteral("http://127.0.0.1:8080/"));
  lookup(f.m, "$AI");
  EXPECT_EQ(f.m.dexTarget.get(), QUrl("http://127.0.0.1:8080/search?q=AI"));
}

TEST(DEXFlow, CancelDropsTheTaskAndStageButKeepsTheShownToken) {
  Fixture f;
  lookup(f.m, "$AI");
  bool cancelled = false;
  CancelToken token;
  token.onCancel([&] { cancelled = true; });
  f.m.dexTask = TaskHandle(token);
  const QUuid before = f.m.dexLookupID;
  cancelDEX(f.m);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(f.m.dexTask);
  EXPECT_FALSE(f.m.dexStage.get());
  EXPECT_NE(f.m.dexLookupID, before);
  EXPECT_EQ(f.m.dexQuery.get(), QStringLiteral("$AI"));
  resetDEX(f.m);
  EXPECT_FALSE(f.m.dexTarget.get());
  EXPECT_EQ(f.m.dexQuery.get(), QString());
}

}  // namespace
