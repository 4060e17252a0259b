/*
 * Checks how mentions and posts become calls, one per token, and how calls are rated and counted.
 * Promotion::group merges mentions with the account's live and deleted posts, adds posts that name
 * a Robinhood contract themselves, and sorts the result. A call starts without a quote; once it
 * has one, percent, thinCrash and matches work from the price then and now and the pool's
 * liquidity. CallSummary counts over a list of such calls. An own post is one whose repost flag is
 * false; a missing flag does not count as own.
 */
#include "scanner/CallSummary.h"
#include "scanner/Promotion.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
const QString b = QStringLiteral("0x1111111111111111111111111111111111111111");
const Date now = dateFromSeconds(1000);

XResult::Mention mention(std::optional<QString> chain, QString address, std::optional<QString> postId,
                         std::optional<QString> symbol = QStringLiteral("tok"), std::optional<QString> text = {}) {
  return {symbol, chain, address, std::nullopt, postId, std::nullopt, text};
}
XResult::Post post(QString id, std::optional<double> at, std::optional<bool> repost = false) {
  return {id, at, QStringLiteral("post ") + id, repost};
}

// Seven mentions give three calls: ETH and ethereum are one chain and the address ignores case,
// the three base mentions share a token, and the tron mention makes no call. The first mention's
// symbol wins, hence PEPE and not OTHER.
TEST(Promotion, GroupsMentionsIntoOneCallPerToken) {
  const QList<XResult::Post> posts{post("1", 200), post("3", 100)};
  const QList<XResult::Post> deleted{post("2", 150)};
  const QList<Promotion> calls = Promotion::group(
      {mention("ETH", a, "1", "pepe"), mention("ethereum", (QStringLiteral("0x") + a.mid(2).toUpper()), "2", "other"),
       mention("base", b, "9", std::nullopt, QStringLiteral("from the mention")), mention("base", b, std::nullopt),
       mention("base", b, std::nullopt), mention("tron", a, "3"), mention("robinhood", a, "8")},
      posts, deleted, now);
  ASSERT_EQ(calls.size(), 3);
  const Promotion& eth = calls[0];  // first post at 150
  EXPECT_EQ(eth.key, AssetKey::make("ethereum", a));
  EXPECT_EQ(eth.symbol, QStringLiteral("PEPE"));
  EXPECT_EQ(eth.sources.keys().size(), 2);
  EXPECT_EQ(eth.deleted, QSet<QString>{"2"});
  // Post 1 is dated 200 and the deleted post 2 is dated 150; deleted posts count here.
  EXPECT_EQ(eth.first(now), 150);
  // Undated calls last, by address.
  const Promotion& base = calls[1];
  EXPECT_EQ(base.key, AssetKey::make("base", b));
  EXPECT_EQ(base.symbol, QStringLiteral("—"));
  EXPECT_FALSE(base.hasOriginal());  // a post made from a mention is never the account's own
  // Post 9 is made from the mention's own text, so only the two mentions without a post id are
  // left over, both under one dash.
  EXPECT_EQ(base.unmatched, QSet<QString>{"—"});
  EXPECT_EQ(calls[2].key, AssetKey::make("robinhood", a));
  EXPECT_EQ(calls[2].unmatched, QSet<QString>{"8"});
  for (const Promotion& c : calls) EXPECT_FALSE(c.quote);
}

// None of the first four posts can date the call: a repost, one without a flag, one at 2000 when
// now is 1000, and one at 0.
TEST(Promotion, FirstIgnoresRepostsUnflaggedAndFuturePosts) {
  Promotion call{*AssetKey::make("base", a), "T", {}, {}, {}, {}};
  call.sources.insert("1", post("1", 50, true));
  call.sources.insert("2", post("2", 40, std::nullopt));
  call.sources.insert("3", post("3", 2000));
  call.sources.insert("4", post("4", 0));
  EXPECT_FALSE(call.first(now));
  call.sources.insert("5", post("5", 700));
  EXPECT_EQ(call.first(now), 700);
}

