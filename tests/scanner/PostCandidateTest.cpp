/*
 * Checks when a post's text alone names one contract to follow, and when a pool quote confirms it.
 * PostCandidate::make turns a post and the current time into an optional candidate, with an asset
 * key on robinhood and, if the text has one, a ticker tag. PostCandidate::matched then compares
 * that tag with the quote's pool symbol and gives back a mention, or nothing if the two do not
 * fit.
 */
#include "scanner/PostCandidate.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
// A post dated later than this, such as 1001, is refused, and so is one dated 0; the other rows
// use 10.
const Date now = dateFromSeconds(1000);

TEST(PostCandidate, TakesOnlyALabelledSingleContract) {
  struct Case {
    const char* name;
    QString text;
    std::optional<bool> isRepost = false;
    double at = 10;
    bool candidate;
    std::optional<QString> tag = std::nullopt;
  };
  // A ticker repeated in another case is still one ticker, so $moon $MOON gives MOON, while $a $b
  // gives no candidate at all. A row that is a candidate but lists no tag expects the tag to be
  // empty.
  const Case cases[] = {
      {"CA and one ticker", QStringLiteral("$moon CA: ") + a, false, 10, true, QStringLiteral("MOON")},
      {"ticker twice", QStringLiteral("$moon $MOON ca:") + a, false, 10, true, QStringLiteral("MOON")},
      {"full-width colon", QStringLiteral("contract address\u00A0： ") + a, false, 10, true},
      {"send", QStringLiteral("send to CA: ") + a, false, 10, false},
      {"wallet", QStringLiteral("wallet CA: ") + a, false, 10, false},
      {"base", QStringLiteral("base CA: ") + a, false, 10, false},
      {"dex screener link", QStringLiteral("CA: ") + a + QStringLiteral(" https://dexscreener.com/x"), false, 10,
       false},
      {"second address", QStringLiteral("CA: ") + a + QStringLiteral(" 0x1111111111111111111111111111111111111111"),
       false, 10, false},
      {"second ticker", QStringLiteral("$a $b CA: ") + a, false, 10, false},
      {"no label", QStringLiteral("buy ") + a, false, 10, false},
      {"label glued to a word", QStringLiteral("xCA: ") + a, false, 10, false},
      {"address in a link", QStringLiteral("CA: ") + a + QStringLiteral(" https://x.io/") + a, false, 10, false},
      {"no repost flag", QStringLiteral("CA: ") + a, std::nullopt, 10, false},
      {"a repost", QStringLiteral("RT @bob CA: ") + a, false, 10, false},
      {"in the future", QStringLiteral("CA: ") + a, false, 1001, false},
      {"time 0", QStringLiteral("CA: ") + a, false, 0, false},
  };
  for (const Case& c : cases) {
    const auto candidate = PostCandidate::make({"7", c.at, c.text, c.isRepost}, now);
    ASSERT_EQ(candidate.has_value(), c.candidate) << c.name;
    if (!candidate) continue;
    EXPECT_EQ(candidate->key, AssetKey::make("robinhood", a)) << c.name;
    EXPECT_EQ(candidate->tag, c.tag) << c.name;
  }
}

TEST(PostCandidate, MatchedNeedsAFittingPoolSymbol) {
  auto quote = [](std::optional<QString> symbol) {
    return CallQuote{1, std::nullopt, std::nullopt, 1, now, "pool", symbol, std::nullopt};
  };
  const auto tagged = PostCandidate::make({"7", 10, QStringLiteral("$moon CA: ") + a, false}, now);
  const auto bare = PostCandidate::make({"8", 20, QStringLiteral("CA: ") + a, false}, now);
  ASSERT_TRUE(tagged && bare);
  // Leading dollar signs and case do not matter to the comparison, so $$moon fits the tag MOON.
  const auto m = tagged->matched(quote(QStringLiteral("$$moon")));
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, (XResult::Mention{QStringLiteral("MOON"), QStringLiteral("robinhood"), a, std::nullopt, "7", 10.0,
                                  std::nullopt}));
  EXPECT_FALSE(tagged->matched(quote(QStringLiteral("SUN"))));
  EXPECT_FALSE(tagged->matched(quote(std::nullopt)));
  // Without a tag the pool symbol becomes the mention's symbol, so it has to work as a ticker: one
  // with a space is refused, and sun becomes SUN.
  EXPECT_FALSE(bare->matched(quote(QStringLiteral("with space"))));
  EXPECT_EQ(bare->matched(quote(QStringLiteral("sun")))->symbol, QStringLiteral("SUN"));
}

}  // namespace
