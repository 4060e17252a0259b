// The built app on a real X server, its GeckoTerminal and DEX Screener hosts pointed at the test
// server: a "veltrax://dex/token/" link offers the token, a click on the offer's search button
// loads it, and the screen shows the chart card, checked at pixels computed from the plot's own
// grid. With nothing listening at the hosts the page says so and offers a retry. Bounded waits.
#include "dex/CandlePlot.h"
#include "dex/ChartFormats.h"
#include "dex/SearchFixtures.h"
#include "model/market/MarketFixtures.h"
#include "support/Openbox.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace fixtures;

// A screen the app draws at once on a quiet machine; a loaded one may keep it waiting for seconds.
constexpr int waitMs = 30000;
// The chart comes after the pools and then the candles, each request given 18 s by the market.
constexpr int chartMs = 2 * 18000 + waitMs;
const QString pool = QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");

bool near(QRgb a, const QColor& b, int tolerance = 6) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// The pixels of one colour, as their bounding box, below `top`.
std::optional<QRect> box(const QImage& shot, const QColor& colour, int tolerance = 2, int top = 0) {
  QRect found;
  for (int y = top; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (near(shot.pixel(x, y), colour, tolerance)) found |= QRect(x, y, 1, 1);
  return found.isNull() ? std::nullopt : std::optional(found);
}

class EndToEndDEXPage : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    if (!XvfbServer::installed() || !Openbox::installed()) GTEST_SKIP() << "Xvfb or openbox is missing";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(x.start(QSize(1280, 900)));
    ASSERT_TRUE(wm.start(x.name));
    display = XOpenDisplay(x.name.constData());
    ASSERT_NE(display, nullptr);
    QDir(home.path()).mkpath("run");
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(x.name));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("TZ", "UTC");
    env.remove("VELTRAX_DEMO");
  }

  void TearDown() override {
    for (QProcess* p : {&app}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill(), p->waitForFinished(5000);
    }
    if (display) XCloseDisplay(display);
  }

  // The service hosts as settings, in the store's own file format.
  void settings(const QUrl& gecko, const QUrl& screener) {
    QDir(home.path()).mkpath("config/veltrax");
    QJsonObject entries;
    entries["geckoTerminalAPIHost"] = QJsonObject{{"string", gecko.toString()}};
    entries["dexScreenerAPIHost"] = QJsonObject{{"string", screener.toString()}};
    QFile file(home.filePath("config/veltrax/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(entries).toJson());
  }

  void start() {
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(binary, {"--background"});
    ASSERT_TRUE(app.waitForStarted(waitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QDir(home.filePath("run")).entryList({"veltrax.*"}, QDir::System).isEmpty(); }, waitMs));
  }

  // A second process hands the link over, as a browser would.
  void openLink(const QString& link) {
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(binary, {link});
    ASSERT_TRUE(second.waitForFinished(waitMs));
    ASSERT_EQ(second.exitCode(), 0);
  }

  QImage grab() {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    XGetWindowAttributes(display, root, &a);
    XImage* shot = XGetImage(display, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!shot) return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
      for (int col = 0; col < a.width; ++col) image.setPixel(col, y, XGetPixel(shot, col, y) & 0xFFFFFF);
    XDestroyImage(shot);
    return image;
  }

  // Waits, with the test server answering meanwhile, until `found` holds on a screenshot that
  // stays the same from one look to the next (the panel has stopped sliding in).
  bool waitForScreen(const std::function<bool(const QImage&)>& found, QImage* last = nullptr, int within = waitMs) {
    QImage shot, before;
    const bool ok = QTest::qWaitFor(
        [&] {
          before = shot;
          shot = grab();
          return shot == before && found(shot);
        },
        within);
    if (last) *last = shot;
    return ok;
  }

  bool click(QPoint at) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    return run.waitForFinished(waitMs) && run.exitCode() == 0;
  }

  // Presses the offer's search button, the one primary capsule, until the offer leaves the screen,
  // finding it anew on a steady screen each time: a button seen while the app stalled may have
  // moved since, and a press at its old place after the page took the click would land on the page
  // that replaced it.
  bool search() {
    const QColor primary = hexColor(0x007BFE);
    for (int press = 0; press < 3; ++press) {
      QImage shot;
      if (!waitForScreen([&](const QImage& s) { return box(s, primary).has_value(); }, &shot)) {
        std::fprintf(stderr, "no offer on the screen\n");
        return false;
      }
      if (press == 0) keep(shot, "dex-offer.png");
      if (press > 0) std::fprintf(stderr, "the search button was pressed again: the offer stayed on the screen\n");
      if (!click(box(shot, primary)->center())) return false;
      if (waitForScreen([&](const QImage& s) { return !box(s, primary); }, nullptr, 10000)) return true;
    }
    return false;
  }

  // Beside the test binary, for a person to look at.
  static void keep(const QImage& shot, const char* name) {
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
  }

  QString binary;
  QTemporaryDir home;
  XvfbServer x;
  Openbox wm;
  Display* display = nullptr;
  QProcessEnvironment env;
  QProcess app;
};

// Rows with at least `count` pixels of grid colour (candles cross the lines); the span of the
// first such row.
QList<int> gridRows(const QImage& shot, int count, int* left, int* right = nullptr) {
  const QColor grid = hexColor(0x262629);
  QList<int> rows;
  for (int y = 0; y < shot.height(); ++y) {
    int n = 0, first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
      if (near(shot.pixel(x, y), grid, 1)) {
        ++n;
        if (first < 0) first = x;
        last = x;
      }
    if (n < count) continue;
    if (rows.isEmpty()) {
      if (left) *left = first;
      if (right) *right = last;
    }
    rows << y;
  }
  return rows;
}

