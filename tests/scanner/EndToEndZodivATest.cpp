// End to end: call prices and ZodivA grades against Debian's nginx on 127.0.0.1, serving DEX
// Screener's token pairs, GeckoTerminal's one-minute candles and ZodivA's caller replies in their
// documented shapes; then the ZodivA panel, filled from nginx, in a real window under Xvfb. The
// test process draws offscreen, so it runs itself again on the X server for the window.
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "model/market/MarketFixtures.h"
#include "platform/fake/FakeClock.h"
#include "scanner/KOLPrices.h"
#include "scanner/PriceFixtures.h"
#include "scanner/ReferencePrices.h"
#include "scanner/RobinFixtures.h"
#include "scanner/RobinPanelView.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// The run that draws is told its part through these two variables: the first gives the nginx
// origin and, merely by being set, selects that part; the second gives the path of the picture to
// save.
constexpr const char* childOrigin = "VELTRAX_ZODIVA_ORIGIN";
constexpr const char* childOut = "VELTRAX_ZODIVA_OUT";

const QString tokenA = fixtures::RobinRow{}.token;
const QString tokenB = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
const QString poolA = QStringLiteral("0xa1a1000000000000000000000000000000000001");
const QString poolB = QStringLiteral("0xb2b2000000000000000000000000000000000002");
const QString limitedPool = QStringLiteral("0xc3c3000000000000000000000000000000000003");

struct LogLine {
  double start = 0;
  int status = 0;
  QString path, cookie, accept;
};

// nginx writes a line when a request ends, so the start is the end time less the duration: a line
// beginning 100.250 0.010 200 gives a start of 100.240. The indices rest on the log format passed
// to nginx.start; changing one means changing the other.
QList<LogLine> readLog(const QString& path) {
  QList<LogLine> out;
  for (const QStringList& quoted : Nginx::logLines(path)) {  // 0 times and status, 1 request, 3 cookie, 5 accept
    const QStringList head = quoted[0].split(u' ', Qt::SkipEmptyParts);
    out.append({head[0].toDouble() - head[1].toDouble(), head[2].toInt(), quoted[1].section(u' ', 1, 1), quoted[3],
                quoted[5]});
  }
  return out;
}

void useHosts(SettingsStore& store, const QString& origin) {
  for (const char* key : {"dexScreenerAPIHost", "geckoTerminalAPIHost", "zodivAHost"}) store.set(key, origin);
}

// In the run on the X server: a profile opened from nginx, priced, shown in a window and grabbed.
void drawAndGrab(const QString& origin, const QString& out) {
  MemorySettingsStore store;
  useHosts(store, origin);
  store.set("zodivAEdge", true);
  auto scanner = std::make_shared<ScannerModel>(store, false);
  FakeAppActions app;
  Model m(true, ModelParts{store, Clock::system(), app, scanner, idleMarket(), idleLookup()});
  scanner->openRobin("bob");
  // The replies arrive while events are spun. robinBusy turning false marks the end of the load,
  // and only then are the record, the issue and the quotes worth reading.
  ASSERT_TRUE(spinUntil([&] { return !scanner->robinBusy.get(); }, 15s));
  ASSERT_TRUE(scanner->robinRecord.get()) << scanner->robinIssue.get().value_or(QString()).toStdString();
  ASSERT_EQ(scanner->robinQuotes->size(), 2);
  scanner->robinExpanded = scanner->robinRecord.get()->calls[0].id;

  QWidget window;
  QPalette dark = window.palette();
  // This background differs from both colours the parent counts, so bare window area adds to
  // neither.
  dark.setColor(QPalette::Window, QColor(0x11, 0x11, 0x13));
  window.setPalette(dark);
  window.setAutoFillBackground(true);
  auto* panel = new RobinPanelView(m, *scanner, &window);
  QTest::qWait(10);
  panel->move(12, 12);
  panel->resize(360, panel->sizeHint().height());
  window.setGeometry(0, 0, 384, panel->sizeHint().height() + 24);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
  QTest::qWait(200);
  // Window 0 is the whole screen, so the picture holds what the X server shows at its top left
  // corner and not a rendering by the widget itself. It matches the window because that was placed
  // at 0, 0.
  const QImage screen =
      QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, window.width(), window.height()).toImage();
  ASSERT_FALSE(screen.isNull());
  ASSERT_TRUE(screen.save(out));
}

