// The chart reads both tokens of a candles reply, the call prices only the base address: the rest
// of "meta" decides only for the reader that reads it.
#include "model/market/PoolCandles.h"
#include "platform/JsonReader.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Meta = PoolCandles::Meta;

// Both arguments go in as raw JSON, so a case can pass "null" or a wrong type as easily as a full
// object. The default is one row of six numbers.
QByteArray reply(const QByteArray& meta, const QByteArray& rows = "[[1700000000, 1, 2, 0.5, 1.5, 10]]") {
  return R"({"data": {"id": "x", "type": "ohlcv_request_response", "attributes": {"ohlcv_list": )" + rows +
         R"(}}, "meta": )" + meta + '}';
}

// Tells only whether decoding succeeds; the decoded value is dropped. Just JsonError counts as a
// refusal: an exception of another type leaves the function and fails the test.
bool decodes(const QByteArray& body, Meta meta) {
  try {
    PoolCandles::decode(body, meta);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

TEST(PoolCandles, TheMetaKeysDecideOnlyForTheReaderThatReadsThem) {
  // Valid members without the outer braces, so that the cases can join them, leave one out or put
  // a broken one in its place.
  const QByteArray base = R"("base": {"address": "0xB1", "symbol": "MOON"})";
  const QByteArray quote = R"("quote": {"address": "0xq1", "symbol": "WETH"})";
  struct Case {
    const char* what;
    QByteArray body;
    // The first is expected under Meta::baseAddress, the second under Meta::bothTokens. No case
    // has false and then true, as what the first reader needs, the second needs as well.
    bool baseAddress, bothTokens;  // decodes for each reader
  };
  const Case cases[] = {
      {"both tokens in full", reply('{' + base + ", " + quote + '}'), true, true},
      {"no quote token", reply('{' + base + '}'), true, false},
      {"quote token null", reply('{' + base + R"(, "quote": null})"), true, false},
      {"quote token without symbol", reply('{' + base + R"(, "quote": {"address": "0xq1"}})"), true, false},
      {"quote token without address", reply('{' + base + R"(, "quote": {"symbol": "WETH"}})"), true, false},
      {"quote symbol a number", reply('{' + base + R"(, "quote": {"address": "0xq1", "symbol": 5}})"), true, false},
      {"base without symbol", reply(R"({"base": {"address": "0xB1"}, )" + quote + '}'), true, false},
      {"base symbol a number", reply(R"({"base": {"address": "0xB1", "symbol": 5}, )" + quote + '}'), true, false},
      // What both require.
      {"base without address", reply(R"({"base": {"symbol": "MOON"}, )" + quote + '}'), false, false},
      {"base address a number", reply(R"({"base": {"address": 1, "symbol": "MOON"}, )" + quote + '}'), false, false},
      {"no base", reply('{' + quote + '}'), false, false},
      {"meta null", reply("null"), false, false},
      {"a text in a row", reply('{' + base + ", " + quote + '}', R"([[1, 2, 3, 1, 2, "5"]])"), false, false},
      {"rows not a list", reply('{' + base + ", " + quote + '}', "{}"), false, false},
  };
  // Both readers get the same bytes, so a difference between the two results comes from the Meta
  // value alone.
  for (const Case& c : cases) {
    EXPECT_EQ(decodes(c.body, Meta::baseAddress), c.baseAddress) << c.what;
    EXPECT_EQ(decodes(c.body, Meta::bothTokens), c.bothTokens) << c.what;
  }
}

TEST(PoolCandles, KeysNotReadStayEmpty) {
  const QByteArray body =
      reply(R"({"base": {"address": "0xB1", "symbol": "MOON"}, "quote": {"address": "0xq1", "symbol": "WETH"}})");
  // The body holds all four token texts, so an empty one after the second decode was skipped by
  // the reader and not absent from the reply.
  const PoolCandles both = PoolCandles::decode(body, Meta::bothTokens);
  EXPECT_EQ(both.base.address, QStringLiteral("0xB1"));
  EXPECT_EQ(both.base.symbol, QStringLiteral("MOON"));
  EXPECT_EQ(both.quote.address, QStringLiteral("0xq1"));
  EXPECT_EQ(both.quote.symbol, QStringLiteral("WETH"));
  EXPECT_EQ(both.ohlcv_list, (QList<QList<double>>{{1700000000, 1, 2, 0.5, 1.5, 10}}));

  const PoolCandles base = PoolCandles::decode(body, Meta::baseAddress);
  EXPECT_EQ(base.base.address, QStringLiteral("0xB1"));
  EXPECT_TRUE(base.base.symbol.isEmpty());
  EXPECT_TRUE(base.quote.address.isEmpty());
  // The rows do not depend on the Meta value: both decodes must give the same list.
  EXPECT_EQ(base.ohlcv_list, both.ohlcv_list);
}

}  // namespace
