/*
 * Tests how an account report is decoded, how report names map to XReport, and how addresses and
 * tags are picked out of mentions and posts. decodeOutcome turns the result or exception of
 * XResult::decode into an Outcome, so a table can compare them. The address and tag tests skip
 * decoding and build their values directly.
 */
#include "model/XResult.h"
#include "platform/JsonReader.h"
#include "platform/ResponseError.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// json stands for a reply whose syntax or types are wrong, cannotParse for a readable one that
// names another account or lacks what the report needs.
enum class Outcome { accepted, json, cannotParse };

// out is written on success alone, so callers check for accepted before they read it. An exception
// of another type is not caught and fails the test.
Outcome decodeOutcome(const QByteArray& body, const QString& handle, XReport report, XResult* out = nullptr) {
  try {
    XResult r = XResult::decode(body, handle, report);
    if (out) *out = r;
    return Outcome::accepted;
  } catch (const JsonError&) {
    return Outcome::json;
  } catch (const ResponseError& e) {
    EXPECT_EQ(e.kind, ResponseError::Kind::cannotParse);
    return Outcome::cannotParse;
  }
}

TEST(XReport, RawValuesAreExact) {
  EXPECT_EQ(xReport(u"username-history"), XReport::names);
  EXPECT_EQ(xReport(u"mentioned-tokens"), XReport::tokens);
  // Raw values and enumerators need not share a name: "posts" stands for addresses.
  EXPECT_EQ(xReport(u"posts"), XReport::addresses);
  for (const char16_t* refused : {u"Username-History", u"username_history", u"POSTS", u""})
    EXPECT_FALSE(xReport(refused)) << QString::fromUtf16(refused);
  // Round trip: each listed report must be found again from its own raw value.
  for (XReport r : allXReports) EXPECT_EQ(xReport(rawValue(r)), r);
  EXPECT_EQ(title(XReport::account), QStringLiteral("Profile"));
  EXPECT_EQ(icon(XReport::deleted), QStringLiteral("trash"));
}

TEST(XResult, DecodeChecksAccountAndReportField) {
  struct Case {
    const char* name;
    QByteArray body;
    XReport report;
    Outcome outcome;
  };
  // Types are checked before the account: "followers as text" names bob, yet the outcome is json
  // and not cannotParse. The field needed depends on the report, so bad posts fail a deleted
  // report but are ignored beside mentions. For the profile, 0 followers or an empty bio counts as
  // present. Whole numbers may be written 2.0, but 1.5 is a type error.
  const Case cases[] = {
      {"case-insensitive account", R"({"username":"ALICE","usernames":[]})", XReport::names, Outcome::accepted},
      {"another account", R"({"username":"bob","usernames":[]})", XReport::names, Outcome::cannotParse},
      {"empty deleted posts", R"({"username":"alice","posts":[]})", XReport::deleted, Outcome::accepted},
      {"deleted posts null", R"({"username":"alice","posts":null})", XReport::deleted, Outcome::cannotParse},
      {"deleted posts missing", R"({"username":"alice"})", XReport::deleted, Outcome::cannotParse},
      {"a post without id", R"({"username":"alice","posts":[{"text":"x"}]})", XReport::deleted, Outcome::cannotParse},
      {"bad posts beside mentions", R"({"username":"alice","posts":[{"id":5}],"mentions":[]})", XReport::tokens,
       Outcome::accepted},
      {"followers 0 only", R"({"username":"alice","followers":0})", XReport::account, Outcome::accepted},
      {"empty bio", R"({"username":"alice","bio":""})", XReport::account, Outcome::accepted},
      {"username only", R"({"username":"alice"})", XReport::account, Outcome::cannotParse},
      {"usernames null", R"({"username":"alice","usernames":null})", XReport::names, Outcome::cannotParse},
      {"followers as text", R"({"username":"bob","followers":"12"})", XReport::account, Outcome::json},
      {"followers 1.5", R"({"username":"alice","followers":1.5})", XReport::account, Outcome::json},
      {"followers 2.0", R"({"username":"alice","followers":2.0})", XReport::account, Outcome::accepted},
      {"nextPage text", R"({"username":"alice","posts":[],"nextPage":"2"})", XReport::addresses, Outcome::json},
      {"bad handle fails its list", R"({"username":"alice","usernames":[{"username":7}]})", XReport::names,
       Outcome::json},
      {"bad mention fails the page", R"({"username":"alice","mentions":[{"postedAt":"x"}]})", XReport::tokens,
       Outcome::json},
      {"no username", R"({"usernames":[]})", XReport::names, Outcome::json},
      {"an envelope", R"({"data":{"username":"alice","usernames":[]}})", XReport::names, Outcome::json},
      {"unknown keys of any type", R"({"username":"alice","usernames":[],"x":{"y":[1,null]},"z":true})", XReport::names,
       Outcome::accepted},
      {"not JSON", "<html>", XReport::names, Outcome::json},
      {"a NUL byte", QByteArray(R"({"username":"alice","usernames":[]})") + '\0', XReport::names, Outcome::json},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeOutcome(c.body, QStringLiteral("alice"), c.report), c.outcome) << c.name;
}

