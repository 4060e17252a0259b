/*
 * Pasted text is turned into a capped list of addresses and a list of tags, and prices are then
 * fetched for the addresses. Analysing has to come before checking. A price double that holds its
 * answers lets the tests clear or replace the list while a check is running, and then deliver the
 * late answer.
 */
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The address is i + 1, so index 0 ends in 01 and is not the zero address.
QString address(int i) {
  return QStringLiteral("0x%1").arg(i + 1, 40, 16, QChar(u'0'));
}

TEST(AnalyzeInput, AddressesAndTags) {
  struct Case {
    const char* name;
    QString text;
    std::optional<qsizetype> addresses;
    QStringList tags;
  };
  QString many;
  for (int i = 0; i < 150; ++i) many += address(i) + u' ';
  const QString mixed = (QStringLiteral("0x") + address(7).mid(2).toUpper());
  const Case cases[] = {
      {"oversized", QString(64001, u'a'), 0, {}},
      {"64000 bytes still read", QString(63958, u' ') + address(1), 1, {}},
      {"first 100", many, 100, {}},
      {"one address in two cases", address(7) + u' ' + mixed, 1, {}},
      {"tags", QStringLiteral("$eth and $ETH, $1abc, $abcdefghijklmnopq, $zed"), 0, {"$ETH", "$ZED"}},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = *r.s;
    s.localInput = c.text;
    s.analyzeInput();
    EXPECT_TRUE(s.localInput->isEmpty()) << c.name;
    ASSERT_TRUE(s.local.get()) << c.name;
    EXPECT_EQ(s.local.get()->size(), c.addresses) << c.name;
    EXPECT_EQ(s.localTags.get(), c.tags) << c.name;
  }
  ScannerRig r;
  r.s->localInput = many;
  r.s->analyzeInput();
  EXPECT_EQ(r.s->local.get()->front(), address(0));
  EXPECT_EQ(r.s->local.get()->back(), address(99));
}

TEST(CheckLocal, PricesAndCancellation) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.checkLocal();  // nothing analysed yet
  EXPECT_TRUE(r.prices->latestCalls.empty());

  const AssetKey key = *AssetKey::make("robinhood", address(1));
  // Only the first of the two pasted addresses has a quote, though both are asked for.
  r.prices->quotes.insert(key, CallQuote{2, {}, {}, 10, r.clock.now(), "pool", {}, {}});
  r.prices->hold = true;
  s.localInput = address(1) + u' ' + address(2);
  s.analyzeInput();
  s.checkLocal();
  s.checkLocal();  // a second press while it runs
  ASSERT_EQ(r.prices->latestCalls.size(), 1u);
  EXPECT_EQ(r.prices->latestCalls[0].size(), 2);
  EXPECT_TRUE(s.localLoading.get());
  r.prices->heldLatest[0]->answer({{key, r.prices->quotes.value(key)}});
  EXPECT_FALSE(s.localLoading.get());
  EXPECT_EQ(s.localPrices->keys(), QList<AssetKey>{key});

  s.checkLocal();
  s.clearLocal();  // clearing during a check
  EXPECT_FALSE(s.localLoading.get());
  EXPECT_FALSE(s.local.get());
  // The answer belongs to a cleared list and must not bring its prices back.
  r.prices->heldLatest[1]->answer({{key, r.prices->quotes.value(key)}});
  EXPECT_TRUE(s.localPrices->isEmpty());

  s.localInput = address(1);
  s.analyzeInput();
  s.checkLocal();
  s.localInput = address(2);
  s.analyzeInput();  // a new paste during a check
  // This prices the first address, but the list now holds the second.
  r.prices->heldLatest[2]->answer({{key, r.prices->quotes.value(key)}});
  EXPECT_TRUE(s.localPrices->isEmpty());
  EXPECT_FALSE(s.localLoading.get());
}

}  // namespace
