/*
 * Checks how a price list in JSON becomes per-report rates, and the totals of the built-in
 * snapshot. The decode cases pass a body through one helper that turns the result or the exception
 * into an enum, so that a table can hold good and bad replies side by side.
 */
#include "platform/JsonReader.h"
#include "platform/ResponseError.h"
#include "scanner/ArchivePricing.h"

#include <gtest/gtest.h>

namespace {

// The four other slugs always cost 7, which leaves the account prices as the part under test. The
// extra text goes in front and must end with a comma, or the array is not valid JSON.
QByteArray list(const QString& accountPrices, const QString& extra = {}) {
  QString endpoints = extra;
  for (const char* slug :
       {"social-username-history", "social-deleted-posts", "social-posts", "social-mentioned-tokens"})
    endpoints += QStringLiteral("{\"slug\":\"%1\",\"prices\":[{\"credits\":7}]},").arg(QString::fromLatin1(slug));
  endpoints += QStringLiteral("{\"slug\":\"social-account\",\"prices\":%1}").arg(accountPrices);
  return QStringLiteral("{\"family\":\"social\",\"endpoints\":[%1]}").arg(endpoints).toUtf8();
}

enum class Outcome { ok, json, bad };

// A body that is not JSON or has a wrongly typed field gives json; one that parses but breaks a
// pricing rule gives bad. The account is written only after a successful decode.
Outcome decoded(const QByteArray& body, qint64* account = nullptr) {
  try {
    const ArchivePricing p = ArchivePricing::decode(body, dateFromSeconds(5));
    if (account) *account = p.rates.value(XReport::account);
    EXPECT_EQ(p.updated, dateFromSeconds(5));
    return Outcome::ok;
  } catch (const JsonError&) {
    return Outcome::json;
  } catch (const ResponseError& e) {
    EXPECT_EQ(e.kind, ResponseError::Kind::badServerResponse);
    return Outcome::bad;
  }
}

TEST(ArchivePricing, SnapshotAndBatch) {
  const ArchivePricing s = ArchivePricing::snapshot();
  EXPECT_EQ(s.rates.value(XReport::names), 10844);
  EXPECT_EQ(s.rates.value(XReport::deleted), 21687);
  EXPECT_EQ(s.rates.value(XReport::addresses), 3615);
  EXPECT_EQ(s.rates.value(XReport::account), 21687);
  EXPECT_EQ(s.rates.value(XReport::tokens), 10844);
  EXPECT_EQ(secondsSince1970(s.updated), 1797595200);
  // The batch leaves out the account rate: 10844 + 21687 + 3615 + 10844 = 46990.
  EXPECT_EQ(s.batch(), 46990);
}

TEST(ArchivePricing, Decode) {
  struct Case {
    const char* name;
    QByteArray body;
    Outcome outcome;
    qint64 account = 0;
  };
  const QByteArray noAccount =
      R"({"endpoints":[{"slug":"social-username-history","prices":[{"credits":1}]},
      {"slug":"social-deleted-posts","prices":[{"credits":1}]},{"slug":"social-posts","prices":[{"credits":1}]},
      {"slug":"social-mentioned-tokens","prices":[{"credits":1}]}]})";
  // Credits from 0 to 1000000000 are accepted, both ends included, and a needed slug must have
  // exactly one price. Of two equal slugs the first wins, so 3 is expected and not 9; the empty
  // prices of market-x do no harm.
  const Case cases[] = {
      {"zero", list(R"([{"credits":0}])"), Outcome::ok, 0},
      {"upper bound", list(R"([{"credits":1000000000}])"), Outcome::ok, 1000000000},
      {"above", list(R"([{"credits":1000000001}])"), Outcome::bad},
      {"negative", list(R"([{"credits":-1}])"), Outcome::bad},
      {"two entries", list(R"([{"credits":1},{"credits":2}])"), Outcome::bad},
      {"no entry", list("[]"), Outcome::bad},
      {"no account endpoint", noAccount, Outcome::bad},
      {"first of two slugs and other families",
       list(R"([{"credits":9}])",
            R"({"slug":"social-account","prices":[{"credits":3}]},{"slug":"market-x","prices":[]},)"),
       Outcome::ok, 3},
      {"credits as text", list(R"([{"credits":"5"}])"), Outcome::json},
      {"credits 1.5", list(R"([{"credits":1.5}])"), Outcome::json},
      {"missing endpoints", "{}", Outcome::json},
      {"not JSON", "nope", Outcome::json},
  };
  for (const Case& c : cases) {
    qint64 account = -7;
    EXPECT_EQ(decoded(c.body, &account), c.outcome) << c.name;
    if (c.outcome == Outcome::ok) {
      EXPECT_EQ(account, c.account) << c.name;
    }
  }
}

}  // namespace
