#include "model/DEXInput.h"
#include "model/ScreenAsset.h"
#include "model/WebHosts.h"
#include "model/XReader.h"
#include "model/PublicX.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

QStringList values(const QString& text) {
  QStringList out;
  for (const ScreenAsset& a : ScreenAsset::values(text)) out << a.value;
  return out;
}

TEST(ScreenAsset, FindsStandaloneTokenValues) {
  const struct {
    QString text;
    QStringList values;
  } cases[] = {
      {"buy $weth and " + address, {"$WETH", address}},
      {"x$WETH", {}},
      {"$WETH_", {"$WETH_"}},
      {"$$WETH", {}},
      {address + " abc", {}},  // more hex after it: part of something longer
      {address + QString::fromUtf8("\u200B12"), {address}},
      {address + " and 0x" + QString(64, u'f'), {}},
      {"$123", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(values(c.text), c.values) << c.text;
  EXPECT_TRUE(ScreenAsset::values("$WETH " + QString(2043, u' ')).isEmpty());  // 2049 bytes
  const auto found = ScreenAsset::values(u"ab $WETH");
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].start, 3);
  EXPECT_EQ(found[0].length, 5);
}

TEST(WebHosts, HostsAreSettingsAndOnlyPlainNamesAreTaken) {
  MemorySettingsStore store;
  store.set("xHost", QStringLiteral("X.Example"));
  store.set("fomoHost", QStringLiteral("fomo.example/evil"));
  store.set("geckoTerminalWebHost", QStringLiteral("gecko.example"));
  WebHosts::load(store);
  EXPECT_EQ(WebHosts::current().x, QStringLiteral("x.example"));
  EXPECT_EQ(WebHosts::current().fomo, QStringLiteral("fomo.family"));
  EXPECT_EQ(DEXInput::parse(u"https://mobile.x.example/alice/status/1790000000000000001"),
            DEXInput::post("alice", "1790000000000000001"));
  EXPECT_EQ(DEXInput::parse(QStringLiteral("https://www.gecko.example/robinhood/tokens/") + address),
            DEXInput::token(address));
  EXPECT_EQ(DEXInput::parse(u"https://x.com/alice/status/1790000000000000001"), std::nullopt);
  WebHosts::set({});
}

TEST(XReader, AcceptsOnlyA200UnderSixMillionBytes) {
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  auto load = [&](const QByteArray& path) {
    HttpRequest r;
    r.url = server.url(QString::fromLatin1(path));
    return awaitTask(XReader::load(r, client, CancelToken()), std::chrono::seconds(20));
  };
  server.serve("GET", "/ok", TestHttpReply::json("{}"));
  server.serve("GET", "/big", TestHttpReply::json(QByteArray(6'000'000, ' ')));
  server.serve("GET", "/edge", TestHttpReply::json(QByteArray(5'999'999, ' ')));
  server.serve("GET", "/gone", TestHttpReply::json("{}", 410));
  EXPECT_EQ(load("/ok").get(), QByteArray("{}"));
  EXPECT_EQ(load("/edge").get().size(), 5'999'999);
  EXPECT_EQ(load("/big").errorAs<PublicX::Problem>(), PublicX::Problem::invalid());
  EXPECT_EQ(load("/gone").errorAs<PublicX::Problem>(), PublicX::Problem::http(410));
  CancelToken cancelled;
  cancelled.cancel();
  HttpRequest r;
  r.url = server.url("/ok");
  EXPECT_TRUE(awaitTask(XReader::load(r, client, cancelled)).errorAs<Cancelled>());
}

}  // namespace
