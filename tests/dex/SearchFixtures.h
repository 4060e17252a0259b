/*
 * Supplies fixed JSON reply bodies and the addresses that occur in them, so that tests can feed a
 * decoder and compare its result with a named constant. The bodies describe overlapping markets:
 * the same two robinhood pools turn up in each, with differences in letter case, missing members
 * and token sides. Every call returns a new QByteArray, which a test may edit without touching
 * another test's copy. Addresses are typed out again inside the bodies, so a changed constant has
 * to be changed there too.
 */
#pragma once
// Replies in the documented shapes of GeckoTerminal's pool search (JSON:API, with the fields the
// public API sends beside the ones we read) and DEX Screener's search and token pairs.

#include <QByteArray>
#include <QString>

namespace fixtures {

// Lower case, while some bodies spell this address in capitals. A comparison with a decoded
// address therefore holds only once both sides have the same case.
inline const QString weth = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
// Made of digits alone, like the copycat's address below, so letter case can't affect a match on
// it.
inline const QString usdc = QStringLiteral("0x1111111111111111111111111111111111111111");
// Its symbol in the bodies is "weth", equal to the real token's when case is ignored. The address
// is what tells the two apart.
inline const QString fakeWeth = QStringLiteral("0x2222222222222222222222222222222222222222");
// The GeckoTerminal body writes this pool's address attribute in capitals but its id in lower
// case, so the two differ as plain text.
inline const QString pool1 = QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
// The sides of this pool depend on the body: USDC against WETH in the GeckoTerminal search, USDC
// against the copycat in the DEX Screener search, and WETH against the copycat in the token pairs.
inline const QString pool2 = QStringLiteral("0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");

// Two pools of WETH (one against USDC, one against a copycat "WETH"); the copycat's only pool
// has a negative reserve.
inline QByteArray geckoTerminalSearch() {
  // Amounts are strings here, and a pool names its tokens by ids that point into "included". The
  // second pool writes its quote id in capitals while the included entry is in lower case, so an
  // exact lookup would miss it. The third pool has no price change or volume, and its base token
  // has no name or image. PoolsTest counts three pools in this body, so adding one breaks that
  // test. The raw string ends at the first closing parenthesis followed by a double quote, so no
  // value may end in that parenthesis.
  return R"({
  "data": [
    {"id": "robinhood_0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "type": "pool",
     "attributes": {"base_token_price_usd": "3012.55", "base_token_price_native_currency": "1.0",
       "quote_token_price_usd": "1.0", "address": "0xAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
       "name": "WETH / USDC 0.05%", "pool_created_at": "2025-07-01T10:00:00Z", "fdv_usd": "1200000",
       "market_cap_usd": "1000000.5", "price_change_percentage": {"m5": "0", "h1": "0.2", "h6": "-1", "h24": "2.5"},
       "transactions": {"m5": {"buys": 1, "sells": 0, "buyers": 1, "sellers": 0}},
       "volume_usd": {"m5": "10", "h1": "100", "h6": "600", "h24": "2400.75"}, "reserve_in_usd": "50000.25"},
     "relationships": {"base_token": {"data": {"id": "robinhood_0x0bd7d308f8e1639fab988df18a8011f41eacad73", "type": "token"}},
       "quote_token": {"data": {"id": "robinhood_0x1111111111111111111111111111111111111111", "type": "token"}},
       "dex": {"data": {"id": "uniswap-v3-robinhood", "type": "dex"}}}},
    {"id": "robinhood_0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "type": "pool",
     "attributes": {"address": "0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "name": "USDC / WETH",
       "market_cap_usd": null, "price_change_percentage": {"h24": "-3"}, "volume_usd": {"h24": "12"},
       "reserve_in_usd": "900"},
     "relationships": {"base_token": {"data": {"id": "robinhood_0x1111111111111111111111111111111111111111", "type": "token"}},
       "quote_token": {"data": {"id": "robinhood_0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73", "type": "token"}},
       "dex": {"data": {"id": "pancake-swap-robinhood", "type": "dex"}}}},
    {"id": "robinhood_0xcccccccccccccccccccccccccccccccccccccccc", "type": "pool",
     "attributes": {"address": "0xcccccccccccccccccccccccccccccccccccccccc", "name": "WETH / USDC", "reserve_in_usd": "-5"},
     "relationships": {"base_token": {"data": {"id": "robinhood_0x2222222222222222222222222222222222222222", "type": "token"}},
       "quote_token": {"data": {"id": "robinhood_0x1111111111111111111111111111111111111111", "type": "token"}},
       "dex": {"data": {"id": "uniswap-v2-robinhood", "type": "dex"}}}}
  ],
  "included": [
    {"id": "robinhood_0x0bd7d308f8e1639fab988df18a8011f41eacad73", "type": "token",
     "attributes": {"address": "0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73", "name": "Wrapped Ether", "symbol": "WETH",
       "image_url": "https://assets.example/weth.png", "coingecko_coin_id": "weth", "decimals": 18}},
    {"id": "robinhood_0x1111111111111111111111111111111111111111", "type": "token",
     "attributes": {"address": "0x1111111111111111111111111111111111111111", "name": "USD Coin", "symbol": "USDC",
       "image_url": null, "coingecko_coin_id": null, "decimals": 6}},
    {"id": "robinhood_0x2222222222222222222222222222222222222222", "type": "token",
     "attributes": {"address": "0x2222222222222222222222222222222222222222", "symbol": "weth"}}
  ]
})";
}