TEST(XResult, DecodeKeepsEveryField) {
  XResult r;
  ASSERT_EQ(decodeOutcome(R"({"username":"alice","usernames":[{"username":"old","lastSeenAt":1.5},{}],
      "posts":[{"id":"1","postedAt":100,"text":"hi","isRepost":false}],"nextPage":2,"displayName":"A",
      "userId":"42","followers":9007199254740993,"observedAt":12.25})",
                          QStringLiteral("alice"), XReport::names, &r),
            Outcome::accepted);
  ASSERT_TRUE(r.usernames);
  EXPECT_EQ(r.usernames->size(), 2);
  EXPECT_EQ(r.usernames->at(0), (XResult::Handle{QStringLiteral("old"), 1.5}));
  // An empty object is kept as an entry with no fields set, not dropped from the list.
  EXPECT_EQ(r.usernames->at(1), XResult::Handle{});
  ASSERT_TRUE(r.posts);
  EXPECT_EQ(r.posts->at(0), (XResult::Post{"1", 100.0, QStringLiteral("hi"), false}));
  EXPECT_EQ(r.nextPage, 2);
  // 2^53 + 1 is the first whole number a double cannot hold; read through one, it would come out
  // as 9007199254740992.
  EXPECT_EQ(r.followers, 9007199254740993LL);  // whole 64-bit integers, not doubles
  EXPECT_EQ(r.observedAt, 12.25);
}

TEST(XResult, MentionAddress) {
  struct Case {
    const char* name;
    XResult::Mention mention;
    std::optional<QString> address;
  };
  const QString sol = QStringLiteral("So11111111111111111111111111111111111111112");
  const QString lower = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
  // Sets the three fields these rows vary and leaves the others at their defaults.
  auto mention = [](std::optional<QString> chain, std::optional<QString> token, std::optional<QString> lowered) {
    XResult::Mention m;
    m.chain = chain;
    m.tokenAddress = token;
    m.tokenAddressLowercased = lowered;
    return m;
  };
  // The token address wins if it has at least ten characters and no hyphen; otherwise the lowered
  // one is tried, trimmed of white space. On sol, matched in any case, the lowered form is not
  // used: Solana addresses are case-sensitive, so lowering them loses the address.
  const Case cases[] = {
      {"solana token address", mention("SOL", sol, std::nullopt), sol},
      {"sol without token address", mention("sol", std::nullopt, lower), std::nullopt},
      {"base with lowered address", mention("base", std::nullopt, lower), lower},
      {"hyphen falls through", mention("base", "abc-defghijk", lower), lower},
      {"nine characters fall through", mention("base", "abcdefghi", std::nullopt), std::nullopt},
      {"ten characters", mention(std::nullopt, "abcdefghij", std::nullopt), QStringLiteral("abcdefghij")},
      {"lowered not an address", mention("base", std::nullopt, "0x12"), std::nullopt},
      {"lowered with white space", mention("base", std::nullopt, u' ' + lower + u'\n'), lower},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mention.address(), c.address) << c.name;
}

TEST(XResultPost, RepostAdTagAndTags) {
  struct Case {
    std::optional<QString> text;
    std::optional<bool> isRepost;
    bool repost, ad;
    QStringList tags;
  };
  // Text starting with "RT @" makes a repost even when the flag says false, and a repost is not an
  // ad. An ad tag must stand alone: "#ad." counts, but "#adidas", "x#ad" and "#ad_campaign" do
  // not. Tags are upper-cased and repeats are kept. "$$ETH" and "US$ETH" fail for the character
  // before the dollar sign, "$1INCH" for its leading digit, and the last for its 20 characters.
  const Case cases[] = {
      {QStringLiteral("RT @bob $eth"), false, true, false, {"$ETH"}},
      {QStringLiteral("rt @bob"), std::nullopt, false, false, {}},
      {QStringLiteral("x"), true, true, false, {}},
      {QStringLiteral("#AD buy"), false, false, true, {}},
      {QStringLiteral("#Sponsored"), false, false, true, {}},
      {QStringLiteral("#ad."), false, false, true, {}},
      {QStringLiteral("#реклама"), false, false, true, {}},
      {QStringLiteral("#adidas x#ad #ad_campaign"), false, false, false, {}},
      {QStringLiteral("#ad"), true, true, false, {}},
      {QStringLiteral("Buy $eth, then $ETH!"), false, false, false, {"$ETH", "$ETH"}},
      {QStringLiteral("$$ETH US$ETH $1INCH $ETHEREUMMAINNET2024X"), false, false, false, {}},
      {QStringLiteral("$E"), false, false, false, {"$E"}},
      {std::nullopt, std::nullopt, false, false, {}},
  };
  for (const Case& c : cases) {
    const XResult::Post post{"1", std::nullopt, c.text, c.isRepost};
    // A post without text still needs a readable label in failure messages.
    const QString label = c.text.value_or(QStringLiteral("(none)"));
    EXPECT_EQ(post.repost(), c.repost) << label;
    EXPECT_EQ(post.adTag(), c.ad) << label;
    EXPECT_EQ(post.tags(), c.tags) << label;
  }
}

}  // namespace
