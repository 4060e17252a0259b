/*
 * Feeds hand-written profile replies to the decoder and checks what survives, then runs the fetch
 * against a scripted transport and a fake clock. Refusal has three levels, one test each: a
 * contradictory or malformed reply is thrown away whole, a doubtful row is dropped, and an
 * out-of-range number empties its own field. Bodies are mostly assembled by fixtures::robinReply
 * from RobinRow defaults that pass every test, so a case names just what it changes. decode()
 * folds the record and both kinds of failure into one value that the tables can compare.
 */
#include "model/PublicX.h"
#include "platform/JsonReader.h"
#include "scanner/RobinFixtures.h"
#include "scanner/RobinRecord.h"
#include "scanner/ScannerDoubles.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

using fixtures::RobinRow;
// Serves as the moment of fetching, and thereby as the upper limit for post times: a row one
// second later is dropped.
const Date reading = dateFromSeconds(1717243200);  // 2024-06-01T12:00:00Z
const QString alice = QStringLiteral("alice");

// The outcome of decoding: the record, or how it failed.
struct Decoded {
  std::optional<RobinRecord> record;
  // At most one of the three outcomes is set. If none is, the decoder threw a problem other than
  // invalid().
  bool invalid = false, json = false;
};
// Other exception types are not caught and fail the test that called.
Decoded decode(const QByteArray& body, const QString& handle = alice) {
  Decoded out;
  try {
    out.record = RobinRecord::decode(body, handle, reading);
  } catch (const PublicX::Problem& p) {
    out.invalid = p == PublicX::Problem::invalid();
  } catch (const JsonError&) {
    out.json = true;
  }
  return out;
}

TEST(RobinRecord, ReadsTheDocumentedReply) {
  // The older row is put first in the reply, so the order checked below can only come from
  // sorting.
  RobinRow older;
  older.id = "1785000000000000002";
  // With a changed ID the default link would name another post, and that mismatch alone would drop
  // the row.
  older.url = std::nullopt;
  older.tweetedAt = "\"2024-04-01T12:00:00.250Z\"";
  older.token = QStringLiteral("0x1111111111111111111111111111111111111111");
  const Decoded d = decode(fixtures::robinReply("Alice", {older, RobinRow{}}));
  ASSERT_TRUE(d.record);
  const RobinRecord& r = *d.record;
  ASSERT_TRUE(r.measured);
  EXPECT_EQ(r.measured->calls, 8);
  EXPECT_EQ(r.measured->early_calls, 3);
  EXPECT_EQ(r.measured->med_1h, 0.1234);
  EXPECT_EQ(r.measured->last_measured, QStringLiteral("2024-05-02T08:00:00Z"));
  EXPECT_EQ(r.mentions, 42);
  EXPECT_EQ(r.fetched, reading);
  ASSERT_EQ(r.calls.size(), 2);
  const RobinRecord::Call& newest = r.calls[0];  // sorted newest first
  EXPECT_EQ(newest.id, QStringLiteral("1785000000000000001"));
  EXPECT_EQ(newest.key, AssetKey::make("robinhood", RobinRow{}.token));
  EXPECT_EQ(newest.symbol, QStringLiteral("$MOON"));
  // 1714564800 is 2024-05-01T12:00:00Z, a month before the reading and after the older row's 1
  // April.
  EXPECT_EQ(secondsSince1970(newest.posted), 1714564800);
  EXPECT_EQ(newest.entry, 0.0025);
  EXPECT_EQ(newest.hour, 40);
  EXPECT_EQ(newest.low, -35.5);
  EXPECT_EQ(newest.pulled, 12);
  // The contracts follow the order of the sorted calls, not that of the reply.
  EXPECT_EQ(r.contracts(), (QList<AssetKey>{newest.key, r.calls[1].key}));
}

