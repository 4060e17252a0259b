// The artwork address policy and the two readers of one token's pictures.
#include "dex/DEXArtwork.h"
#include "model/WebHosts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The address the readers are asked for, in lower case. Replies below spell it in capitals and
// still match, but the screener finds nothing when its own argument is in capitals, so a caller
// has to lower the address first.
const QString token = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// Each row goes through link on its own, which answers with the address or with nothing and never
// with a repaired form.
TEST(DEXArtwork, LinkPassesOnlySecureAddressesOnTheAllowedHosts) {
  struct Case {
    QString raw;
    bool passes;
  };
  // The host is compared without regard to case, but the scheme must be a lower-case https. Any
  // port part is refused, even the default 443 or a bare colon, and so are a fragment and a user
  // name. A host must match in full: neither a subdomain, nor the parent domain, nor a longer name
  // that begins with an allowed host gets through. A query is fine.
  const Case cases[] = {
      {"https://dd.dexscreener.com/ds-data/tokens/robinhood/a.png?size=lg", true},
      {"https://DD.DexScreener.com/ds-data/A.PNG", true},
      {"https://assets.coingecko.com/coins/images/1/large/a.png", true},
      {"https://coin-images.coingecko.com/x.webp", true},
      {"https://assets.geckoterminal.com/x/y.jpg", true},
      {"https://dd.dexscreener.com:443/a.png", false},
      {"https://dd.dexscreener.com:/a.png", false},
      {"https://dd.dexscreener.com/a.png#top", false},
      {"https://user@dd.dexscreener.com/a.png", false},
      {"https://user:pw@dd.dexscreener.com/a.png", false},
      {"HTTPS://dd.dexscreener.com/a.png", false},
      {"http://dd.dexscreener.com/a.png", false},
      {"https://cdn.dd.dexscreener.com/a.png", false},
      {"https://dexscreener.com/a.png", false},
      {"https://dd.dexscreener.com.evil.example/a.png", false},
      {"//dd.dexscreener.com/a.png", false},
      {"/a.png", false},
      {"https:///a.png", false},
      {"https://dd.dexscreener.com/a b.png", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto out = DEXArtwork::link(c.raw);
    EXPECT_EQ(out.has_value(), c.passes) << c.raw;
    // What passes comes back exactly as written.
    if (out) {
      EXPECT_EQ(*out, c.raw);
    }
  }
  // An absent address gives an absent result, so a reader can hand on an optional field without
  // testing it first.
  EXPECT_FALSE(DEXArtwork::link(std::nullopt));
  const QString base = QStringLiteral("https://dd.dexscreener.com/");
  // The limit counts the whole address. The base is 27 characters, so 1172 more make 1199, which
  // passes, and one more makes 1200, which is refused.
  EXPECT_TRUE(DEXArtwork::link(base + QString(1199 - base.size(), u'a')));
  EXPECT_FALSE(DEXArtwork::link(base + QString(1200 - base.size(), u'a')));
}

TEST(DEXArtwork, TheAllowedHostsAreSettings) {
  // The hosts are shared by the whole process and link reads them on each call, so this copy has
  // to be put back at the end or later tests would run with the hosts set here.
  const WebHosts before = WebHosts::current();
  MemorySettingsStore store;
  // A host set with capitals still matches the lower-case address below. It replaces the built-in
  // host rather than joining it, which is why the dd.dexscreener.com address is refused
  // afterwards.
  store.set("dexScreenerImageHost", QStringLiteral("Pictures.Example"));
  // A value with a scheme and a path is not a bare host. It is ignored, and the built-in host for
  // that setting stays allowed.
  store.set("coinGeckoImageHost", QStringLiteral("https://bad.example/path"));
  WebHosts::load(store);
  EXPECT_TRUE(DEXArtwork::link(QStringLiteral("https://pictures.example/a.png")));
  EXPECT_FALSE(DEXArtwork::link(QStringLiteral("https://dd.dexscreener.com/a.png")));
  EXPECT_TRUE(DEXArtwork::link(QStringLiteral("https://coin-images.coingecko.com/a.png")));
  WebHosts::set(before);
}

// Builds one pair of a screener reply. The info argument is raw JSON: a null pointer leaves the
// key out, while the text "null" writes the key with a null value, and the reader must cope with
// both. Nothing is escaped, so callers pass plain text only.
QByteArray pair(const char* chain, const QString& base, const char* info) {
  return QByteArray(R"({"chainId": ")") + chain + R"(", "dexId": "uniswap", "pairAddress": "0xaaaa",
   "baseToken": {"address": ")" +
         base.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": "WETH"},
   "quoteToken": {"address": "0x1111111111111111111111111111111111111111", "symbol": "USDC"},
   "priceUsd": "1")" +
         (info ? QByteArray(R"(, "info": )") + info : QByteArray()) + "}";
}

TEST(DEXArtwork, ScreenerTakesTheFirstMatchingPairWithAUsablePicture) {
  // Here only the image address passes link; the header is on a host that is not allowed.
  const char* logo = R"({"imageUrl": "https://dd.dexscreener.com/logo.png", "header": "https://evil.example/h.png",
                         "openGraph": "https://dd.dexscreener.com/og.png", "websites": [], "socials": []})";
  // The reverse case: the image fails for its http scheme and the header passes.
  const char* header =
      R"({"imageUrl": "http://dd.dexscreener.com/logo.png", "header": "https://dd.dexscreener.com/h.png"})";
  struct Case {
    const char* what;
    QByteArray body;
    // Both empty means that no artwork at all is expected for the body.
    std::optional<QString> imageUrl, headerUrl;
  };
  const QString mixed = QStringLiteral("0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73");
  // One usable picture is enough to choose a pair, and then both addresses come back as the reply
  // wrote them, including the one link would refuse. The caller still has to pass each through
  // link. In the second row the first pair wins by its header, and the better logo of the second
  // pair is not merged in. A single element without chainId voids the whole reply, although the
  // pair before it is good.
  const Case cases[] = {
      {"logo", "[" + pair("robinhood", mixed, logo) + "]", "https://dd.dexscreener.com/logo.png",
       "https://evil.example/h.png"},
      {"header first, logo second", "[" + pair("robinhood", token, header) + "," + pair("robinhood", token, logo) + "]",
       "http://dd.dexscreener.com/logo.png", "https://dd.dexscreener.com/h.png"},
      {"another chain", "[" + pair("base", token, logo) + "]", {}, {}},
      {"nothing usable", "[" + pair("robinhood", token, R"({"imageUrl": "http://x/a.png"})") + "]", {}, {}},
      {"no info", "[" + pair("robinhood", token, nullptr) + "," + pair("robinhood", token, "null") + "]", {}, {}},
      {"one element without chainId",
       "[" + pair("robinhood", token, logo) + R"(, {"baseToken": {"address": "0x1"}}])",
       {},
       {}},
      {"info of the wrong type", "[" + pair("robinhood", token, R"({"imageUrl": 5})") + "]", {}, {}},
      {"an object, not an array", R"({"pairs": []})", {}, {}},
  };
  for (const Case& c : cases) {
    const auto art = DEXArtwork::screener(c.body, token);
    EXPECT_EQ(art.has_value(), c.imageUrl.has_value() || c.headerUrl.has_value()) << c.what;
    if (art) {
      EXPECT_EQ(art->imageUrl, c.imageUrl) << c.what;
      EXPECT_EQ(art->header, c.headerUrl) << c.what;
    }
  }
  // The same body that matched above gives nothing here: the reply's address may be in any case,
  // but the argument is compared as given.
  EXPECT_FALSE(DEXArtwork::screener("[" + pair("robinhood", token, logo) + "]", mixed));
}

// The pictures need only the chain and the base token's address beside "info": a pair that the
// quote would refuse still gives its artwork.
TEST(DEXArtwork, ScreenerReadsNothingButTheChainTheBaseAddressAndInfo) {
  const QByteArray body = R"([{"chainId": "robinhood", "baseToken": {"address": ")" + token.toUtf8() +
                          R"(", "symbol": 5}, "priceUsd": 1, "liquidity": "x", "marketCap": "y",
    "info": {"imageUrl": "https://dd.dexscreener.com/logo.png"}}])";
  const auto art = DEXArtwork::screener(body, token);
  // A fatal check, because the next line dereferences the result.
  ASSERT_TRUE(art);
  EXPECT_EQ(art->imageUrl, QStringLiteral("https://dd.dexscreener.com/logo.png"));
}

