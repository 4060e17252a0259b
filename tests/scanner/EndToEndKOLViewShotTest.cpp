// The built app's KOL view on a real X server with openbox: `veltrax --scanner` (not a demo run,
// whose panel keeps the start page's height) with its market hosts on Debian's nginx, which
// serves the DEX Screener and GeckoTerminal replies the call grading reads. The Demo is opened
// with xdotool and its call priced; the screen is then grabbed and checked at places read from
// the app's own widgets over the accessibility bus: the chosen tab, the change's colour, a stat
// tile's underline after a click, the active capsule. A second run under Qt's -reverse paints the
// open call's address as the first did. The pictures stay beside the test binary. Every wait is
// bounded.
#include "model/DEXValue.h"
#include "model/market/MarketFixtures.h"
#include "platform/AccessibilityTrust.h"
#include "platform/x11/X11Accessibility.h"
#include "scanner/PriceFixtures.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

const QString pool = QStringLiteral("0xa1a1000000000000000000000000000000000001");

// One element of the app's windows as the accessibility bus shows it.
struct Shown {
  QString name;
  QRect rect;
  int depth = 0;
};

// Every shown element of the app's windows with its place on the screen.
QList<Shown> elementsOf(Accessibility& ax, qint64 pid) {
  auto promise = std::make_shared<std::promise<QList<Shown>>>();
  auto answer = promise->get_future();
  ax.perform(
      [&ax, pid, promise] {
        QList<Shown> out;
        std::function<void(const AXElement&, int)> walk = [&](const AXElement& e, int depth) {
          if (depth > 60) return;
          if (depth > 0) {
            const auto hidden = ax.attribute(e, QStringLiteral("AXHidden"));
            if (hidden && std::get_if<bool>(&*hidden) && std::get<bool>(*hidden)) return;
            const auto title = ax.attribute(e, QStringLiteral("AXTitle"));
            const auto at = ax.attribute(e, QStringLiteral("AXPosition"));
            const auto size = ax.attribute(e, QStringLiteral("AXSize"));
            const QString* name = title ? std::get_if<QString>(&*title) : nullptr;
            const QPointF* p = at ? std::get_if<QPointF>(&*at) : nullptr;
            const QSizeF* s = size ? std::get_if<QSizeF>(&*size) : nullptr;
            if (p && s && s->width() > 0 && s->height() > 0)
              out.append({name ? *name : QString(), QRectF(*p, *s).toRect(), depth});
          }
          const auto kids = ax.attribute(e, QStringLiteral("AXChildren"));
          if (const auto* list = kids ? std::get_if<QList<AXElement>>(&*kids) : nullptr)
            for (const AXElement& child : *list) walk(child, depth + 1);
        };
        walk(Accessibility::application(pid), 0);
        promise->set_value(out);
      },
      AXReadLimits{500, 20000, {}});
  if (answer.wait_for(20s) != std::future_status::ready) return {};
  return answer.get();
}

std::optional<QRect> find(const QList<Shown>& all, const std::function<bool(const QString&)>& named) {
  for (const Shown& e : all)
    if (named(e.name)) return e.rect;
  return std::nullopt;
}

bool near(QRgb a, const QColor& b, int tolerance) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

int count(const QImage& shot, const QRect& rect, const QColor& colour, int tolerance = 0) {
  int n = 0;
  const QRect in = rect & shot.rect();
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += near(shot.pixel(x, y), colour, tolerance);
  return n;
}

std::string colourAt(const QImage& shot, QPoint p) {
  return QColor(shot.pixel(p)).name().toStdString();
}

