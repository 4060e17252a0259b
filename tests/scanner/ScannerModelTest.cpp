#include "scanner/ScannerModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ScannerModel, ReadsItsSettingsAtCreationAndOnlyOneInTestMode) {
  MemorySettingsStore store;
  for (const char* key : {"zodivAEdge", "dorEREdEnabled", "fxPublicX", "scanVisibleX"}) store.set(key, true);
  const ScannerModel normal(store, false);
  EXPECT_TRUE(normal.zodivAEdge && normal.dorEREdEnabled && normal.fxPublicX && normal.scanVisibleX);
  const ScannerModel test(store, true);
  EXPECT_FALSE(test.zodivAEdge || test.dorEREdEnabled || test.fxPublicX);
  EXPECT_TRUE(test.scanVisibleX);
  EXPECT_EQ(store.writes, 4);
}

}  // namespace