TEST(Promotion, PercentRiskAndFilters) {
  struct Case {
    const char* name;
    std::optional<double> then, liquidity, initialLP;
    double now;
    bool own;
    std::optional<double> percent;
    std::optional<bool> thin;
    std::vector<int> passes;  // filter codes 1 to 8 that pass
  };
  // percent is the change from then to now: 10 to 1 is -90, 100 to 11 is -89. A price of 0 on
  // either side, or no own post, gives none. thinCrash needs a fall of at least 90 % and a pool
  // that holds under 500 or has lost at least 90 % of its first liquidity: 5000 to 500 counts,
  // 5000 to 500.5 does not. Without a percentage or a liquidity it has no value, which differs
  // from false.
  const Case cases[] = {
      {"half", 2, 1000, std::nullopt, 1, true, -50, false, {5}},
      {"then 0", 0, 1000, std::nullopt, 1, true, std::nullopt, std::nullopt, {7}},
      {"now 0", 2, 1000, std::nullopt, 0, true, std::nullopt, std::nullopt, {7}},
      {"no own posts", 2, 1000, std::nullopt, 1, false, std::nullopt, std::nullopt, {}},
      {"flat", 1, 1000, std::nullopt, 1, true, 0, false, {6}},
      {"-90 thin pool", 10, 499, std::nullopt, 1, true, -90, true, {2, 5, 8}},
      {"-90 pool 500", 10, 500, std::nullopt, 1, true, -90, false, {2, 5}},
      {"-90 pool lost 90%", 10, 500, 5000, 1, true, -90, true, {2, 5, 8}},
      {"-90 pool lost 89.99%", 10, 500.5, 5000, 1, true, -90, false, {2, 5}},
      {"-89", 100, 1, std::nullopt, 11, true, -89, false, {5}},
      {"no liquidity", 2, std::nullopt, std::nullopt, 1, true, -50, std::nullopt, {5}},
      {"gain", 1, 1000, std::nullopt, 3, true, 200, false, {4}},
  };
  for (const Case& c : cases) {
    Promotion call{*AssetKey::make("base", a), "T", {}, {}, {}, {}};
    call.sources.insert("1", post("1", 10, c.own ? std::optional(false) : std::nullopt));
    call.quote = CallQuote{c.now, c.then, std::nullopt, c.liquidity, now, "pool", std::nullopt, c.initialLP};
    EXPECT_EQ(call.percent().has_value(), c.percent.has_value()) << c.name;
    if (c.percent && call.percent()) {
      EXPECT_NEAR(*call.percent(), *c.percent, 1e-9) << c.name;
    }
    EXPECT_EQ(call.thinCrash(), c.thin) << c.name;
    // In these rows code 2 passes for a fall of at least 90 %, 4 for a gain, 5 for a fall, 6 for
    // no change, 7 for own posts without a percentage and 8 for a thin crash. Codes 1 and 3 pass
    // for none of them.
    for (int f = 1; f <= 8; ++f)
      EXPECT_EQ(call.matches(f), std::find(c.passes.begin(), c.passes.end(), f) != c.passes.end())
          << c.name << " filter " << f;
    EXPECT_TRUE(call.matches(0) && call.matches(9)) << c.name;
  }
}

// A pool that drops to 0 has a real change of -100, but a first value of 0 or a negative liquidity
// gives none.
TEST(Promotion, LiquidityChange) {
  CallQuote q{1, std::nullopt, std::nullopt, 0, now, "p", std::nullopt, 1000};
  EXPECT_EQ(q.lpChange(), -100);
  q.initialLP = 0;
  EXPECT_FALSE(q.lpChange());
  q.initialLP = 1000;
  q.liquidity = -1;
  EXPECT_FALSE(q.lpChange());
}

// Network names count only as whole words, so Base conflicts and baseline does not. Wallet words,
// explorer links and pool paths conflict as well, while Robinhood Chain does not.
TEST(Promotion, ConflictingNetworks) {
  for (const char* text : {"on Base now", "ETH pair", "my wallet", "https://dexscreener.com/x", "see /pools/abc",
                           "https://etherscan.io/token", "кошелёк"})
    EXPECT_TRUE(Promotion::hasConflictingNetwork(QString::fromUtf8(text))) << text;
  for (const char* text : {"Robinhood Chain gem", "baseline", "ethos", "pooled"})
    EXPECT_FALSE(Promotion::hasConflictingNetwork(QString::fromUtf8(text))) << text;
}