class EndToEndKOLViewShot : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
    REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
    REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
    REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
    REQUIRE_TOOL(Nginx::binary(), "nginx");
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(x.start(QSize(1280, 1000)));
    ASSERT_TRUE(wm.start(x.name));
    ASSERT_TRUE(bus.start(x.name));
    display = XOpenDisplay(x.name.constData());
    ASSERT_NE(display, nullptr);
    serve();

    const QString home = dir.filePath("home");
    QDir(home).mkpath("config/veltrax");
    QDir(home).mkpath("run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QJsonObject entries;
    entries["dexScreenerAPIHost"] = QJsonObject{{"string", origin}};
    entries["geckoTerminalAPIHost"] = QJsonObject{{"string", origin}};
    ASSERT_TRUE(writeFile(home + "/config/veltrax/settings.json", QJsonDocument(entries).toJson()));
    env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(x.name));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.address));
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("TZ", "UTC");
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LC_ALL", "en_US.UTF-8");
    env.remove("VELTRAX_DEMO");
    // The bus starts switched off; the reader asks it only once it is on.
    AccessibilityTrust::enable();
    ASSERT_TRUE(spinUntil([] { return AccessibilityTrust::trusted(); }, 10s)) << "the accessibility bus stayed off";
    ax = std::make_unique<X11Accessibility>(x.name, [] { return AccessibilityTrust::trusted(); });
  }

  void TearDown() override {
    app.stop();
    if (display) XCloseDisplay(display);
  }

  // DEX Screener's pairs for the Demo's token and GeckoTerminal's minute candles around its posts,
  // which the Demo dates two hours before the app's start: the first post's price is 0.004, the
  // latest 0.004512.
  void serve() {
    const QString www = dir.filePath("www");
    ASSERT_TRUE(writeFile(www + "/pairs.json",
                          fixtures::pairsReply({{.pool = pool, .base = aiDemoAddress, .symbol = "\"AI\""}})));
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const double last = std::floor((now - 5000) / 60) * 60;
    QList<QList<double>> rows;
    for (int i = 0; i < 80; ++i) rows.append({last - 60 * i, 0.0041, 0.0042, 0.0039, 0.004, 25.0});
    ASSERT_TRUE(writeFile(www + "/candles.json", fixtures::candlesReply(aiDemoAddress, rows)));
    QString locations;
    locations += QStringLiteral(
                     "    location = /tokens/v1/robinhood/%1 { default_type application/json; "
                     "try_files /pairs.json =404; }\n")
                     .arg(aiDemoAddress);
    locations += QStringLiteral(
                     "    location = /api/v2/networks/robinhood/pools/%1/ohlcv/minute { default_type "
                     "application/json; try_files /candles.json =404; }\n")
                     .arg(pool);
    const quint16 port = freePort();
    origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    ASSERT_TRUE(nginx.start(dir.path(), port, locations, QStringLiteral("$status \"$request\"")))
        << "nginx did not start; see " << dir.filePath("error.log").toStdString();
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

  // A screenshot that stays the same from one look to the next, once `ready` holds on the app's
  // elements read just before it.
  bool settle(const std::function<bool(const QList<Shown>&)>& ready, QImage& shot, std::chrono::milliseconds limit) {
    QImage before;
    return spinUntil(
        [&] {
          shown = elementsOf(*ax, app.pid());
          if (!ready(shown)) return false;
          before = shot;
          shot = grab();
          return shot == before;
        },
        limit);
  }

  bool click(QPoint at) {
    QProcess run;
    run.setProcessEnvironment(env);
    // The pointer leaves at once, so that no row stays lit under it.
    run.start("xdotool",
              {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1", "mousemove", "5", "5"});
    return run.waitForFinished(8000) && run.exitCode() == 0;
  }

  // Starts the app on the scanner page and opens the Demo; true once its call is priced.
  bool openDemo(const QStringList& extra) {
    if (!app.start(binary, QStringList{"--scanner"} + extra, env)) return false;
    const auto demo = [](const QString& n) { return n == QStringLiteral("Demo"); };
    if (!spinUntil(
            [&] {
              shown = elementsOf(*ax, app.pid());
              return find(shown, demo).has_value();
            },
            30s))
      return false;
    QImage shot;
    // The click is tried again while the sample still shows: a click on a window still mapping
    // can be lost.
    return spinUntil(
        [&] {
          if (const auto button = find(shown, demo)) click(button->center());
          return settle([](const QList<Shown>& all) { return find(all, isChange).has_value(); }, shot, 8s);
        },
        40s);
  }

  // Opens the priced call by its header; the address's place once it shows.
  std::optional<QRect> openCall(QImage& shot) {
    const auto header = find(shown, [](const QString& n) { return n == QStringLiteral("$AI +12.80%"); });
    if (!header || !click(QPoint(header->center().x(), header->top() + 8))) return std::nullopt;
    const auto named = [](const QString& n) { return n == aiDemoAddress; };
    if (!settle([&](const QList<Shown>& all) { return find(all, named).has_value(); }, shot, 10s)) return std::nullopt;
    return find(shown, named);
  }

  static bool isChange(const QString& name) {
    static const QRegularExpression signedPercent(QStringLiteral("^[+-][0-9]+\\.[0-9]{2}%$"));
    return signedPercent.match(name).hasMatch();
  }

  static void keep(const QImage& shot, const QString& name) {
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
  }

  QString binary, origin;
  QTemporaryDir dir;
  XvfbServer x;
  Openbox wm;
  SessionBus bus;
  Nginx nginx;
  Display* display = nullptr;
  QProcessEnvironment env;
  std::unique_ptr<X11Accessibility> ax;
  ChildProcess app;
  QList<Shown> shown;
};

TEST_F(EndToEndKOLViewShot, APricedCallInItsColoursAndAnAddressKeptLeftToRight) {
  ASSERT_TRUE(openDemo({})) << "the Demo's call was never priced; nginx saw: "
                            << Nginx::logLines(dir.filePath("access.log")).size() << " requests";
  QImage shot;
  ASSERT_TRUE(settle([](const QList<Shown>&) { return true; }, shot, 10s));
  keep(shot, QStringLiteral("scanner-kol-screen.png"));

  // The KOL tab, chosen: `blue` between its rounded corners, above its texts.
  const auto tab = find(shown, [](const QString& n) { return n.startsWith(QStringLiteral("KOL · ")); });
  ASSERT_TRUE(tab);
  EXPECT_EQ(QColor(shot.pixel(tab->center().x(), tab->top() + 4)), blue()) << colourAt(shot, tab->center());
  const auto names = find(shown, [](const QString& n) { return n.startsWith(QStringLiteral("Past handles · ")); });
  ASSERT_TRUE(names);
  EXPECT_EQ(QColor(shot.pixel(names->center().x(), names->top() + 4)), tile());

  // The change: a gain of 12.80 %, written in mint and nothing in pink.
  const auto change = find(shown, [](const QString& n) { return n == QStringLiteral("+12.80%"); });
  ASSERT_TRUE(change) << "the call's change is not +12.80%";
  EXPECT_GT(count(shot, *change, mint(), 8), 10);
  EXPECT_EQ(count(shot, *change, pink(), 40), 0);

  // The capsules: "KOL" is the filter and blue, "#ad" is not.
  const auto capsuleKOL = find(shown, [](const QString& n) { return n == QStringLiteral("KOL"); });
  ASSERT_TRUE(capsuleKOL);
  // The summary card's footer says "#ad" too: the capsule is the one beside "KOL".
  std::optional<QRect> capsuleAd;
  for (const Shown& e : shown)
    if (e.name == QStringLiteral("#ad") && e.rect.top() == capsuleKOL->top()) capsuleAd = e.rect;
  ASSERT_TRUE(capsuleAd);
  const auto inside = [](const QRect& r) { return QPoint(r.left() + 5, r.center().y()); };
  EXPECT_EQ(QColor(shot.pixel(inside(*capsuleKOL))), blue()) << colourAt(shot, inside(*capsuleKOL));
  EXPECT_EQ(QColor(shot.pixel(inside(*capsuleAd))), tile()) << colourAt(shot, inside(*capsuleAd));

  // The "Gains" tile: no underline, then after a click its 2 px in mint at its foot, 5 px below
  // its texts; the KOL capsule is no longer the filter.
  const auto gains = find(shown, [](const QString& n) { return n == QStringLiteral("Gains 1"); });
  ASSERT_TRUE(gains);
  const auto underline = [&](const QImage& s, int y) {
    return count(s, QRect(gains->left() + 3, y, gains->width() - 6, 1), mint(), 6);
  };
  EXPECT_EQ(underline(shot, gains->bottom()), 0);
  ASSERT_TRUE(click(gains->center()));
  const int span = gains->width() - 6;
  EXPECT_TRUE(settle([&](const QList<Shown>&) { return underline(grab(), gains->bottom()) == span; }, shot, 10s))
      << "no underline under Gains: " << colourAt(shot, QPoint(gains->center().x(), gains->bottom()));
  keep(shot, QStringLiteral("scanner-kol-gains.png"));
  EXPECT_EQ(underline(shot, gains->bottom() - 1), span);
  EXPECT_EQ(underline(shot, gains->bottom() - 2), 0);
  EXPECT_EQ(underline(shot, gains->bottom() - 4), 0);
  EXPECT_EQ(QColor(shot.pixel(inside(*capsuleKOL))), tile());

  // A capsule sets its tag outright: "#ad" turns blue and the tile's underline goes.
  ASSERT_TRUE(click(capsuleAd->center()));
  EXPECT_TRUE(
      settle([&](const QList<Shown>&) { return QColor(grab().pixel(inside(*capsuleAd))) == blue(); }, shot, 10s));
  EXPECT_EQ(underline(shot, gains->bottom()), 0);
  EXPECT_EQ(QColor(shot.pixel(inside(*capsuleKOL))), tile());

  // Back to every call, the call opened: the screenshot of the view.
  ASSERT_TRUE(click(capsuleKOL->center()));
  EXPECT_TRUE(
      settle([&](const QList<Shown>&) { return QColor(grab().pixel(inside(*capsuleKOL))) == blue(); }, shot, 10s));
  const std::optional<QRect> address = openCall(shot);
  ASSERT_TRUE(address) << "the call did not open";
  // The app's window: the frame that holds the KOL tab.
  QRect window;
  for (const Shown& e : shown)
    if (e.depth == 1 && e.rect.contains(*tab)) window = e.rect;
  ASSERT_FALSE(window.isEmpty());
  keep(shot.copy(window & shot.rect()), QStringLiteral("scanner-kol.png"));
  const QImage leftToRight = shot.copy(*address);
  // Under -reverse the address is painted as before.
  app.stop();
  ASSERT_TRUE(openDemo({QStringLiteral("-reverse")})) << "the Demo's call was never priced under -reverse";
  const std::optional<QRect> mirrored = openCall(shot);
  ASSERT_TRUE(mirrored) << "the call did not open under -reverse";
  keep(shot, QStringLiteral("scanner-kol-reverse.png"));
  // The switch reached the view: the tiles paint their counts from the right.
  const auto mirroredGains = find(shown, [](const QString& n) { return n == QStringLiteral("Gains 1"); });
  ASSERT_TRUE(mirroredGains);
  const QRect half(mirroredGains->topLeft(), QSize(mirroredGains->width() / 2, mirroredGains->height() / 2));
  EXPECT_EQ(count(shot, half, mint(), 8), 0) << "-reverse did not reach the view";
  EXPECT_GT(count(shot, half.translated(mirroredGains->width() / 2, 0), mint(), 8), 10);
  ASSERT_EQ(mirrored->size(), address->size());
  EXPECT_TRUE(shot.copy(*mirrored) == leftToRight) << "the address is drawn otherwise under -reverse";
  EXPECT_EQ(app.process.state(), QProcess::Running);
}

}  // namespace
