/*
 * Runs the chain head lookup against a local HTTP server that answers as a JSON-RPC node, and
 * checks both the text it gives and how many requests it makes. A test sets the fields of Chain,
 * calls fetch, and then reads the server's request log. The responder reads those fields when a
 * request arrives, so they have to be set before fetch. The last test checks the parser for
 * hexadecimal quantities without a server.
 */
#include "platform/ChainHead.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The defaults describe a lookup that succeeds: the chain ID is the one accepted, and 0x3e8 is
// 3*256 + 14*16 + 8 = 1000, shown as "#1,000". The responder captures this, so a Chain has to stay
// where it was built.
struct Chain {
  TestHttpServer server;
  NetworkHttpClient client;
  QByteArray chainID = "0x1237", block = "0x3e8";
  bool malformed = false;
  int status = 200;
  // Sent as it stands for the block number, when set.
  QByteArray blockReply;

  Chain() {
    server.responder = [this](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
      const QString method = QJsonDocument::fromJson(r.body).object().value("method").toString();
      // The order decides which field wins: malformed spoils the replies to both methods, while
      // blockReply replaces only the one for the block number.
      if (malformed) return TestHttpReply::json("<html>", status);
      if (method == "eth_blockNumber" && !blockReply.isEmpty()) return TestHttpReply::json(blockReply);
      const QByteArray result = method == "eth_chainId" ? chainID : block;
      // An empty chainID or block is answered with an error object, so the reply is valid JSON but
      // has no result.
      if (result.isEmpty()) return TestHttpReply::json(R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000}})", status);
      return TestHttpReply::json(R"({"jsonrpc":"2.0","id":1,"result":")" + result + "\"}", status);
    };
  }
  std::optional<QString> fetch() {
    auto outcome = awaitTask(ChainHead::fetchHead(client, server.url("/rpc"), "en"));
    // An unfinished task also gives none below, so this check keeps a hang from passing as an
    // expected failure.
    EXPECT_TRUE(outcome.finished);
    return outcome.finished ? outcome.get() : std::nullopt;
  }
};

TEST(ChainHead, AsksTheChainThenTheBlockAndGroupsTheNumber) {
  Chain c;
  EXPECT_EQ(c.fetch(), "#1,000");
  // Fatal on a wrong count, because the lines below index both requests.
  ASSERT_EQ(c.server.requests().size(), 2u);
  const TestHttpRequest& first = c.server.requests()[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.path, "/rpc");
  EXPECT_EQ(first.header("Content-Type"), "application/json");
  EXPECT_FALSE(first.header("Accept"));
  const QJsonObject body = QJsonDocument::fromJson(first.body).object();
  EXPECT_EQ(body, (QJsonObject{{"jsonrpc", "2.0"}, {"method", "eth_chainId"}, {"params", QJsonArray()}, {"id", 1}}));
  EXPECT_EQ(QJsonDocument::fromJson(c.server.requests()[1].body).object().value("method"), "eth_blockNumber");
}

TEST(ChainHead, EveryFailureGivesNone) {
  struct Case {
    const char* name;
    QByteArray chainID, block;
    bool malformed;
    std::optional<QString> head;
    // One request means the lookup stopped at the chain's reply; two mean the chain was accepted
    // and the block was asked for.
    size_t requests;
    int status = 200;
  };
  // "ab1237" passes because the first two characters are dropped unread. 0x10000000000000000 is
  // 2^64, one more than 64 bits can hold.
  const Case cases[] = {
      {"upper-case digits", "0x1237", "0x3E8", false, QString("#1,000"), 2},
      {"prefix not checked", "ab1237", "0x10", false, QString("#16"), 2},
      {"another chain", "0x1", "0x10", false, std::nullopt, 1},
      {"only the prefix", "0x", "0x10", false, std::nullopt, 1},
      {"no result", "", "0x10", false, std::nullopt, 1},
      {"block beyond 64 bits", "0x1237", "0x10000000000000000", false, std::nullopt, 2},
      {"block not hexadecimal", "0x1237", "0x1g", false, std::nullopt, 2},
      {"not JSON", "0x1237", "0x10", true, std::nullopt, 1},
      {"signed block", "0x1237", "0x-3e8", false, QString("#-1,000"), 2},
      // The status is not examined: only the body counts.
      {"500 with a result", "0x1237", "0x3e8", false, QString("#1,000"), 2, 500},
      {"500 with an error object", "", "0x10", false, std::nullopt, 1, 500},
      {"HTML under 500", "0x1237", "0x10", true, std::nullopt, 1, 500},
  };
  for (const Case& k : cases) {
    Chain c;
    c.chainID = k.chainID;
    c.block = k.block;
    c.malformed = k.malformed;
    c.status = k.status;
    EXPECT_EQ(c.fetch(), k.head) << k.name;
    EXPECT_EQ(c.server.requests().size(), k.requests) << k.name;
  }
  NetworkHttpClient client;
  // Nothing listens on port 9 of the loopback.
  EXPECT_EQ(awaitTask(ChainHead::fetchHead(client, QUrl("http://127.0.0.1:9/"), "en")).get(), std::nullopt);
}

TEST(ChainHead, RepliesAreReadAsStrictJSON) {
  const QByteArray good = R"({"jsonrpc":"2.0","id":1,"result":"0x3e8"})";
  // Qt's own parser takes each of these; none is JSON.
  const QByteArray refused[] = {
      QByteArray(R"({"jsonrpc":"2.0","id":1,"result":"0x3e8","note":")") + '\0' + "\"}",
      R"({"jsonrpc":"2.0","id":1,"result":"0x3e8","note":"\9"})",
      R"({"jsonrpc":"2.0","id":1,"result":"0x3e8","n":1.})",
  };
  Chain accepted;
  accepted.blockReply = good;
  EXPECT_EQ(accepted.fetch(), "#1,000");
  for (const QByteArray& body : refused) {
    Chain c;
    c.blockReply = body;
    EXPECT_EQ(c.fetch(), std::nullopt) << body.toPercentEncoding().constData();
    // Two requests show that the chain's reply was accepted, so it was the block's reply that was
    // refused.
    EXPECT_EQ(c.server.requests().size(), 2u);
  }
}

TEST(ChainHead, QuantitiesReadStrictly) {
  EXPECT_EQ(ChainHead::quantity("0x1312d00"), 20000000);
  EXPECT_EQ(ChainHead::quantity("0x-10"), -16);
  // The largest signed 64-bit value still fits; a minus sign is taken after the prefix, as in the
  // line above.
  EXPECT_EQ(ChainHead::quantity("0x7fffffffffffffff"), std::numeric_limits<qint64>::max());
  // Spaces, a second sign and a digit outside ASCII are each refused, as is a prefix with nothing
  // after it.
  for (const char* bad : {"0x", "", "x", "0x 1", "0x1 ", "0x--1", "0x+-1", "0x٣"})
    EXPECT_FALSE(ChainHead::quantity(bad)) << bad;
}

}  // namespace
