// The two GeckoTerminal records decode whole or not at all, by the types their members must have.
#include "dex/History.h"
#include "dex/Pools.h"
#include "dex/SearchFixtures.h"
#include "model/market/MarketFixtures.h"
#include "platform/JsonReader.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// One pool with `attributes` and `relationships` as given.
QByteArray onePool(const QByteArray& attributes, const QByteArray& relationships = R"({
    "base_token": {"data": {"id": "robinhood_0x1", "type": "token"}},
    "quote_token": {"data": {"id": "robinhood_0x2", "type": "token"}},
    "dex": {"data": {"id": "uniswap-v3-robinhood", "type": "dex"}}})") {
  // Both arguments are pasted in as raw JSON without a check, so each must be a complete object
  // with its closing brace. That lets a case put a wrong type or a missing member exactly where it
  // wants it while the envelope around it stays valid.
  return R"({"data": [{"id": "robinhood_0xaa", "type": "pool", "attributes": )" + attributes +
         R"(, "relationships": )" + relationships + "}], \"included\": [], \"links\": {\"self\": \"x\"}}";
}

TEST(Pools, DecodesWholeOrNotAtAll) {
  // An empty array is a valid reply with no pools, unlike the "no data" row below, where the
  // missing member makes decoding throw.
  EXPECT_TRUE(Pools::decode(R"({"data": []})").data.isEmpty());
  // The row names just the address, the reserve and the two tokens. The change, volume and dex
  // expected below are filled in by poolsReply, so altering them there breaks these lines.
  const Pools full = Pools::decode(poolsReply({{QStringLiteral("0xaa"), "50000.25", weth, usdc}}));
  ASSERT_EQ(full.data.size(), 1);
  EXPECT_EQ(full.data[0].reserve_in_usd, QStringLiteral("50000.25"));
  EXPECT_EQ(full.data[0].price_change_h24, QStringLiteral("2.5"));
  EXPECT_EQ(full.data[0].volume_usd_h24, QStringLiteral("2400.75"));
  EXPECT_EQ(full.data[0].dex, QStringLiteral("uniswap-v3-robinhood"));
  // The search reply decodes as pools too, its extra members ignored.
  EXPECT_EQ(Pools::decode(geckoTerminalSearch()).data.size(), 3);

  struct Case {
    const char* what;
    QByteArray body;
    bool decodes;
  };
  // Left without its closing brace on purpose: a case appends further members and the brace, or
  // just "}" for an object holding the address and name alone.
  const QByteArray base = R"({"address": "0xaa", "name": "A / B")";
  // Reserve, period and h24 may be null or absent but not a number, while name, address and the
  // relationships must be there.
  const Case cases[] = {
      {"reserve null", onePool(base + R"(, "reserve_in_usd": null})"), true},
      {"reserve absent", onePool(base + "}"), true},
      {"reserve a number", onePool(base + R"(, "reserve_in_usd": 12})"), false},
      {"period without h24", onePool(base + R"(, "price_change_percentage": {"h1": "1"}})"), true},
      {"h24 null", onePool(base + R"(, "volume_usd": {"h24": null}})"), true},
      {"period null", onePool(base + R"(, "price_change_percentage": null})"), true},
      {"h24 a number", onePool(base + R"(, "volume_usd": {"h24": 5}})"), false},
      {"name missing", onePool(R"({"address": "0xaa"})"), false},
      {"address null", onePool(R"({"address": null, "name": "A"})"), false},
      {"no dex", onePool(base + "}", R"({"base_token": {"data": {"id": "a"}}, "quote_token": {"data": {"id": "b"}}})"),
       false},
      {"base data null",
       onePool(base + "}",
               R"({"base_token": {"data": null}, "quote_token": {"data": {"id": "b"}}, "dex": {"data": {"id": "c"}}})"),
       false},
      {"data not an array", R"({"data": {}})", false},
      {"no data", R"({"meta": {}})", false},
      {"a top-level array", R"([])", false},
      {"not JSON", R"({"data": [)", false},
  };
  for (const Case& c : cases) {
    // Stays true unless JsonError arrives; another exception type would escape the loop and fail
    // the test at once.
    bool decoded = true;
    try {
      Pools::decode(c.body);
    } catch (const JsonError&) {
      decoded = false;
    }
    EXPECT_EQ(decoded, c.decodes) << c.what;
  }
  // One malformed pool fails the whole reply, however good the others are.
  QByteArray mixed = poolsReply({{QStringLiteral("0xaa"), "1", weth, usdc}});
  // The text starts with a comma and goes before the last "]", so the reply must already hold a
  // pool and have no array after data. The added pool lacks a name and its relationships.
  mixed.insert(mixed.lastIndexOf(']'), R"(, {"attributes": {"address": "0xbb"}, "relationships": {}})");
  EXPECT_THROW(Pools::decode(mixed), JsonError);
}

TEST(History, DecodesTheRowsAndTheirTokens) {
  const History h =
      History::decode(candlesReply(weth, {{1700000000, 1, 2, 0.5, 1.5, 10}, {1700000060, 2, 3, 1, 2, 0, 7}, {5, 1}}));
  // Rows of six, seven and two numbers are kept as sent. Decoding doesn't check row length, so
  // code reading a row by index must do that itself.
  EXPECT_EQ(h.ohlcv_list.size(), 3);
  EXPECT_EQ(h.ohlcv_list[1].size(), 7);
  EXPECT_EQ(h.base.address, weth);
  EXPECT_EQ(h.quote.symbol, QStringLiteral("USDC"));
  // Integers read as the same doubles.
  EXPECT_EQ(History::decode(candlesReply(weth, {{1, 2, 3, 4, 5, 6}})).ohlcv_list[0], (QList<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(History::decode(candlesReply(weth, {})).ohlcv_list.isEmpty());

  // Each replace spoils one thing: a null time, a quoted time, no meta, no symbol. It matches
  // exact text, so a change of spacing in candlesReply would leave the body whole and the throw
  // would not come.
  for (QByteArray broken :
       {candlesReply(weth, {{1, 2, 3, 4, 5, 6}}).replace("[1,2", "[null,2"),
        candlesReply(weth, {{1, 2, 3, 4, 5, 6}}).replace("[1,2", "[\"1\",2"),
        candlesReply(weth, {{1, 2, 3, 4, 5, 6}}).replace("\"meta\"", "\"other\""),
        candlesReply(weth, {{1, 2, 3, 4, 5, 6}}).replace("\"symbol\": \"USDC\"", "\"name2\": \"USDC\"")})
    EXPECT_THROW(History::decode(broken), JsonError) << broken.left(80).toStdString();
}

}  // namespace
