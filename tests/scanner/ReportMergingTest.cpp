/*
 * Feeds hand-built pages into a ScannerModel and checks the hits, mentions, calls and quotes it
 * makes of them. accept takes one page of one kind of report, rebuild joins token mentions to
 * posts by post id into calls, and refreshPrices gives those calls quotes from the price double.
 * The doubles answer inside the call unless their hold flag is set, so a test can read the model
 * on the next line.
 */
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
const QString b = QStringLiteral("0x1111111111111111111111111111111111111111");

XResult postsPage(QList<XResult::Post> posts) {
  XResult r{"alice"};
  r.posts = std::move(posts);
  return r;
}
XResult::Post post(const QString& id, const QString& text, double at = 100) {
  return {id, at, text, false};
}
XResult::Mention mention(const QString& address, const QString& postId, const QString& symbol = "moon") {
  return {symbol, QStringLiteral("robinhood"), address, std::nullopt, postId, std::nullopt, std::nullopt};
}
XResult tokensPage(QList<XResult::Mention> mentions) {
  XResult r{"alice"};
  r.mentions = std::move(mentions);
  return r;
}
// The price at post time and the first liquidity start out empty, so a test that finds either
// filled knows the model put it there.
CallQuote quote(const QString& pool, double now, std::optional<double> liquidity = 1000) {
  return CallQuote{now,  std::nullopt,           std::nullopt, liquidity, dateFromSeconds(1),
                   pool, QStringLiteral("MOON"), std::nullopt};
}

// Each post carries address a in its text, so however many pages come in there is one hit, and its
// source count must equal the number of posts kept. In the second case page 2 arrives first and
// page 1 then drops it, which leaves one post and one source.
TEST(Accept, PostsPagesByNumber) {
  struct Case {
    const char* name;
    std::vector<std::pair<qint64, QString>> pages;  // page, the id of its one post
    QStringList ids;
  };
  const Case cases[] = {
      {"1, 3, 2 read in order", {{1, "a"}, {3, "c"}, {2, "b"}}, {"a", "b", "c"}},
      {"page 1 starts afresh", {{2, "b"}, {1, "a"}}, {"a"}},
      {"a page again replaces it", {{1, "a"}, {2, "b"}, {2, "B"}}, {"a", "B"}},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    ScannerModel& s = *r.s;
    for (const auto& [number, id] : c.pages) s.accept(postsPage({post(id, a)}), XReport::addresses, number);
    QStringList got;
    for (const auto& p : s.posts()) got.append(p.id);
    EXPECT_EQ(got, c.ids) << c.name;
    ASSERT_EQ(s.hits->size(), 1) << c.name;
    EXPECT_EQ(s.hits->at(0).sources.size(), c.ids.size()) << c.name;
  }
}

TEST(Accept, EachKindTouchesOnlyItsFields) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.accept(postsPage({post("1", a), post("2", b)}), XReport::addresses, 1);
  s.accept(postsPage({post("3", b)}), XReport::addresses, 2);
  s.verifiedMentions = {mention(b, "5")};
  XResult empty{"alice"};
  s.accept(empty, XReport::addresses, 2);  // a page without posts is an empty page
  EXPECT_EQ(s.hits->size(), 2);
  // Post 3 gave b a second source. The empty page 2 replaces the one that held it, so b falls back
  // from two sources to the single post on page 1.
  EXPECT_EQ(s.hits->at(1).sources.size(), 1);
  EXPECT_EQ(s.verifiedMentions.size(), 1);  // only page 1 drops them

  s.expandedAddress = a;
  s.issues = {{XReport::names, "old"}, {XReport::deleted, "kept"}};
  const auto hits = s.hits.get();
  s.accept(XResult{"alice"}, XReport::names, 1);
  EXPECT_FALSE(s.expandedAddress.get());
  EXPECT_EQ(s.hits.get(), hits);
  EXPECT_EQ(s.issues.get(), (QHash<XReport, QString>{{XReport::deleted, "kept"}}));
  EXPECT_EQ(s.checked->value(XReport::names), r.clock.now());

  s.accept(postsPage({post("9", b)}), XReport::deleted, 1);
  ASSERT_EQ(s.deletedHits->size(), 1);
  s.accept(XResult{"alice"}, XReport::deleted, 1);
  EXPECT_TRUE(s.deletedHits->isEmpty());  // each deleted report replaces the last

  s.accept(tokensPage({mention(a, "1")}), XReport::tokens, 2);
  s.accept(tokensPage({mention(b, "2")}), XReport::tokens, 1);
  EXPECT_EQ(s.mentions().size(), 1);
  EXPECT_TRUE(s.pending->isEmpty());
}