TEST(RobinRecord, RefusesAWholeReplyThatContradictsTheRequest) {
  struct Case {
    const char* name;
    QByteArray body;
    bool invalid;  // else a JSON failure
  };
  // The rows need distinct 19-digit IDs, as repeated ones would be merged and hide the count.
  // Their links are removed because they name the default post.
  QList<RobinRow> hundredOne;
  for (int i = 0; i < 101; ++i) {
    RobinRow r;
    r.id = QStringLiteral("17850000000000%1").arg(i, 5, 10, QLatin1Char('0'));
    r.url = std::nullopt;
    hundredOne.append(r);
  }
  // Exactly 100 rows pass, so the limit lies between this and the 101 below. One row too many
  // refuses the reply instead of cutting it short.
  const Decoded hundred = decode(fixtures::robinReply(alice, hundredOne.mid(0, 100)));
  ASSERT_TRUE(hundred.record);
  EXPECT_EQ(hundred.record->calls.size(), 100);
  // Two kinds of failure are kept apart. Well-typed values that cannot be true, such as 3 early
  // calls of 2, are invalid; a wrong type or a missing required field is a JSON failure, even when
  // it sits inside a single row.
  const Case cases[] = {
      {"another account", fixtures::robinReply("bob", {}), true},
      {"101 rows", fixtures::robinReply(alice, hundredOne), true},
      {"mentions below 0",
       fixtures::robinReply(alice, {}, R"({"calls": 1, "early_calls": 0})", R"({"mentions_tracked": -1})"), true},
      {"more early calls than calls", fixtures::robinReply(alice, {}, R"({"calls": 2, "early_calls": 3})"), true},
      {"negative calls", fixtures::robinReply(alice, {}, R"({"calls": -1, "early_calls": 0})"), true},
      {"median below -1", fixtures::robinReply(alice, {}, R"({"calls": 2, "early_calls": 1, "med_1h": -1.01})"), true},
      {"calls 3.5", fixtures::robinReply(alice, {}, R"({"calls": 3.5, "early_calls": 1})"), false},
      {"calls as text", fixtures::robinReply(alice, {}, R"({"calls": "3", "early_calls": 1})"), false},
      {"measured without early calls", fixtures::robinReply(alice, {}, R"({"calls": 3})"), false},
      {"no data", R"({"ok": true})", false},
      {"no handle", R"({"data": {"recent_calls": []}})", false},
      {"recent calls an object", R"({"data": {"handle": "alice", "recent_calls": {}}})", false},
      {"a row that is a text", R"({"data": {"handle": "alice", "recent_calls": ["x"]}})", false},
      {"a move sent as text", fixtures::robinReply(alice, {RobinRow{.hour = "\"40\""}}), false},
      {"post id a number", R"({"data": {"handle": "alice", "recent_calls": [{"card": {"post": {"id": 17}}}]}})", false},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.body);
    EXPECT_FALSE(d.record) << c.name;
    EXPECT_EQ(d.invalid, c.invalid) << c.name;
    // Together with the line above, exactly one of the two flags must be set.
    EXPECT_EQ(d.json, !c.invalid) << c.name;
  }
  // What may be absent.
  for (const QByteArray& body :
       {QByteArray(R"({"data": {"handle": "ALICE"}})"), fixtures::robinReply(alice, {}, "null", "null"),
        fixtures::robinReply(alice, {}, R"({"calls": 2, "early_calls": 1, "med_1h": -1})"),
        fixtures::robinReply(alice, {}, R"({"calls": 0, "early_calls": 0, "med_1h": null})")}) {
    const Decoded d = decode(body);
    ASSERT_TRUE(d.record) << body.toStdString();
    EXPECT_TRUE(d.record->calls.isEmpty());
  }
  // The record can be dereferenced here because the loop above has already decoded the same body.
  // A null in place of the tracking object leaves the mentions empty rather than 0.
  EXPECT_FALSE(decode(fixtures::robinReply(alice, {}, "null", "null")).record->mentions);
}