// The third pair is on another chain, has no quote token and holds by far the most liquidity:
// 9000000 against 50000.25 and 900. Code that ranks by liquidity before it filters by chain would
// put it first.
inline QByteArray dexScreenerSearch() {
  // Liquidity, volume and change are JSON numbers here while the prices are strings, the reverse
  // of GeckoTerminal's all-string amounts. The second pair leaves out volume, change and market
  // cap, and its image goes with USDC, the base token.
  return R"({
  "schemaVersion": "1.0.0",
  "pairs": [
    {"chainId": "robinhood", "dexId": "uniswap", "url": "https://dexscreener.example/robinhood/0xaaaa",
     "pairAddress": "0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "labels": ["v3"],
     "baseToken": {"address": "0x0bd7d308f8e1639fab988df18a8011f41eacad73", "name": "Wrapped Ether", "symbol": "WETH"},
     "quoteToken": {"address": "0x1111111111111111111111111111111111111111", "name": "USD Coin", "symbol": "USDC"},
     "priceNative": "1", "priceUsd": "3012.55", "txns": {"h24": {"buys": 10, "sells": 4}},
     "volume": {"h24": 2400.75}, "priceChange": {"h24": 2.5},
     "liquidity": {"usd": 50000.25, "base": 8.3, "quote": 25000}, "fdv": 1200000, "marketCap": 1000000,
     "pairCreatedAt": 1751364000000,
     "info": {"imageUrl": "https://assets.example/weth.png", "header": "https://assets.example/h.png",
       "openGraph": "https://assets.example/og.png", "websites": [{"label": "Website", "url": "https://weth.example"}],
       "socials": [{"type": "twitter", "url": "https://x.com/weth"}]},
     "boosts": {"active": 0}},
    {"chainId": "robinhood", "dexId": "pancakeswap", "pairAddress": "0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
     "baseToken": {"address": "0x1111111111111111111111111111111111111111", "name": "USD Coin", "symbol": "USDC"},
     "quoteToken": {"address": "0x2222222222222222222222222222222222222222", "symbol": "weth"},
     "priceUsd": "1.0", "liquidity": {"usd": 900},
     "info": {"imageUrl": "https://assets.example/usdc.png"}},
    {"chainId": "base", "dexId": "uniswap", "pairAddress": "0xdddddddddddddddddddddddddddddddddddddddd",
     "baseToken": {"address": "0x3333333333333333333333333333333333333333", "name": "WETH on Base", "symbol": "WETH"},
     "priceUsd": "3010", "liquidity": {"usd": 9000000}}
  ]
})";
}

// DEX Screener's token pairs for WETH: an array of pair objects.
inline QByteArray tokenPairs() {
  // The top level is the array itself, with no "pairs" object around it. WETH is the base of all
  // three pairs, once written in capitals. The ethereum pair repeats the token addresses of the
  // first with far more liquidity, so the chain has to be checked as well as the address. The
  // price 3011.00000000000001 has more digits than a double can hold: neighbouring doubles there
  // lie about 4.5e-13 apart, so it reads as exactly 3011, and only the text keeps the last digit.
  return R"([
  {"chainId": "robinhood", "dexId": "uniswap", "pairAddress": "0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
   "baseToken": {"address": "0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73", "name": "Wrapped Ether", "symbol": "WETH"},
   "quoteToken": {"address": "0x1111111111111111111111111111111111111111", "name": "USD Coin", "symbol": "USDC"},
   "priceNative": "1", "priceUsd": "3012.55", "volume": {"h24": 2400.75, "h6": 600}, "priceChange": {"h24": 2.5},
   "liquidity": {"usd": 50000.25, "base": 8.3, "quote": 25000}, "fdv": 1200000, "marketCap": 1000000,
   "info": {"imageUrl": "https://assets.example/weth.png"}},
  {"chainId": "robinhood", "dexId": "pancakeswap", "pairAddress": "0xbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
   "baseToken": {"address": "0x0bd7d308f8e1639fab988df18a8011f41eacad73", "name": "Wrapped Ether", "symbol": "WETH"},
   "quoteToken": {"address": "0x2222222222222222222222222222222222222222", "symbol": "weth"},
   "priceUsd": "3011.00000000000001", "liquidity": {"usd": 1000}},
  {"chainId": "ethereum", "dexId": "uniswap", "pairAddress": "0xdddddddddddddddddddddddddddddddddddddddd",
   "baseToken": {"address": "0x0bd7d308f8e1639fab988df18a8011f41eacad73", "symbol": "WETH"},
   "quoteToken": {"address": "0x1111111111111111111111111111111111111111", "symbol": "USDC"},
   "priceUsd": "3000", "liquidity": {"usd": 99999999}}
])";
}

}  // namespace fixtures