TEST(Rebuild, KeepsAQuoteWhileTheFirstPostTimeStays) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.rebuild();
  EXPECT_TRUE(s.calls->isEmpty());
  // The text "x" holds no address, so the call below can come from the mention alone, which takes
  // its time, 500, from the post with the same id.
  s.accept(postsPage({post("1", "x", 500)}), XReport::addresses, 1);
  s.accept(tokensPage({mention(a, "1")}), XReport::tokens, 1);
  s.rebuild();
  ASSERT_EQ(s.calls->size(), 1);
  s.calls.modify([](auto& c) { c[0].quote = quote("pool", 2); });
  s.rebuild();
  EXPECT_TRUE(s.calls->at(0).quote);
  // An earlier post of the same token arrives on a later page: the call's time moves.
  s.accept(postsPage({post("2", "y", 400)}), XReport::addresses, 2);
  // Token a now has posts at 500 and 400. The call moves to 400, and a quote tied to the price at
  // 500 no longer fits it, so rebuild drops the quote.
  s.accept(tokensPage({mention(a, "2")}), XReport::tokens, 2);
  s.rebuild();
  EXPECT_FALSE(s.calls->at(0).quote);
}

// Two calls ready for pricing: a posted at 500 and quoted at 2, b posted at 300 and quoted at 5.
// The post-time price is 1 for both.
struct PricedRig : ScannerRig {
  PricedRig() {
    s->accept(postsPage({post("1", "x", 500), post("2", "y", 300)}), XReport::addresses, 1);
    s->accept(tokensPage({mention(a, "1"), mention(b, "2", "sun")}), XReport::tokens, 1);
    prices->quotes.insert(*AssetKey::make("robinhood", a), quote("pool-a", 2));
    prices->quotes.insert(*AssetKey::make("robinhood", b), quote("pool-b", 5));
    prices->then = [](const AssetKey&) { return 1.0; };
  }
  const Promotion& call(const QString& address) {
    for (const Promotion& c : s->calls.get())
      if (c.key.address() == address) return c;
    throw std::runtime_error("no call");
  }
};

TEST(RefreshPrices, LatestQuotesThenPostTimePrices) {
  PricedRig r;
  ScannerModel& s = *r.s;
  s.refreshPrices();
  EXPECT_FALSE(s.pricing.get());
  ASSERT_EQ(r.prices->latestCalls.size(), 1u);
  EXPECT_EQ(r.prices->latestCalls[0].size(), 2);
  ASSERT_EQ(r.prices->historyCalls.size(), 2u);
  EXPECT_EQ(r.prices->historyCalls[0].second, 500);  // newest call first
  EXPECT_EQ(r.call(a).quote->then, 1.0);
  // From 1 at post time to 2 now: (2 - 1) / 1 is a gain of 100 percent.
  EXPECT_EQ(r.call(a).percent(), 100);

  // Same pool: the post-time price and the first liquidity carry over; nothing is asked again.
  r.prices->quotes[*AssetKey::make("robinhood", a)] = quote("pool-a", 3, 700);
  // Another pool: a whole new quote, asked again for its post-time price.
  r.prices->quotes[*AssetKey::make("robinhood", b)] = quote("pool-c", 4);
  // The old quote had no first liquidity: its liquidity becomes it.
  s.refreshPrices();
  EXPECT_EQ(r.call(a).quote->now, 3);
  EXPECT_EQ(r.call(a).quote->then, 1.0);
  // 1000 is the liquidity of the first refresh, kept as the reference while the pool's liquidity
  // now reads 700.
  EXPECT_EQ(r.call(a).quote->initialLP, 1000);
  EXPECT_EQ(r.call(b).quote->pool, QStringLiteral("pool-c"));
  EXPECT_FALSE(r.call(b).quote->initialLP);
  ASSERT_EQ(r.prices->historyCalls.size(), 3u);
  EXPECT_EQ(r.prices->historyCalls[2].first, *AssetKey::make("robinhood", b));

  // The market stops quoting a token: the call loses its quote.
  r.prices->quotes.remove(*AssetKey::make("robinhood", b));
  s.refreshPrices();
  EXPECT_FALSE(r.call(b).quote);
}

