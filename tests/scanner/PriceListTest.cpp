/*
 * Checks how the scanner model loads the credit price of each report kind from the archive
 * service. ScannerModel::reloadRates sends one request with the key, and the reply decides the
 * rates, the error line, whether the key counts as verified and whether automatic reports stay on.
 * It sends nothing when the key is unusable, a kind is pending or a fetch is under way. A changed
 * key cancels the running fetch, whose late reply must then leave the state alone.
 */
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Four kinds cost 100 credits each and the account kind costs the given amount. With 5 for the
// account the batch price is expected to be 400, so the account price is not part of a batch.
QByteArray priceList(int account) {
  QString endpoints;
  for (const char* slug :
       {"social-username-history", "social-deleted-posts", "social-posts", "social-mentioned-tokens"})
    endpoints += QStringLiteral("{\"slug\":\"%1\",\"prices\":[{\"credits\":100}]},").arg(QString::fromLatin1(slug));
  return QStringLiteral("{\"endpoints\":[%1{\"slug\":\"social-account\",\"prices\":[{\"credits\":%2}]}]}")
      .arg(endpoints)
      .arg(account)
      .toUtf8();
}

// A refusal with 401, 403 or 429 turns automatic reports off, while a 404, a redirect or a failed
// transport leaves them on. A 200 without the account kind is an error too. In the failing rows
// the earlier prices stay: 21687 for an account and 46990 for a batch.
TEST(ReloadRates, Outcomes) {
  struct Case {
    const char* name;
    std::function<HttpResponse(const HttpRequest&)> answer;  // none: the transport fails
    std::optional<QString> error;
    bool verified, automatic;
    qint64 account;  // the price of a profile afterwards
  };
  const auto status = [](int code) { return [code](const HttpRequest&) { return reply(code, "{}"); }; };
  const Case cases[] = {
      {"200", [](const HttpRequest&) { return reply(200, priceList(5)); }, std::nullopt, true, true, 5},
      {"200 without the account kind", [](const HttpRequest&) { return reply(200, R"({"endpoints":[]})"); },
       "Unavailable", false, true, 21687},
      {"404", status(404), "Unavailable · HTTP 404", false, true, 21687},
      {"401", status(401), "Unavailable · HTTP 401", false, false, 21687},
      {"403", status(403), "Unavailable · HTTP 403", false, false, 21687},
      {"429", status(429), "Unavailable · HTTP 429", false, false, 21687},
      {"302", status(302), "Unavailable · HTTP 302", false, true, 21687},
      {"not HTTP", [](const HttpRequest&) { return HttpResponse{}; }, "Unavailable · HTTP 0", false, true, 21687},
      {"transport", {}, "Unavailable", false, true, 21687},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.transport->responder = c.answer;
    ScannerModel& s = *r.s;
    // The white space around the key must not reach the request, whose header is expected to carry
    // just k-1.
    s.key = QStringLiteral(" k-1 \n");
    s.automaticReports = true;
    s.reloadRates();
    ASSERT_EQ(r.transport->calls.size(), 1u) << c.name;
    const HttpRequest& sent = r.transport->calls[0].request;
    EXPECT_EQ(sent.url, QUrl("https://archive.test/api/external/service/prices?family=social")) << c.name;
    EXPECT_EQ(sent.credentials, (HttpHeaders{{"x-dex-data-key", "k-1"}})) << c.name;
    EXPECT_TRUE(sent.headers.empty() && !sent.acceptJSON && !sent.followRedirects) << c.name;
    EXPECT_EQ(sent.timeout, Seconds(12)) << c.name;
    EXPECT_FALSE(s.fetchingRates.get()) << c.name;
    EXPECT_EQ(s.rateError.get(), c.error) << c.name;
    EXPECT_EQ(s.keyVerified.get(), c.verified) << c.name;
    EXPECT_EQ(s.automaticReports.get(), c.automatic) << c.name;
    EXPECT_EQ(s.rates->rates.value(XReport::account), c.account) << c.name;
    EXPECT_EQ(s.rates->batch(), c.account == 5 ? 400 : 46990) << c.name;
  }
}

TEST(ReloadRates, SendsNothingWhenItMayNotRun) {
  struct Case {
    const char* name;
    std::function<void(ScannerModel&)> setUp;
  };
  const Case cases[] = {
      {"empty key", [](ScannerModel& s) { s.key = QString(); }},
      {"inner space", [](ScannerModel& s) { s.key = QStringLiteral("a b"); }},
      {"a kind pending", [](ScannerModel& s) { s.pending = {XReport::names}; }},
      {"already fetching", [](ScannerModel& s) { s.fetchingRates = true; }},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.s->key = QStringLiteral("k");
    c.setUp(*r.s);
    r.s->reloadRates();
    EXPECT_TRUE(r.transport->calls.empty()) << c.name;
    EXPECT_FALSE(r.s->rateError.get()) << c.name;
  }
  // A host setting with plain http stops the request as well, but unlike the cases above it also
  // sets rateError.
  ScannerRig unsafe(
      [](MemorySettingsStore& store) { store.set("zirAradHost", QStringLiteral("http://archive.test")); });
  unsafe.s->key = QStringLiteral("k");
  unsafe.s->reloadRates();
  EXPECT_TRUE(unsafe.transport->calls.empty());
  EXPECT_EQ(unsafe.s->rateError.get(), QStringLiteral("Unavailable"));
}

TEST(ReloadRates, AKeyChangeDropsTheLateReply) {
  for (int status : {200, 401}) {
    ScannerRig r;
    r.transport->hold = true;
    ScannerModel& s = *r.s;
    s.key = QStringLiteral("k-1");
    s.reloadRates();
    EXPECT_TRUE(s.fetchingRates.get());
    s.key = QStringLiteral("k-2");
    EXPECT_FALSE(s.fetchingRates.get());
    EXPECT_TRUE(r.transport->calls[0].token.cancelled());
    // Set after the key change and before the late reply: a 401 that still counted would turn this
    // off, so its staying on shows that the reply was dropped.
    s.automaticReports = true;
    r.transport->calls[0].held->answer(reply(status, priceList(5)));
    EXPECT_EQ(s.rates.get(), ArchivePricing::snapshot()) << status;
    EXPECT_FALSE(s.keyVerified.get() || s.rateError.get() || s.fetchingRates.get()) << status;
    EXPECT_TRUE(s.automaticReports.get()) << status;
  }
}

}  // namespace