TEST(DEXArtwork, GeckoReadsTheTokensOwnRecord) {
  // The image is raw JSON too, so callers supply their own quotes or a plain null.
  const auto reply = [](const QString& id, const QString& address, const char* image) {
    return QByteArray(R"({"data": {"id": ")") + id.toUtf8() + R"(", "type": "token", "attributes": {"address": ")" +
           address.toUtf8() + R"(", "name": "Wrapped Ether", "symbol": "WETH", "decimals": 18, "image_url": )" + image +
           R"(, "coingecko_coin_id": "weth", "total_supply": "1", "price_usd": "3000"}, "relationships": {"top_pools": {"data": []}}}})";
  };
  const QString upper = QStringLiteral("0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73");
  // Both the network prefix of the id and the address may be in capitals and still match the
  // lower-case token.
  EXPECT_EQ(DEXArtwork::gecko(reply("ROBINHOOD_" + upper, upper, R"("https://assets.geckoterminal.com/w.png")"), token),
            QStringLiteral("https://assets.geckoterminal.com/w.png"));
  EXPECT_FALSE(DEXArtwork::gecko(reply("eth_" + token, token, R"("https://assets.geckoterminal.com/w.png")"), token));
  // The id names the right token but the address attribute does not. Both must agree before the
  // picture is taken.
  EXPECT_FALSE(
      DEXArtwork::gecko(reply("robinhood_" + token, QStringLiteral("0x1111111111111111111111111111111111111111"),
                              R"("https://assets.geckoterminal.com/w.png")"),
                        token));
  EXPECT_FALSE(DEXArtwork::gecko(reply("robinhood_" + token, token, "null"), token));
  // This reader returns a single address, and one on a host that is not allowed counts as no
  // picture.
  EXPECT_FALSE(DEXArtwork::gecko(reply("robinhood_" + token, token, R"("https://evil.example/w.png")"), token));
  EXPECT_FALSE(DEXArtwork::gecko("not json", token));
}

}  // namespace