TEST(RefreshPrices, NoKeysNoRequestAndTwoQuickRefreshes) {
  ScannerRig empty;
  // Raised by hand, so that finding it lowered shows that a refresh without keys ends the pricing
  // state itself.
  empty.s->pricing = true;
  empty.s->refreshPrices();
  EXPECT_FALSE(empty.s->pricing.get());
  EXPECT_TRUE(empty.prices->latestCalls.empty());

  PricedRig r;
  r.prices->hold = true;
  r.s->refreshPrices();
  r.s->refreshPrices();
  ASSERT_EQ(r.prices->heldLatest.size(), 2u);
  EXPECT_TRUE(r.s->pricing.get());
  // The second refresh has replaced the first, so this late answer must neither give a call its
  // quote nor lower pricing while the second still waits.
  r.prices->heldLatest[0]->answer({{*AssetKey::make("robinhood", a), quote("late", 9)}});
  EXPECT_TRUE(r.s->pricing.get());  // the first task ends silently
  EXPECT_FALSE(r.call(a).quote);
  r.prices->heldLatest[1]->answer({{*AssetKey::make("robinhood", a), quote("pool-a", 2)}});
  EXPECT_FALSE(r.s->pricing.get());
  EXPECT_EQ(r.call(a).quote->pool, QStringLiteral("pool-a"));
}

TEST(RefreshPrices, PublicPostsBecomeVerifiedMentions) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  QList<XResult::Post> posts;
  for (int i = 0; i < 40; ++i) {
    // Pads the number to 40 hex digits: i = 0 gives an address ending in 01 and i = 39 one ending
    // in 28. None of them has a mention, so these public posts are candidates for verification.
    const QString address = QStringLiteral("0x%1").arg(i + 1, 40, 16, QChar(u'0'));
    posts.append(post(QString::number(100 + i), QStringLiteral("CA: ") + address));
    s.publicIDs.insert(QString::number(100 + i));
  }
  posts.append(post("covered", QStringLiteral("CA: ") + a));
  s.publicIDs.insert("covered");
  s.accept(postsPage(posts), XReport::addresses, 1);
  // The mention names b, not the a in the post's text. Its post id alone is enough to take the
  // post out of the candidates.
  s.accept(tokensPage({mention(b, "covered")}), XReport::tokens, 1);
  for (const auto& p : posts)
    if (auto k = AssetKey::make("robinhood", PostAddress::extract(*p.text).front()))
      r.prices->quotes.insert(*k, quote("pool", 1));
  s.refreshPrices();
  ASSERT_EQ(r.prices->latestCalls.size(), 1u);
  EXPECT_EQ(r.prices->latestCalls[0].size(), 31);  // the call's token and the first 30 candidates
  EXPECT_EQ(s.verifiedMentions.size(), 30);
  // 30 verified mentions plus the call on b, which stays although the price double has no quote
  // for it.
  EXPECT_EQ(s.calls->size(), 31);
  EXPECT_FALSE(r.prices->latestCalls[0].contains(*AssetKey::make("robinhood", a)));  // covered by a mention
}

TEST(Stop, WhatItClearsAndKeeps) {
  ScannerRig r;
  // Keeps the projects request open, so stop finds something to cancel.
  r.projectsTransport->hold = true;
  ScannerModel& s = r.scanned();
  EXPECT_EQ(s.status.get(), QStringLiteral("…"));
  s.robinActive = true;
  s.mentionSymbol = QStringLiteral("MOON");
  s.localInput = QStringLiteral("x");
  s.pricing = true;
  s.stop();
  EXPECT_EQ(s.status.get(), QStringLiteral("Unavailable"));
  EXPECT_FALSE(s.robinActive.get() || s.mentionSymbol.get() || s.pricing.get());
  EXPECT_TRUE(s.handle->isEmpty() && s.input->isEmpty() && s.localInput->isEmpty());
  EXPECT_TRUE(r.projectsTransport->open()[0].token.cancelled());
}

}  // namespace