TEST(RobinRecord, RowTestsInTheirOrder) {
  // The card
  const Decoded bare = decode(R"({"data": {"handle": "alice", "recent_calls": [{"token":
      "0x2e8c31162b855a2ffa90f6f8634643ad6f111e18", "tweeted_at": "2024-05-01T12:00:00Z"}]}})");
  // A row without its card is dropped quietly, whereas a card with a number for a post ID fails
  // the whole reply.
  ASSERT_TRUE(bare.record);
  EXPECT_TRUE(bare.record->calls.isEmpty());
  // The date, time and point take 20 bytes, so 43 zeros and the Z make 64; the quotes are not
  // counted. One zero fewer gives 63. Both are the same valid instant, so length alone separates
  // them.
  const QByteArray sixtyFour = "\"2024-05-01T12:00:00." + QByteArray(43, '0') + "Z\"";
  const QByteArray sixtyThree = "\"2024-05-01T12:00:00." + QByteArray(42, '0') + "Z\"";
  struct Case {
    const char* name;
    // Status, grade, symbol, post time and the numbers are raw JSON, so a text carries its own
    // quotes and null can be written as such. ID, token and link are plain text, with std::nullopt
    // for no link.
    RobinRow row;
    bool kept;
  };
  const Case cases[] = {
      // The status, case kept
      {"status Graded", {.status = "\"Graded\""}, false},
      {"no status", {.status = "null"}, false},
      {"ungradeable", {.status = "\"ungradeable\""}, true},
      {"pending", {.status = "\"pending\""}, true},
      // The grade
      {"grade spam", {.grade = "\"spam\""}, false},
      {"grade repeat", {.grade = "\"repeat\""}, false},
      {"grade artifact", {.grade = "\"artifact\""}, false},
      {"no grade", {.grade = "null"}, true},
      // The post ID
      {"post ID of one digit", {.id = "7", .url = std::nullopt}, false},
      {"post ID with a letter", {.id = "17850000a", .url = std::nullopt}, false},
      // The token in its own canonical form
      {"upper-case hex", {.token = "0x2E8C31162B855A2FFA90F6F8634643AD6F111E18"}, true},
      {"trailing space", {.token = "0x2e8c31162b855a2ffa90f6f8634643ad6f111e18 "}, false},
      {"capital X", {.token = "0X2e8c31162b855a2ffa90f6f8634643ad6f111e18"}, false},
      {"zero address", {.token = "0x0000000000000000000000000000000000000000"}, false},
      // A Robinhood Chain key
      {"a ticker as token", {.token = "$ABC"}, false},
      // The post time
      {"fractional seconds", {.tweetedAt = "\"2024-05-01T12:00:00.250Z\""}, true},
      {"space for T", {.tweetedAt = "\"2024-05-01 12:00:00\""}, false},
      {"seconds as text", {.tweetedAt = "\"1714564800\""}, false},
      {"after the reading", {.tweetedAt = "\"2024-06-01T12:00:01Z\""}, false},
      {"the start of 1970", {.tweetedAt = "\"1970-01-01T00:00:00Z\""}, false},
      {"64 bytes", {.tweetedAt = sixtyFour}, false},
      {"63 bytes", {.tweetedAt = sixtyThree}, true},
      // The link, when there is one
      {"another account's post", {.url = "https://x.com/bob/status/1785000000000000001"}, false},
      {"another post", {.url = "https://x.com/alice/status/1785000000000000009"}, false},
      {"handle in other case", {.url = "https://x.com/ALICE/status/1785000000000000001"}, true},
      {"no link", {.url = std::nullopt}, true},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(fixtures::robinReply(alice, {c.row}));
    ASSERT_TRUE(d.record) << c.name;
    // A dropped row still leaves a valid record, with an empty list.
    EXPECT_EQ(d.record->calls.size(), c.kept ? 1 : 0) << c.name;
  }
  // One post ID once: the first row that passes every earlier test.
  RobinRow spam{.grade = "\"spam\"", .id = "1785000000000000001"};
  RobinRow first{.symbol = "\"first\""}, second{.symbol = "\"second\""};
  // All three rows share one ID. The spam row fails on its grade and must not use the ID up, so
  // the first good row is kept and the second is the duplicate.
  const Decoded d = decode(fixtures::robinReply(alice, {spam, first, second}));
  ASSERT_EQ(d.record->calls.size(), 1);
  // The symbol also shows the normal form: upper case with a leading "$".
  EXPECT_EQ(d.record->calls[0].symbol, QStringLiteral("$FIRST"));
}