TEST(Promotion, PostsNamingOneRobinhoodContractMakeCalls) {
  const QString c = QStringLiteral("0xAbCdEf0000000000000000000000000000000001");
  const QString lower = c.toLower();
  struct Case {
    const char* name;
    QString text;
    std::optional<double> at = 100;
    std::optional<QString> symbol;  // none: no call
  };
  const QString chain = QStringLiteral(" on Robinhood Chain");
  // Without a mention, a post makes a call only if it is dated above 0, names one distinct
  // address, points to Robinhood Chain by name or FOMO link, and names no other network. A single
  // distinct tag becomes the symbol; otherwise it is the first eight characters of the address as
  // posted, here 0xAbCdEf.
  const Case cases[] = {
      {"one tag, twice in other case", "$moon " + c + " $MOON" + chain, 100, QStringLiteral("MOON")},
      {"two tags", "$moon $sun " + c + chain, 100, c.left(8)},
      {"no tag", c + " robinhoodchain", 100, c.left(8)},
      {"FOMO link", "https://fomo.family/tokens/robinhood/" + c, 100, c.left(8)},
      {"FOMO host inside a word", "xfomo.family/tokens/robinhood/" + c, 100, std::nullopt},
      {"names Base too", c + chain + " and base", 100, std::nullopt},
      {"second address", c + " " + b + chain, 100, std::nullopt},
      {"same address twice", c + " " + lower + chain, 100, c.left(8)},
      {"posted at 0", c + chain, 0, std::nullopt},
      {"no time", c + chain, std::nullopt, std::nullopt},
      {"no chain named", c + " gem", 100, std::nullopt},
      {"no 0x at all", "Robinhood Chain gem", 100, std::nullopt},
  };
  for (const Case& k : cases) {
    const XResult::Post p{"7", k.at, k.text, false};
    const QList<Promotion> calls = Promotion::group({}, {p}, {}, now);
    ASSERT_EQ(calls.size(), k.symbol ? 1 : 0) << k.name;
    if (!k.symbol) continue;
    EXPECT_EQ(calls[0].key, AssetKey::make("robinhood", c)) << k.name;
    EXPECT_EQ(calls[0].symbol, *k.symbol) << k.name;
    EXPECT_TRUE(calls[0].hasOriginal()) << k.name;
  }

  // A repost makes a call without own posts; a deleted post is marked; a post a mention already
  // gave to the address, on whatever chain, makes no second call.
  const XResult::Post repost{"8", 100, "RT @x: " + c + chain, true};
  const XResult::Post gone{"9", 120, c + chain, false};
  const XResult::Post named{"10", 130, c + chain, false};
  const QList<Promotion> calls = Promotion::group({mention("tron", c, "10")}, {repost}, {gone, named}, now);
  // The tron mention makes no call itself but still claims post 10, which leaves posts 8 and 9.
  // The repost at 100 cannot date the call, so it starts at 120.
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(QSet<QString>(calls[0].sources.keyBegin(), calls[0].sources.keyEnd()), (QSet<QString>{"8", "9"}));
  EXPECT_EQ(calls[0].deleted, QSet<QString>{"9"});
  EXPECT_EQ(calls[0].first(now), 120);
}

TEST(Promotion, OrderIsNewestFirstUndatedLastTiesByAddress) {
  const QString low = QStringLiteral("0x0000000000000000000000000000000000000001");
  const QString high = QStringLiteral("0x0000000000000000000000000000000000000009");
  const QList<XResult::Post> posts{post("1", 200), post("2", 100), post("3", 100)};
  const QList<Promotion> calls = Promotion::group(
      {mention("base", a, "1"), mention("base", b, "9"), mention("base", high, "2"), mention("base", low, "3")}, posts,
      {}, now);
  QStringList order;
  for (const Promotion& c : calls) order.append(c.key.address());
  // a is dated 200 and comes first, low and high tie at 100 and go by address, and b comes last
  // because post 9 is not among the posts and gives it no date.
  EXPECT_EQ(order, (QStringList{a, low, high, b}));
}

TEST(CallSummary, CountsCallsWithOwnPosts) {
  EXPECT_EQ(CallSummary({}).priced(), 0);
  EXPECT_FALSE(CallSummary({}).winRate());
  auto call = [](int i, std::optional<double> then, double current, double liquidity = 1000,
                 std::optional<bool> own = false, QString text = QStringLiteral("gm")) {
    // The index is padded to 40 hex digits, which gives each call a well-formed address and so a
    // key of its own.
    Promotion p{*AssetKey::make("base", QStringLiteral("0x%1").arg(i, 40, 16, QLatin1Char('0'))), "T", {}, {}, {}, {}};
    p.sources.insert("p", XResult::Post{"p", 10, text, own});
    p.quote = CallQuote{current, then, std::nullopt, liquidity, now, "pool", std::nullopt, std::nullopt};
    return p;
  };
  // Calls 1 to 3 rise, call 4 falls from 10 to 0.5, call 5 is flat and call 6 has no earlier
  // price. Call 7 doubles, but its post has no repost flag, so it is excluded and the total is 6.
  QList<Promotion> calls{call(1, 1, 2),
                         call(2, 1, 3),
                         call(3, 1, 4, 1000, false, "#ad"),
                         call(4, 10, 0.5, 100),
                         call(5, 1, 1),
                         call(6, std::nullopt, 1),
                         call(7, 1, 2, 1000, std::nullopt)};
  calls[1].deleted.insert("p");
  const CallSummary s(calls);
  EXPECT_EQ(s.up, 3);
  EXPECT_EQ(s.down, 1);
  EXPECT_EQ(s.flat, 1);
  EXPECT_EQ(s.crashes, 1);
  EXPECT_EQ(s.unknown, 1);
  EXPECT_EQ(s.total, 6);
  EXPECT_EQ(s.excluded, 1);
  EXPECT_EQ(s.flagged, 1);   // -95 % in a 100 USD pool
  EXPECT_EQ(s.assessed, 5);  // the unpriced call has no flag
  EXPECT_EQ(s.ads, 1);
  EXPECT_EQ(s.removed, 1);
  EXPECT_EQ(s.priced(), 5);
  // Three rises out of five priced calls. Flat calls count in the divisor, so a single flat call
  // gives 0, whereas an empty list gives no rate.
  EXPECT_EQ(s.winRate(), 0.6);
  EXPECT_EQ(CallSummary({call(1, 1, 1)}).winRate(), 0.0);
}

}  // namespace