// 72 five-minute candles ending now: rising on even indices, falling on odd ones, the volume
// growing with the index.
QList<QList<double>> rows72() {
  const double now = double(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  const double start = std::floor(now / 300) * 300 - 71 * 300;
  QList<QList<double>> rows;
  for (int i = 0; i < 72; ++i) {
    const double base = 100 + (i % 12);
    const bool up = i % 2 == 0;
    const double open = up ? base : base + 4, close = up ? base + 4 : base;
    rows.append({start + i * 300, open, base + 5, base - 1, close, 1000.0 + 10 * i});
  }
  return rows;
}

TEST_F(EndToEndDEXPage, ALinkOpensTheTokenAndItsChartStandsOnTheScreen) {
  TestHttpServer server;
  server.serve("GET", "/gt/api/v2/networks/robinhood/tokens/" + weth.toUtf8() + "/pools",
               TestHttpReply::json(poolsReply({{pool, "50000.25", weth, usdc}})));
  QList<QList<double>> rows = rows72();
  std::reverse(rows.begin(), rows.end());
  server.serve("GET", "/gt/api/v2/networks/robinhood/pools/" + pool.toUtf8() + "/ohlcv/minute",
               TestHttpReply::json(candlesReply(weth, rows)));
  server.serve("GET", "/ds/tokens/v1/robinhood/" + weth.toUtf8(), TestHttpReply::json(tokenPairs()));
  settings(server.url("/gt"), server.url("/ds"));
  start();
  openLink("veltrax://dex/token/" + weth);

  ASSERT_TRUE(search()) << "the offer did not take the search";

  // The chart: five grid lines, evenly spaced, then bodies where the plot's own scale puts them.
  QImage shot;
  int left = 0;
  const bool charted =
      waitForScreen([&](const QImage& s) { return gridRows(s, 200, &left).size() == 5; }, &shot, chartMs);
  keep(shot, "dex-token.png");
  ASSERT_TRUE(charted) << "no chart; requests: " << server.requests().size();
  QTest::qWait(300);
  shot = grab();
  keep(shot, "dex-token.png");
  const QList<int> grid = gridRows(shot, 200, &left);
  ASSERT_EQ(grid.size(), 5);
  const int pitch = grid[1] - grid[0];
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(grid[i] - grid[i - 1], pitch, 1);
  // The grid lines start 6 points below the plot's top, and the plot is 58 points taller than
  // its four pitches.
  const double plotTop = grid[0] - 6, height = 4.0 * pitch + 58;
  int right = left;
  gridRows(shot, 200, &left, &right);
  const double width = right - left + 1 + CandlePlot::gutter;
  QList<Candle> bars;
  for (const QList<double>& r : rows72()) bars << *Candle::from(r);
  const CandlePlot::Scale s = CandlePlot::scale(QSizeF(width, height), bars);
  int checked = 0;
  for (int i : {10, 11, 40, 41, 70}) {
    const Candle& c = bars[i];
    const double xc = left + s.step * (i + 0.5);
    const double yc = plotTop + (s.y(c.open) + s.y(c.close)) / 2;
    const QColor expected = c.close >= c.open ? gain() : loss();
    EXPECT_TRUE(near(shot.pixel(int(xc), int(yc)), expected, 12))
        << "candle " << i << " at " << xc << "," << yc << ": "
        << QColor(shot.pixel(int(xc), int(yc))).name().toStdString();
    // Its volume bar: the candle's colour at 0.42 over the panel's black.
    const double vh = c.volume / s.vmax * 28;
    const QRgb bar = shot.pixel(int(xc), int(plotTop + height - 20 - vh / 2));
    EXPECT_NEAR(qRed(bar), 0.42 * expected.red(), 12) << "volume " << i;
    EXPECT_NEAR(qGreen(bar), 0.42 * expected.green(), 12) << "volume " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 5);
  EXPECT_EQ(app.state(), QProcess::Running);
}

TEST_F(EndToEndDEXPage, WithoutNetworkThePageSaysSoAndOffersARetry) {
  // A port nobody listens on.
  quint16 closed = 0;
  {
    TestHttpServer gone;
    closed = gone.port();
  }
  const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(closed));
  settings(nowhere, nowhere);
  start();
  openLink("veltrax://dex/token/" + weth);
  ASSERT_TRUE(search()) << "the offer did not take the search";
  QImage shot;
  // The issue line in orange, and the "Retry" capsule on `chip` below it.
  // The first band of rows below the orange issue line that are mostly `chip`: a capsule.
  const auto retryBelow = [](const QImage& s) -> std::optional<QRect> {
    const auto issue = box(s, orange(), 40);
    if (!issue) return std::nullopt;
    QRect band;
    for (int y = issue->bottom() + 1; y < s.height(); ++y) {
      int n = 0, first = s.width(), last = -1;
      for (int x = issue->left(); x < s.width(); ++x)
        if (near(s.pixel(x, y), chip(), 1)) {
          ++n;
          first = std::min(first, x);
          last = x;
        }
      if (n >= 20)
        band |= QRect(QPoint(first, y), QPoint(last, y));
      else if (!band.isNull())
        break;
    }
    return band.isNull() ? std::nullopt : std::optional(band);
  };
  ASSERT_TRUE(waitForScreen([&](const QImage& s) { return retryBelow(s).has_value(); }, &shot)) << "no failure text";
  keep(shot, "dex-offline.png");
  // The Retry capsule: 34 points tall with its rim, wider than tall.
  const QRect retry = *retryBelow(shot);
  EXPECT_NEAR(retry.height(), 31, 3);
  EXPECT_GT(retry.width(), retry.height());
  EXPECT_EQ(app.state(), QProcess::Running);
}

}  // namespace
