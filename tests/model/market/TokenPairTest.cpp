// One decoder serves readers that read different keys of the same pairs: each key decides only
// under the reading that names it.
#include "model/market/TokenPair.h"
#include "platform/JsonReader.h"
#include "support/QtPrinters.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using Presence = TokenPair::Presence;
using Reading = TokenPair::Reading;

// A pair with every key the readers know, in the service's types. `changed` gives some keys other
// JSON values; an empty one leaves the key out.
QByteArray pair(const QHash<QByteArray, QByteArray>& changed = {}) {
  // The values are raw JSON text, which is why the strings carry their own quotes and marketCap
  // does not. A new key must be added here before a case can change it, since names in `changed`
  // that this table lacks are ignored.
  const std::pair<QByteArray, QByteArray> members[] = {
      {"chainId", R"("robinhood")"},
      {"pairAddress", R"("0xaaaa")"},
      {"baseToken", R"({"address": "0xB1", "symbol": "MOON"})"},
      {"quoteToken", R"({"address": "0xq1", "symbol": "WETH"})"},
      {"priceUsd", R"("0.5")"},
      {"liquidity", R"({"usd": 1500})"},
      {"volume", R"({"h24": 20})"},
      {"priceChange", R"({"h24": -3})"},
      {"marketCap", "9000"},
      {"info", R"({"imageUrl": "https://i/a.png", "header": null})"},
  };
  QByteArrayList out;
  // The value from `changed` wins and the table's own is the fallback. For example, marketCap set
  // to "\"9000\"" is sent as a text, and pairAddress set to "" is not sent at all.
  for (const auto& [key, value] : members)
    if (const QByteArray v = changed.value(key, value); !v.isEmpty()) out << '"' + key + "\": " + v;
  // The reply is an array with this one pair in it, the form decodeList expects; the tests also
  // show that a bare object is refused.
  return "[{" + out.join(", ") + "}]";
}

// Turns the outcome of decodeList into a bool. JsonError alone means refused, and it must also
// cover input that is not JSON, such as "<html>". Other exceptions pass through and fail the test.
bool decodes(const QByteArray& body, const Reading& reading) {
  try {
    TokenPair::decodeList(body, reading);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

TEST(TokenPair, EachKeyIsCheckedOnlyByTheReadingThatReadsIt) {
  // With no option set, the chain id and the base token's address are still required, as the last
  // group of cases shows.
  const Reading none;
  // Designated initializers must follow the order in which Reading declares its members, so keep
  // that order when adding one.
  const Reading all{.pairAddress = true,
                    .quoteToken = true,
                    .symbols = Presence::required,
                    .prices = true,
                    .figures = true,
                    .info = true};
  const Reading pairAddress{.pairAddress = true};
  const Reading quoteToken{.quoteToken = true};
  // The symbols setting covers the base token as well as the quote token. Optional accepts a
  // symbol that is missing or null but still refuses a number; required refuses all three. Left
  // unset, as in quoteToken above, even a number passes.
  const Reading optionalSymbols{.quoteToken = true, .symbols = Presence::optional};
  const Reading requiredSymbols{.quoteToken = true, .symbols = Presence::required};
  const Reading prices{.prices = true};
  const Reading figures{.figures = true};
  const Reading info{.info = true};
  struct Case {
    const char* what;
    QByteArray body;
    // A reference to one of the readings above, so those locals must be declared before the table
    // and outlive it.
    const Reading& reading;
    bool decodes;
  };
  // Cases come in groups that send the same odd value to a reading that skips the key and to one
  // that reads it. A price sent as the number 0.5 passes under none and fails under prices,
  // because priceUsd must be a text. A missing inner figure is accepted where a wrong type is not:
  // liquidity "{}" decodes, but a usd of "1500" in quotes does not.
  const Case cases[] = {
      {"every key as sent, read by no option", pair(), none, true},
      {"every key as sent, read in full", pair(), all, true},
      {"pair address missing, not read", pair({{"pairAddress", ""}}), none, true},
      {"pair address missing", pair({{"pairAddress", ""}}), pairAddress, false},
      {"pair address null", pair({{"pairAddress", "null"}}), pairAddress, false},
      {"pair address a number", pair({{"pairAddress", "7"}}), pairAddress, false},
      {"no quote token, not read", pair({{"quoteToken", ""}}), none, true},
      {"no quote token", pair({{"quoteToken", ""}}), quoteToken, false},
      {"quote token without address", pair({{"quoteToken", R"({"symbol": "WETH"})"}}), quoteToken, false},
      {"quote token without symbol, symbols not read", pair({{"quoteToken", R"({"address": "0xq1"})"}}), quoteToken,
       true},
      {"quote token without symbol, symbols optional", pair({{"quoteToken", R"({"address": "0xq1"})"}}),
       optionalSymbols, true},
      {"quote token without symbol, symbols required", pair({{"quoteToken", R"({"address": "0xq1"})"}}),
       requiredSymbols, false},
      {"base symbol null, optional", pair({{"baseToken", R"({"address": "0xB1", "symbol": null})"}}), optionalSymbols,
       true},
      {"base symbol null, required", pair({{"baseToken", R"({"address": "0xB1", "symbol": null})"}}), requiredSymbols,
       false},
      {"base symbol a number, not read", pair({{"baseToken", R"({"address": "0xB1", "symbol": 5})"}}), quoteToken,
       true},
      {"base symbol a number, optional", pair({{"baseToken", R"({"address": "0xB1", "symbol": 5})"}}), optionalSymbols,
       false},
      {"price a number, not read", pair({{"priceUsd", "0.5"}}), none, true},
      {"price a number", pair({{"priceUsd", "0.5"}}), prices, false},
      {"liquidity usd as text", pair({{"liquidity", R"({"usd": "1500"})"}}), prices, false},
      {"liquidity a text", pair({{"liquidity", R"("1500")"}}), prices, false},
      {"liquidity without usd", pair({{"liquidity", "{}"}}), prices, true},
      {"market cap as text, not read", pair({{"marketCap", R"("9000")"}}), prices, true},
      {"market cap as text", pair({{"marketCap", R"("9000")"}}), figures, false},
      {"volume h24 as text", pair({{"volume", R"({"h24": "20"})"}}), figures, false},
      {"price change a number", pair({{"priceChange", "3"}}), figures, false},
      {"price change without h24", pair({{"priceChange", R"({"h1": 1})"}}), figures, true},
      {"logo a number, not read", pair({{"info", R"({"imageUrl": 5})"}}), figures, true},
      {"logo a number", pair({{"info", R"({"imageUrl": 5})"}}), info, false},
      {"info a list", pair({{"info", "[]"}}), info, false},
      {"info null", pair({{"info", "null"}}), info, true},
      // What every reading requires.
      {"no chain id", pair({{"chainId", ""}}), none, false},
      {"chain id a number", pair({{"chainId", "7"}}), none, false},
      {"no base token", pair({{"baseToken", ""}}), none, false},
      {"base token without address", pair({{"baseToken", R"({"symbol": "MOON"})"}}), none, false},
      {"an object, not an array", R"({"pairs": []})", none, false},
      {"an element that is no object", "[1]", none, false},
      {"not JSON", "<html>", none, false},
      {"empty array", "[]", none, true},
  };
  for (const Case& c : cases) EXPECT_EQ(decodes(c.body, c.reading), c.decodes) << c.what;
}

TEST(TokenPair, KeysNotReadStayEmpty) {
  // Reads the unchanged pair with every option on, to show that the values land in their fields;
  // the cases above show only whether decoding succeeds.
  const QList<TokenPair> all = TokenPair::decodeList(pair(), {.pairAddress = true,
                                                              .quoteToken = true,
                                                              .symbols = Presence::required,
                                                              .prices = true,
                                                              .figures = true,
                                                              .info = true});
  // Must stop the test on failure, because the next line indexes the list.
  ASSERT_EQ(all.size(), 1);
  const TokenPair& p = all[0];
  EXPECT_EQ(p.chainId, QStringLiteral("robinhood"));
  EXPECT_EQ(p.pairAddress, QStringLiteral("0xaaaa"));
  EXPECT_EQ(p.baseToken.address, QStringLiteral("0xB1"));
  EXPECT_EQ(p.baseToken.symbol, QStringLiteral("MOON"));
  // ASSERT again, since the quote token is optional and is dereferenced right after; the same
  // holds for info below.
  ASSERT_TRUE(p.quoteToken);
  EXPECT_EQ(p.quoteToken->symbol, QStringLiteral("WETH"));
  EXPECT_EQ(p.priceUsd, QStringLiteral("0.5"));
  // The figures are lifted out of their objects: {"usd": 1500} becomes 1500 here, and volume and
  // priceChange take their h24 values.
  EXPECT_EQ(p.liquidity, 1500);
  EXPECT_EQ(p.volume, 20);
  EXPECT_EQ(p.priceChange, -3);
  EXPECT_EQ(p.marketCap, 9000);
  ASSERT_TRUE(p.info);
  EXPECT_EQ(p.info->imageUrl, QStringLiteral("https://i/a.png"));
  // The header was sent as JSON null, which reads as no value and not as an error.
  EXPECT_FALSE(p.info->header);

  // value(0) returns a copy, which is needed because the list is a temporary that is gone after
  // this line.
  const TokenPair bare = TokenPair::decodeList(pair(), {}).value(0);
  EXPECT_TRUE(bare.pairAddress.isEmpty());
  // The reply did send "MOON"; the symbol stays unset because this reading does not ask for
  // symbols.
  EXPECT_FALSE(bare.baseToken.symbol);
  EXPECT_FALSE(bare.quoteToken);
  EXPECT_FALSE(bare.priceUsd);
  EXPECT_FALSE(bare.liquidity);
  EXPECT_FALSE(bare.marketCap);
  EXPECT_FALSE(bare.info);
}

TEST(TokenPair, APlusSignCountsOnlyWhereTheReaderTakesIt) {
  struct Case {
    const char* text;
    // The price expected under each Sign; nullopt means the text gives no price.
    std::optional<double> minusOnly, either;
  };
  // Under either, one leading plus is allowed and the rest must be an unsigned number. "+-1" and
  // "++1" guard against dropping the plus and then parsing "-1" or "+1" as usual. "+inf" must give
  // nothing too, so a price is a finite number.
  const Case cases[] = {
      {"+3.5", std::nullopt, 3.5},
      {"-2", -2, -2},
      {"12", 12, 12},
      {"+-1", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {" +1", std::nullopt, std::nullopt},
      {"+inf", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TokenPair p;
    // Sets the text directly, without decoding, so that only the number parsing in price is
    // tested.
    p.priceUsd = QString::fromLatin1(c.text);
    EXPECT_EQ(p.price(TokenPair::Sign::minusOnly), c.minusOnly) << c.text;
    EXPECT_EQ(p.price(TokenPair::Sign::either), c.either) << c.text;
  }
  // A pair without a price text gives no price, rather than zero.
  EXPECT_FALSE(TokenPair().price(TokenPair::Sign::either));
}

}  // namespace
