/*
 * Checks what RobinOutcomes counts from a record of calls and the current quotes, and which calls
 * each RobinFilter then shows. Quotes are looked up by token, so calls on one token share a price,
 * and the results are sets of call ids or of tokens. The outcomes have to be built first, since a
 * filter judges a call together with them.
 */
#include "scanner/RobinFilter.h"
#include "scanner/RobinOutcomes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const Date at = dateFromSeconds(1'800'000'000);

// Distinct numbers give distinct 40-digit addresses, so the number alone says which calls share a
// token.
AssetKey token(int i) {
  return *AssetKey::make("robinhood", QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0')));
}

// With an entry of 1 a quote reads as a ratio: 0.08 now means -92 percent.
RobinRecord::Call call(const QString& id, int tokenNumber, std::optional<double> entry = 1,
                       std::optional<double> low = std::nullopt, std::optional<double> pulled = std::nullopt) {
  return {id, token(tokenNumber), "$T", at, entry, std::nullopt, low, pulled};
}
// The default liquidity is far above the 500 of the risk flag, so a thin pool has to be asked for.
CallQuote quote(double now, std::optional<double> liquidity = 10'000, std::optional<double> initialLP = std::nullopt) {
  return {now, std::nullopt, std::nullopt, liquidity, at, "pool", std::nullopt, initialLP};
}

// The flag needs a fall of at least 90 percent and, besides, either a pool under 500 or one that
// lost 90 percent of its first liquidity: 500 left of 5000 is enough, 500 with no first value is
// not. A negative or infinite liquidity counts as unknown, which leaves the token priced but not
// assessed.
TEST(RobinOutcomes, ThresholdsOfTheRiskFlagNow) {
  struct Case {
    const char* name;
    double now;  // against an entry of 1
    std::optional<double> liquidity, initialLP;
    bool priced, assessed, flagged;
  };
  const Case cases[] = {
      {"-90 in a pool of 499.99", 0.1, 499.99, std::nullopt, true, true, true},
      {"-90 in a pool of 500 that lost 90%", 0.1, 500, 5000, true, true, true},
      {"-90 in a pool of 500, no change known", 0.1, 500, std::nullopt, true, true, false},
      {"-89.99 in a thin pool", 0.1001, 1, std::nullopt, true, true, false},
      {"no liquidity", 0.05, std::nullopt, std::nullopt, true, false, false},
      {"negative liquidity", 0.05, -1, std::nullopt, true, false, false},
      {"infinite liquidity", 0.05, INFINITY, std::nullopt, true, false, false},
      {"no price now", 0, 1, std::nullopt, false, false, false},
  };
  for (const Case& c : cases) {
    RobinRecord record{std::nullopt, std::nullopt, {call("11", 1)}, at};
    const RobinOutcomes o(record, {{token(1), quote(c.now, c.liquidity, c.initialLP)}});
    EXPECT_EQ(o.priced(), c.priced ? 1 : 0) << c.name;
    EXPECT_EQ(o.assessed.contains(token(1)), c.assessed) << c.name;
    EXPECT_EQ(o.riskIDs.contains("11"), c.flagged) << c.name;
    EXPECT_EQ(o.risks.contains(token(1)), c.flagged) << c.name;
  }
}

TEST(RobinOutcomes, CountsSetsAndFilters) {
  // 21, 22 on one token at -92 % in a 300 USD pool; 23 up; 24 flat; 25 without entry, crashed in
  // its first day with 90 % pulled; 26 crashed without a pulled share and up now; 27 unpriced.
  const RobinRecord record{std::nullopt,
                           std::nullopt,
                           {call("21", 1), call("22", 1), call("23", 2, 1, -50, 10), call("24", 3),
                            call("25", 4, std::nullopt, -90, 90), call("26", 5, 1, -95), call("27", 6)},
                           at};
  const QHash<AssetKey, CallQuote> quotes{{token(1), quote(0.08, 300)},
                                          {token(2), quote(1.5)},
                                          {token(3), quote(1)},
                                          {token(4), quote(2)},
                                          {token(5), quote(1.2)}};
  const RobinOutcomes o(record, quotes);
  EXPECT_EQ(o.up, 2);
  EXPECT_EQ(o.down, 2);
  EXPECT_EQ(o.flat, 1);
  // Seven calls less 25, which has a quote but no entry, and 27, which has an entry but no quote.
  EXPECT_EQ(o.priced(), 5);
  EXPECT_EQ(o.gains, (QSet<QString>{"23", "26"}));
  EXPECT_EQ(o.losses, (QSet<QString>{"21", "22"}));
  EXPECT_EQ(o.risks, QSet<AssetKey>{token(1)});  // the token once
  EXPECT_EQ(o.riskIDs, (QSet<QString>{"21", "22"}));
  // Tokens, not calls: 1, 2, 3 and 5. Token 4 has liquidity but no entry to measure a fall from.
  EXPECT_EQ(o.assessed.size(), 4);
  EXPECT_EQ(o.lowCount, 3);
  EXPECT_EQ(o.crashed, (QSet<QString>{"25", "26"}));
  // Needs both a low and a pulled share, so 26 with its low of -95 counts as crashed but not here.
  EXPECT_EQ(o.dayAssessed, (QSet<AssetKey>{token(2), token(4)}));
  EXPECT_EQ(o.dayRisks, QSet<AssetKey>{token(4)});
  EXPECT_EQ(o.dayRiskIDs, QSet<QString>{"25"});

  auto shown = [&](RobinFilter f) {
    QStringList ids;
    for (const RobinRecord::Call& c : record.calls)
      if (f.includes(c, o)) ids.append(c.id);
    return ids;
  };
  EXPECT_EQ(shown(RobinFilter::all).size(), 7);
  EXPECT_EQ(shown(RobinFilter::gains), (QStringList{"23", "26"}));  // a day's crash can stand above its entry now
  EXPECT_EQ(shown(RobinFilter::losses), (QStringList{"21", "22"}));
  EXPECT_EQ(shown(RobinFilter::risk), (QStringList{"21", "22"}));
  EXPECT_EQ(shown(RobinFilter::dayRisk), QStringList{"25"});
  EXPECT_EQ(shown(RobinFilter::crash), (QStringList{"25", "26"}));

  // Quotes without calls count for nothing.
  const RobinOutcomes empty(RobinRecord{}, quotes);
  EXPECT_EQ(empty.priced() + empty.lowCount + empty.assessed.size() + empty.crashed.size(), 0);
}

TEST(RobinFilter, RawValues) {
  // The raw value doubles as the index into allCases, 0 to 5; the numbers on both sides of that
  // range give no filter.
  for (qint64 raw = 0; raw <= 5; ++raw) {
    ASSERT_TRUE(RobinFilter::fromRaw(raw));
    EXPECT_EQ(RobinFilter::fromRaw(raw)->rawValue(), raw);
    EXPECT_EQ(RobinFilter(RobinFilter::allCases[std::size_t(raw)]).rawValue(), raw);
  }
  EXPECT_FALSE(RobinFilter::fromRaw(6));
  EXPECT_FALSE(RobinFilter::fromRaw(-1));
}

}  // namespace
