// The chain head check against a real node: anvil from the build tree's npm folder.
#include "ModelFixture.h"
#include "platform/HttpClient.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString anvilPath() {
  const QString path = QStringLiteral(VELTRAX_TOOLS_DIR "/npm/node_modules/@foundry-rs/anvil-linux-amd64/bin/anvil");
  return QFileInfo(path).isExecutable() ? path : QString();
}

QCoro::Task<std::optional<int>> rpcStatus(HttpClient& http, QUrl url, QByteArray body, Seconds timeout) {
  HttpRequest request;
  request.url = url;
  request.method = "POST";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  request.timeout = timeout;
  try {
    co_return (co_await http.send(request, CancelToken())).status;
  } catch (const HttpError&) {
    co_return std::nullopt;
  }
}

TEST(EndToEndChain, TheModelReadsTheHeadOfARealNode) {
  const QString anvil = anvilPath();
  REQUIRE_TOOL(anvil, "anvil");
  // A port taken between the pick and anvil's bind ends anvil at once: start it again on another.
  ChildProcess node;
  QUrl url;
  NetworkHttpClient client;
  const QByteArray ask = R"({"jsonrpc":"2.0","method":"eth_chainId","params":[],"id":1})";
  bool ready = false;
  QElapsedTimer waited;
  waited.start();
  for (int start = 0; start < 3 && !ready; ++start) {
    node.stop();
    const quint16 port = freePort();
    ASSERT_TRUE(
        node.start(anvil, {"--host", "127.0.0.1", "--port", QString::number(port), "--chain-id", "4663", "--silent"}));
    url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    while (!ready && node.running() && waited.elapsed() < 40000) {
      ready = awaitTask(rpcStatus(client, url, ask, Seconds(2))).get() == 200;
      if (!ready) QTest::qWait(100);
    }
  }
  ASSERT_TRUE(ready) << "anvil did not answer";
  // Mined once, with time to spare: a retry would mine another thousand blocks.
  const QByteArray mine = R"({"jsonrpc":"2.0","method":"anvil_mine","params":["0x3e9"],"id":2})";
  const bool mined = awaitTask(rpcStatus(client, url, mine, Seconds(60))).get() == 200;
  ASSERT_TRUE(mined) << "anvil did not mine";

  ModelFixture f;
  f.store.set("chainEndpoint", url.toString());
  Model m(false, ModelParts{f.store, f.clock, f.app, testScanner(f.store, false), idleMarket(), idleLookup(),
                            std::make_shared<EventStore>(), DesktopServices{}, &client});
  m.refreshBlock();
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.fetching.get(); }));
  EXPECT_EQ(m.block.get(), QString("#1,001"));  // 1001 blocks mined on top of the genesis block
  node.stop();
}

}  // namespace