TEST(EndToEndZodivA, PricesGradesAndThePanelOverRealNginx) {
  // This must stay ahead of everything else: without the early return the child would start an
  // nginx, an Xvfb and a child of its own. Asserts that fail in drawAndGrab end it early and show
  // up as a non-zero exit code.
  if (qEnvironmentVariableIsSet(childOrigin))
    return drawAndGrab(qEnvironmentVariable(childOrigin), qEnvironmentVariable(childOut));
  if (Nginx::binary().isEmpty()) GTEST_SKIP() << "nginx is not installed (tools/setup installs it)";
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path(), www = root + QStringLiteral("/www");
  const quint16 port = freePort();
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);

  // Candles for any post in the last hours: one a minute, each with trades.
  const double now = std::floor(secondsSince1970(Clock::system().now()) / 60) * 60;
  // nginx serves this file whatever before_timestamp asks for, so the rows must reach back past
  // the post: newest first, from 1 to 240 minutes ago, each opening at 1 and closing at 1.1.
  QList<QList<double>> rows;
  for (int i = 1; i <= 240; ++i) rows.append({now - 60.0 * i, 1, 1.2, 0.9, 1.1, 5});
  // One file answers whatever token list is asked for. Token B's address stands in capitals behind
  // a lower-case 0x, so both tokens get a quote only if addresses are matched without regard to
  // case.
  ASSERT_TRUE(
      writeFile(www + "/pairs.json", fixtures::pairsReply({{.pool = poolA, .base = tokenA, .price = "\"0.004\""},
                                                           {.pool = poolB,
                                                            .base = tokenB.toUpper().replace("0X", "0x"),
                                                            .price = "\"0.0004\"",
                                                            .liquidity = R"({"usd": 210})"}})));
  ASSERT_TRUE(writeFile(www + "/candles.json", fixtures::candlesReply(tokenA, rows)));
  fixtures::RobinRow second{.token = tokenB,
                            .symbol = "\"weth\"",
                            .tweetedAt = "\"2024-04-20T09:30:00Z\"",
                            .id = QStringLiteral("1785000000000000002"),
                            .url = std::nullopt,
                            .entry = "0.01",
                            .hour = "-20",
                            .low = "-95",
                            .pulled = "97"};
  fixtures::RobinRow first{.url = QStringLiteral("https://x.com/bob/status/1785000000000000001")};
  ASSERT_TRUE(writeFile(www + "/bob.json", fixtures::robinReply("bob", {first, second})));

  const QString pools = QStringLiteral("/api/v2/networks/robinhood/pools/");
  QString locations;
  // The cookies set here and on the pools give the client something to send back, which the log
  // check below would catch.
  locations += QStringLiteral(
      "    location ^~ /tokens/v1/ { add_header Set-Cookie \"dsid=7f; Path=/\" always; "
      "try_files /pairs.json =404; }\n");
  locations +=
      QStringLiteral(
          "    location ^~ %1 { add_header Set-Cookie \"gt=1; Path=/\" always; try_files /candles.json =404; }\n")
          .arg(pools);
  // nginx takes the longest matching prefix, so this pool gets its 429 although the location
  // before it covers the same path.
  locations += QStringLiteral("    location ^~ %1%2/ { return 429 '{\"errors\":[{\"status\":\"429\"}]}'; }\n")
                   .arg(pools, limitedPool);
  locations += QStringLiteral("    location = /caller/bob { try_files /bob.json =404; }\n");
  // The target holds a valid record, so a client that followed the redirect would end up with a
  // record instead of an issue.
  locations += QStringLiteral("    location = /caller/moved { return 301 %1/caller/elsewhere; }\n").arg(origin);
  locations += QStringLiteral("    location = /caller/elsewhere { try_files /bob.json =404; }\n");
  // Declared outside the block below, because the drawing run still needs the server after the
  // clients here are gone.
  Nginx nginx;
  ASSERT_TRUE(nginx.start(root, port, locations,
                          QStringLiteral(R"($msec $request_time $status "$request" "$http_cookie" "$http_accept")")))
      << "nginx did not start; see " << root.toStdString() << "/error.log";

  {
    MemorySettingsStore store;
    useHosts(store, origin);
    ScannerHosts::load(store);
    NetworkHttpClient client;
    ReferencePrices gate(Clock::system());
    const std::shared_ptr<KOLPrices> prices = KOLPrices::network(client, Clock::system(), gate);
    const AssetKey a = *AssetKey::make("robinhood", tokenA);

    // Prices now, twice: the cookie of the first answer is not sent back.
    for (int i = 0; i < 2; ++i) {
      auto latest = awaitTask(prices->latest({a, *AssetKey::make("robinhood", tokenB)}, {}), 10s);
      ASSERT_TRUE(latest.finished);
      ASSERT_EQ(latest.get().size(), 2);
      EXPECT_EQ(latest.get().value(a).pool, poolA);
    }
    // Three prices at post times, paced; then a limit reply, after which nothing is sent.
    CallQuote quote = *KOLPrices::parse(fixtures::pairsReply({{.pool = poolA, .base = tokenA}}), {a}, {}).begin();
    // 30 s into a minute that began 60 minutes ago: the candle from now - 3660 to now - 3600 is
    // the last to end before the post, and its close is the 1.1 expected below.
    const double post = now - 3600 + 30;
    // Sized up front, since the coroutines write into it through a reference. All three start
    // together, and with slots 2.25 s apart the last goes out after about 4.5 s, well within the
    // 15 s.
    std::vector<std::optional<CallQuote>> out(3);
    for (std::size_t i = 0; i < out.size(); ++i)
      spawn([&, i](CancelToken t) -> QCoro::Task<> { out[i] = co_await prices->history(a, quote, post, t); });
    ASSERT_TRUE(
        spinUntil([&] { return std::all_of(out.begin(), out.end(), [](auto& q) { return q.has_value(); }); }, 15s));
    for (const auto& q : out) EXPECT_EQ(q->then, 1.1);
    CallQuote limited = quote;
    limited.pool = limitedPool;
    auto refused = awaitTask(prices->history(a, limited, post, {}), 10s);
    ASSERT_TRUE(refused.finished);
    EXPECT_FALSE(refused.get().then);
    for (int i = 0; i < 2; ++i) {
      // One second is shorter than the spacing, so a caller that merely queued for the next slot
      // would fail here.
      auto held = awaitTask(prices->history(a, quote, post, {}), 1s);
      ASSERT_TRUE(held.finished);  // at once, without a request
      EXPECT_FALSE(held.get().then);
    }

    // ZodivA: JSON asked for, a redirect not followed.
    store.set("zodivAEdge", true);
    auto scanner = std::make_shared<ScannerModel>(store, false);
    scanner->openRobin("moved");
    ASSERT_TRUE(spinUntil([&] { return !scanner->robinBusy.get(); }, 10s));
    EXPECT_EQ(scanner->robinIssue.get(), QStringLiteral("Unavailable · HTTP 301"));
    EXPECT_FALSE(scanner->robinRecord.get());
  }

  const QList<LogLine> log = readLog(root + QStringLiteral("/access.log"));
  QStringList paths;
  QList<double> paced;
  for (const LogLine& l : log) {
    // The query is cut off because before_timestamp changes with the time of the run.
    paths.append(l.path.section(u'?', 0, 0));
    EXPECT_EQ(l.cookie, QStringLiteral("-")) << l.path.toStdString();
    if (l.path.startsWith(pools)) {
      EXPECT_EQ(l.accept, QStringLiteral("-")) << l.path.toStdString();  // no header of the client's own
      paced.append(l.start);
    }
    if (l.path.startsWith(u"/caller/")) {
      EXPECT_EQ(l.accept, QStringLiteral("application/json"));
    }
  }
  const QString pairs = QStringLiteral("/tokens/v1/robinhood/") + tokenA + u',' + tokenB;
  const QString candles = pools + poolA + QStringLiteral("/ohlcv/minute");
  // The list is complete as well as ordered: requests from the two held calls or for the
  // redirect's target would show up as extra lines.
  EXPECT_EQ(paths, (QStringList{pairs, pairs, candles, candles, candles, pools + limitedPool + "/ohlcv/minute",
                                "/caller/moved"}));
  ASSERT_EQ(paced.size(), 4);
  // The spacing is 2.25 s; the log has milliseconds, and 5 ms are left for rounding in the two
  // times behind each start.
  for (qsizetype i = 1; i < paced.size(); ++i) EXPECT_GE(paced[i] - paced[i - 1], 2.245) << i;

  // The panel in a window on the X server.
  XvfbServer server;
  ASSERT_TRUE(server.start());
  const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zodiva-panel.png"));
  // A picture left by an earlier run must not pass for this one's.
  QFile::remove(out);
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(childOrigin), origin);
  env.insert(QString::fromLatin1(childOut), out);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EndToEndZodivA.PricesGradesAndThePanelOverRealNginx")});
  ASSERT_TRUE(child.waitForFinished(30000)) << "the drawing run did not finish";
  ASSERT_EQ(child.exitCode(), 0);
  const QImage shot(out);
  ASSERT_FALSE(shot.isNull()) << out.toStdString();
  // The early calls in mint and the card on `tile` are on the screen.
  int mint = 0, card = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      // Colours must match exactly, so blended edges of letters do not count. 50 pixels are enough
      // for a little text, while 5000 come to about 14 full rows of the 360-wide panel.
      const QColor c(shot.pixel(x, y));
      mint += c == QColor(0x66, 0xD4, 0xCF);
      card += c == QColor(0x1A, 0x1A, 0x1C);
    }
  EXPECT_GT(mint, 50);
  EXPECT_GT(card, 5000);
  const QList<LogLine> all = readLog(root + QStringLiteral("/access.log"));
  QStringList later;
  // The log only grows, so whatever follows the lines read before belongs to the child: one
  // record, then one request pricing both tokens in row order, and no candles.
  for (qsizetype i = log.size(); i < all.size(); ++i) later.append(all[i].path);
  EXPECT_EQ(later, (QStringList{"/caller/bob", pairs}));
}

}  // namespace