TEST(RobinRecord, NumbersAndSymbolsEmptyOnlyTheirField) {
  struct Case {
    const char* name;
    RobinRow row;
    // The expected values, empty where the number is out of range. The limits themselves are kept
    // (hour 1000, low -100, pulled 100), but an entry must be above 0, since it is what a change
    // is divided by.
    std::optional<double> entry, hour, low, pulled;
    // A symbol that is missing, too long or already has a "$" is replaced by the first nine
    // characters of the address and an ellipsis.
    QString symbol = QStringLiteral("$MOON");
  };
  const Case cases[] = {
      {"edges kept", {.entry = "1e-9", .hour = "1000", .low = "-100", .pulled = "100"}, 1e-9, 1000, -100, 100},
      {"edges passed", {.entry = "0", .hour = "1000.5", .low = "-100.5", .pulled = "100.1"}, {}, {}, {}, {}},
      {"below the range", {.entry = "-1", .hour = "-100.5", .pulled = "-0.1"}, {}, {}, -35.5, {}},
      {"nulls", {.entry = "null", .hour = "null", .low = "null", .pulled = "null"}, {}, {}, {}, {}},
      {"pending has no hour", {.status = "\"pending\"", .hour = "40"}, 0.0025, {}, -35.5, 12},
      {"ungradeable has no hour", {.status = "\"ungradeable\"", .hour = "40"}, 0.0025, {}, -35.5, 12},
      {"no symbol", {.symbol = "null"}, 0.0025, 40, -35.5, 12, QString::fromUtf8("0x2e8c311…")},
      {"symbol with $", {.symbol = "\"$abc\""}, 0.0025, 40, -35.5, 12, QString::fromUtf8("0x2e8c311…")},
      {"symbol of 17", {.symbol = "\"abcdefghijklmnopq\""}, 0.0025, 40, -35.5, 12, QString::fromUtf8("0x2e8c311…")},
      {"symbol abc", {.symbol = "\"abc\""}, 0.0025, 40, -35.5, 12, QStringLiteral("$ABC")},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(fixtures::robinReply(alice, {c.row}));
    // The row itself must survive every one of these cases; a bad number costs its field and
    // nothing more.
    ASSERT_TRUE(d.record && d.record->calls.size() == 1) << c.name;
    const RobinRecord::Call& call = d.record->calls[0];
    EXPECT_EQ(call.entry, c.entry) << c.name;
    EXPECT_EQ(call.hour, c.hour) << c.name;
    EXPECT_EQ(call.low, c.low) << c.name;
    EXPECT_EQ(call.pulled, c.pulled) << c.name;
    EXPECT_EQ(call.symbol, c.symbol) << c.name;
  }
  RobinRecord::Call call{"12", *AssetKey::make("robinhood", RobinRow{}.token), "$X", reading, 2, {}, {}, {}};
  const CallQuote quote{3, {}, {}, 10, reading, "pool", {}, {}};
  // From an entry of 2 to a price of 3 is (3 / 2 - 1) * 100 = 50. No quote, a price of 0 or no
  // entry each give no change, rather than -100 or a division by nothing.
  EXPECT_EQ(call.change(quote), 50);
  EXPECT_FALSE(call.change(std::nullopt));
  EXPECT_FALSE(call.change(CallQuote{0, {}, {}, 10, reading, "pool", {}, {}}));
  call.entry.reset();
  EXPECT_FALSE(call.change(quote));
}

TEST(RobinRecord, FetchAsksForJSONOfTheBareHandleOnly) {
  ScriptedTransport transport;
  FakeClock clock(reading);
  // The transport would answer any request with success, so a refused handle can only have been
  // stopped before sending. The empty call list after the loop confirms it.
  transport.responder = [](const HttpRequest&) { return reply(200, fixtures::robinReply("Alice_01", {RobinRow{}})); };
  for (const char* refused : {"@alice", " alice", "https://x.com/alice", "abcdefghijklmnop", "home", ""}) {
    auto outcome = awaitTask(RobinRecord::fetch(QString::fromLatin1(refused), transport, clock, {}));
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.errorAs<PublicX::Problem>(), PublicX::Problem::invalid()) << refused;
  }
  EXPECT_TRUE(transport.calls.empty());

  auto outcome = awaitTask(RobinRecord::fetch("Alice_01", transport, clock, {}));
  ASSERT_TRUE(outcome.finished);
  // The reading time is taken from the clock that was passed in, not from the system.
  EXPECT_EQ(outcome.get().fetched, reading);
  ASSERT_EQ(transport.calls.size(), 1u);
  const HttpRequest& sent = transport.calls[0].request;
  // The handle is lower-cased for the path, while the reply may spell it "Alice_01" and still
  // match.
  EXPECT_EQ(sent.url.path(), QStringLiteral("/caller/alice_01"));
  EXPECT_EQ(sent.url.scheme(), QStringLiteral("https"));
  EXPECT_TRUE(sent.acceptJSON);
  EXPECT_FALSE(sent.followRedirects);
  EXPECT_EQ(sent.timeout, Seconds(7));
  // Written as an exclusive bound: a limit of up to 6,000,000 bytes passes.
  EXPECT_LT(sent.maxBytes, 6'000'001);

  // An answer other than 200 is its status; the row of another account's link is dropped.
  transport.responder = [](const HttpRequest&) { return reply(404, "{}"); };
  auto missing = awaitTask(RobinRecord::fetch("Alice_01", transport, clock, {}));
  // The body "{}" would be a JSON failure if it were decoded, so this also shows that the status
  // is looked at first.
  EXPECT_EQ(missing.errorAs<PublicX::Problem>(), PublicX::Problem::http(404));
}

}  // namespace
