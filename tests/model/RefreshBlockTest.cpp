/*
 * Runs the model's block refresh against a local HTTP server that answers JSON-RPC calls by method
 * name. A refresh sets fetching at once and clears it when the replies are in, so the tests wait
 * on that flag before they read the block text.
 */
#include "ModelFixture.h"
#include "platform/HttpClient.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(RefreshBlock, OneCheckAtATimeAndUnavailableReplacesAnEarlierBlock) {
  TestHttpServer server;
  bool up = true;
  server.responder = [&](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
    if (!up) return TestHttpReply{503, {}, "down"};
    const QString method = QJsonDocument::fromJson(r.body).object().value("method").toString();
    TestHttpReply reply =
        TestHttpReply::json(method == "eth_chainId" ? R"({"result":"0x1237"})" : R"({"result":"0x10"})");
    // Keeps the first refresh under way while the second is asked for.
    reply.delay = std::chrono::milliseconds(50);
    return reply;
  };
  NetworkHttpClient client;
  ModelFixture f;
  f.store.set("chainEndpoint", server.url("/").toString());
  Model m(false, ModelParts{f.store, f.clock, f.app, testScanner(f.store, false), idleMarket(), idleLookup(),
                            std::make_shared<EventStore>(), DesktopServices{}, &client});
  m.refreshBlock();
  EXPECT_TRUE(m.fetching.get());
  m.refreshBlock();  // ignored while the first runs
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.fetching.get(); }));
  EXPECT_EQ(m.block.get(), QString("#16"));
  // One refresh makes two requests, the chain id and the block; had the second call run as well
  // there would be more.
  EXPECT_EQ(server.requests().size(), 2u);

  // The earlier #16 must not stay on show once the server answers 503.
  up = false;
  m.refreshBlock();
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.fetching.get(); }));
  EXPECT_EQ(m.block.get(), QString("Unavailable"));
}

TEST(RefreshBlock, TheBlockIsGroupedAsTheUserWritesNumbers) {
  // Set before the model formats anything; where the locale isn't installed the test is skipped,
  // not failed.
  ScopedLocale german("de_DE.UTF-8");
  if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  TestHttpServer server;
  server.responder = [&](const TestHttpRequest& r) -> std::optional<TestHttpReply> {
    const QString method = QJsonDocument::fromJson(r.body).object().value("method").toString();
    // 0x1c9c3a7 is 30000039, long enough to need two group separators, which are dots in German.
    return TestHttpReply::json(method == "eth_chainId" ? R"({"result":"0x1237"})" : R"({"result":"0x1c9c3a7"})");
  };
  NetworkHttpClient client;
  ModelFixture f;
  f.store.set("chainEndpoint", server.url("/").toString());
  Model m(false, ModelParts{f.store, f.clock, f.app, testScanner(f.store, false), idleMarket(), idleLookup(),
                            std::make_shared<EventStore>(), DesktopServices{}, &client});
  m.refreshBlock();
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.fetching.get(); }));
  EXPECT_EQ(m.block.get(), QString("#30.000.039"));
}

}  // namespace
