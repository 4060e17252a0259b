/*
 * Checks how a chain name and an address become one canonical key, or none, and how keys compare
 * and match addresses. Chain aliases fold to one name; hex addresses fold to lower case, while
 * Solana addresses keep theirs because case carries meaning in Base58.
 */
#include "scanner/AssetKey.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kMixed = QStringLiteral("0x2E8c31162b855a2ffa90f6f8634643ad6f111E18");
const QString kSolana = QStringLiteral("So11111111111111111111111111111111111111112");

TEST(AssetKey, MakesCanonicalKeysOrNone) {
  struct Case {
    std::optional<QString> chain, address;
    std::optional<std::pair<QString, QString>> key;  // chain, address
  };
  // The hex rows cover the edges: an upper-case 0X prefix is refused, as are 41 and 43 characters,
  // but surrounding white space is trimmed. The two refused Solana rows end in l and 0, which are
  // not in the Base58 alphabet.
  const Case cases[] = {
      {"eth", kMixed, std::pair{QStringLiteral("ethereum"), kMixed.toLower()}},
      {"ROBINHOOD_CHAIN", kMixed, std::pair{QStringLiteral("robinhood"), kMixed.toLower()}},
      {"robinhood", QStringLiteral("0X2e8c31162b855a2ffa90f6f8634643ad6f111e18"), std::nullopt},
      {"robinhood", kMixed.left(41), std::nullopt},
      {"robinhood", kMixed + u'0', std::nullopt},
      {"robinhood", u' ' + kMixed + u'\n', std::pair{QStringLiteral("robinhood"), kMixed.toLower()}},
      {"solana", kSolana, std::pair{QStringLiteral("solana"), kSolana}},
      {"solana", QStringLiteral("So1111111111111111111111111111111111111111l"), std::nullopt},
      {"solana", QStringLiteral("So1111111111111111111111111111111111111110"), std::nullopt},
      {"SOL", kMixed, std::nullopt},
      {"tron", kMixed, std::nullopt},
      {std::nullopt, kMixed, std::nullopt},
      {"base", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto key = AssetKey::make(c.chain, c.address);
    // Stops on a mismatch, because the expected pair is read below whenever a key was made.
    ASSERT_EQ(key.has_value(), c.key.has_value()) << c.chain.value_or("-") << " " << c.address.value_or("-");
    if (key) {
      EXPECT_EQ(key->chain(), c.key->first);
      EXPECT_EQ(key->address(), c.key->second);
    }
  }
  EXPECT_EQ(AssetKey::make("ETHEREUM", kMixed), AssetKey::make("eth", kMixed.toLower()));
  EXPECT_NE(AssetKey::make("solana", kSolana),
            AssetKey::make("solana", QStringLiteral("so11111111111111111111111111111111111111112")));
  EXPECT_EQ(AssetKey::networks().size(), 20);
}

TEST(AssetKey, GeckoAndMatches) {
  EXPECT_EQ(AssetKey::make("POLYGON", kMixed)->gecko(), QStringLiteral("polygon_pos"));
  EXPECT_EQ(AssetKey::make("AVALANCHE", kMixed)->gecko(), QStringLiteral("avax"));
  EXPECT_EQ(AssetKey::make("ETH", kMixed)->gecko(), QStringLiteral("eth"));
  // Only the digits are upper-cased and the 0x prefix stays as it is; the hex match ignores case,
  // unlike the Solana one below.
  EXPECT_TRUE(AssetKey::make("robinhood", kMixed)->matches((QStringLiteral("0x") + kMixed.mid(2).toUpper())));
  EXPECT_TRUE(AssetKey::make("solana", kSolana)->matches(kSolana));
  EXPECT_FALSE(AssetKey::make("solana", kSolana)->matches(kSolana.toLower()));
}

}  // namespace
