// The inline streaming page on the real engine: an Xvfb of its own, Debian's nginx with TLS
// standing in for the Netflix and Apple TV hosts (and a foreign one), reached through the
// engine's resolver rules and trusted by the leaf's key. Watch pages hold ffmpeg clips; the page
// script, its choice of video, the activation before a press, pop-ups and refusals run as in the
// app. The engine's part runs in a child on the display.
#include "platform/fake/FakeClock.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "support/RunOnDisplay.h"
#include "support/TestCertificates.h"
#include "support/XvfbServer.h"
#include "video/CinemaSession.h"
#include "video/MovieMedia.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

extern "C" WebView* veltraxMakeWebView(const WebView::Settings& settings);

using namespace std::chrono_literals;

namespace {

const char* logVariable = "VELTRAX_STREAM_LOG";
const char* homeVariable = "VELTRAX_STREAM_HOME";

bool served(const QString& log, const QString& path) {
  for (const QStringList& line : Nginx::logLines(log))
    if (line.value(1).startsWith(path)) return true;
  return false;
}

// Every regular file under `folder`, for the check that nothing was downloaded; Qt's own cache of
// compiled shaders is not the page's doing.
QStringList filesUnder(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (!file.contains(QLatin1String("/.cache/qtshadercache-"))) out << file;
  }
  return out;
}

struct Page {
  FakeClock clock;
  QWidget window;
  std::unique_ptr<CinemaSession> session;
  std::vector<WebView*> views;

  explicit Page(MovieService service) {
    session = std::make_unique<CinemaSession>(
        service, std::make_shared<CinemaStore>(), QSize(448, 252),
        [this](const WebView::Settings& s) {
          auto view = WebView::make(s, &veltraxMakeWebView);
          views.push_back(view.get());
          return view;
        },
        clock);
    window.resize(448, 252);
    session->page()->widget()->setParent(&window);
    session->page()->widget()->setGeometry(0, 0, 448, 252);
    window.show();
  }
  ~Page() {
    session->stop();
    session.reset();
    QTest::qWait(200);
  }
  CinemaTransport& transport() { return session->transport; }
  bool open(const QString& url) {
    session->start(CinemaLink::from(url));
    return QTest::qWaitFor([&] { return !session->busy.get(); }, 20000) && !session->failed.get();
  }
  // One poll of the transport, answered.
  std::optional<CinemaTransport::State> poll() {
    clock.advance(Seconds(0.65));
    (void)QTest::qWaitFor([&] { return !transport().reading(); }, 20000);
    return transport().state.get();
  }
  // Presses `action` and waits for its answer. The fake clock follows the real one meanwhile, as
  // the app's does: under load the engine's activation can come after the first try, and the
  // tries after it wait on the clock.
  bool press(CinemaTransport::Action action) {
    transport().command(action);
    QElapsedTimer real;
    real.start();
    qint64 last = 0;
    return QTest::qWaitFor(
        [&] {
          const qint64 now = real.elapsed();
          clock.advance(Seconds(double(now - last) / 1000));
          last = now;
          return !transport().reading();
        },
        20000);
  }
  // Runs `source` in the page's app world and waits for it.
  QVariant run(const QString& source) {
    std::optional<QVariant> value;
    session->page()->runScript(source, [&](const QVariant& v) { value = v; });
    (void)QTest::qWaitFor([&] { return value.has_value(); }, 20000);
    return value.value_or(QVariant());
  }
  // The clip's metadata is in.
  bool ready() {
    return QTest::qWaitFor(
        [&] {
          return run("document.querySelector('video') ? document.querySelector('video').readyState : -1").toInt() >= 1;
        },
        10000);
  }
};

void onDisplay(const QString& log, const QString& home) {
  {
    Page p(MovieService::netflix);
    ASSERT_TRUE(p.open("https://www.netflix.com/watch/1")) << "the watch page never loaded";
    ASSERT_TRUE(p.ready()) << "the clip never had metadata";
    // A paused video over 60 % of the page is not chosen, over 70 % it is; 40 % wide never.
    p.run("document.querySelector('video').style.height = '60vh'");
    EXPECT_FALSE(p.poll());
    p.run("document.querySelector('video').style.height = '70vh'");
    const auto chosen = p.poll();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->paused);
    EXPECT_NEAR(chosen->rect.height(), 0.7, 0.01);
    p.run("document.querySelector('video').style.cssText = 'position:absolute;left:0;top:0;width:40vw;height:100vh'");
    EXPECT_FALSE(p.poll());
    p.run("document.querySelector('video').style.cssText = 'position:absolute;left:0;top:0;width:100vw;height:100vh'");
    ASSERT_TRUE(p.poll());
    // A visible dialog that does not hold the video blocks the transport.
    p.run(
        "const d = document.createElement('div'); d.id = 'dialog'; d.setAttribute('role', 'dialog');"
        "d.style.cssText = 'position:fixed;left:10px;top:10px;width:100px;height:50px;background:#fff';"
        "document.body.appendChild(d); 1");
    EXPECT_FALSE(p.poll());
    p.run("document.getElementById('dialog').remove(); 1");
    ASSERT_TRUE(p.poll());
    // "toggle" really plays: the press comes with the activation the gesture rule asks for.
    ASSERT_TRUE(p.press(CinemaTransport::Action::toggle));
    ASSERT_TRUE(p.transport().state.get());
    EXPECT_FALSE(p.transport().state.get()->paused) << "play() was refused";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return p.run("document.querySelector('video').currentTime").toDouble() > 0.5; }, 5000));
    // "forward" clamps to the end of the 3 s clip, "rewind" to its start.
    ASSERT_TRUE(p.press(CinemaTransport::Action::forward));
    EXPECT_EQ(p.transport().state.get()->seconds, 3);
    ASSERT_TRUE(p.press(CinemaTransport::Action::rewind));
    EXPECT_EQ(p.transport().state.get()->seconds, 0);
    // Chromium 102 has no popovers: the video is not staged, and its own box is reported.
    EXPECT_FALSE(p.run("typeof window.veltraxStage === 'object'").toBool());
    EXPECT_EQ(p.run("document.querySelector('video').hasAttribute('popover')").toBool(), false);

    // A pop-up opened by a real click shows over the page and goes when its page closes it.
    p.run("document.querySelector('video').style.height = '50vh'; 1");
    QWidget* proxy = p.session->page()->widget()->focusProxy();
    ASSERT_TRUE(proxy);
    QTest::mouseClick(proxy, Qt::LeftButton, {}, QPoint(40, 220));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.session->child.get() != nullptr; }, 10000)) << "no pop-up opened";
    EXPECT_TRUE(QTest::qWaitFor([&] { return served(log, "/popup"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.session->child.get() == nullptr; }, 10000)) << "the pop-up never closed";
    EXPECT_FALSE(p.session->failed.get());

    // A download link, a reply the engine cannot show, plain http and a foreign host: all refused,
    // nothing on disk, and the page stays.
    p.run("document.getElementById('download').click(); 1");
    QTest::qWait(1500);
    p.run("location.href = 'https://www.netflix.com/data.bin'; 1");
    QTest::qWait(1500);
    p.run("location.href = 'http://www.netflix.com/plain'; 1");
    QTest::qWait(1000);
    p.run("location.href = 'https://other.test/foreign'; 1");
    QTest::qWait(1000);
    EXPECT_FALSE(served(log, "/plain"));
    EXPECT_FALSE(served(log, "/foreign"));
    EXPECT_FALSE(p.session->failed.get());
    EXPECT_EQ(p.session->page()->url(), QUrl("https://www.netflix.com/watch/1"));
    EXPECT_EQ(filesUnder(home).join(' '), QString()) << "something was written under the home folder";
  }
  {
    // On the Apple TV host a video only in a player's shadow root is found; on Netflix's not.
    Page p(MovieService::apple);
    ASSERT_TRUE(p.open("https://tv.apple.com/us/movie/shadow/umc.cmc.sample"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.poll().has_value(); }, 10000))
        << "the shadow root's video was not found";
    Page n(MovieService::netflix);
    ASSERT_TRUE(n.open("https://www.netflix.com/watch/2"));
    QTest::qWait(1500);
    EXPECT_FALSE(n.poll());
  }
}

quint16 unusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

TEST(EndToEndStream, WatchPagesOnTheRealEngine) {
  if (qEnvironmentVariableIsSet(logVariable)) {
    onDisplay(qEnvironmentVariable(logVariable), qEnvironmentVariable(homeVariable));
    // The engine's teardown at process exit now and then crashes; the verdict is in by now.
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  for (const char* tool : {"Xvfb", "openssl", "ffmpeg"})
    if (ChildProcess::find(tool).isEmpty()) {
      if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed";
      GTEST_SKIP() << tool << " is missing";
    }
  if (Nginx::binary().isEmpty()) GTEST_SKIP() << "nginx is missing";
  ASSERT_FALSE(MovieMedia::folder().isEmpty());
  QTemporaryDir dir, home;
  ASSERT_TRUE(dir.isValid() && home.isValid());
  const QStringList hosts{"www.netflix.com", "tv.apple.com", "other.test"};
  const auto spki = TestCertificates::make(dir.path(), hosts);
  ASSERT_TRUE(spki);
  ASSERT_TRUE(QDir().mkpath(dir.filePath("web/www/watch")));
  ASSERT_TRUE(QFile::copy(MovieMedia::path("clip.webm"), dir.filePath("web/www/clip.webm")));
  const QByteArray watch = R"html(<!doctype html><html><body style="margin:0;background:#000">
<video src="/clip.webm" playsinline style="position:absolute;left:0;top:0;width:100vw;height:100vh"></video>
<button id="pop" onclick="window.open('/popup')" style="position:fixed;left:0;bottom:0;width:100px;height:40px">pop</button>
<a id="download" href="/file.bin" download style="position:fixed;right:0;bottom:0">file</a>
</body></html>)html";
  ASSERT_TRUE(writeFile(dir.filePath("web/www/watch/1"), watch));
  // A player element whose video lies in its shadow root.
  const QByteArray shadow = R"html(<!doctype html><html><body style="margin:0;background:#000">
<amp-web-player id="player" style="display:block;width:100vw;height:100vh"></amp-web-player>
<script>
  const root = document.getElementById('player').attachShadow({mode: 'open'});
  root.innerHTML = '<video src="/clip.webm" style="width:100vw;height:100vh;display:block"></video>';
</script></body></html>)html";
  ASSERT_TRUE(writeFile(dir.filePath("web/www/watch/2"), shadow));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("web/www/us/movie/shadow")));
  ASSERT_TRUE(writeFile(dir.filePath("web/www/us/movie/shadow/umc.cmc.sample"), shadow));
  Nginx nginx;
  nginx.certificate = dir.filePath("chain.pem");
  nginx.certificateKey = dir.filePath("leaf.key");
  const quint16 port = unusedPort();
  const QString locations = QStringLiteral(
      "  location /watch/ { default_type text/html; add_header Cache-Control no-store; }\n"
      "  location /us/ { default_type text/html; }\n"
      "  location = /clip.webm { default_type video/webm; }\n"
      "  location = /popup { default_type text/html; return 200 \"<p>sign in</p><script>setTimeout(() => "
      "window.close(), 500)</script>\"; }\n"
      "  location = /file.bin { default_type application/octet-stream; return 200 \"file\"; }\n"
      "  location = /data.bin { default_type application/octet-stream; return 200 \"data\"; }\n"
      "  location / { return 200 \"<p>other</p>\"; }\n");
  ASSERT_TRUE(nginx.start(dir.filePath("web"), port, locations, QStringLiteral("$status \"$request_uri\" \"$host\"")));

  XvfbServer server;
  ASSERT_TRUE(server.start(QSize(1024, 768)));
  const QString map = QStringLiteral("127.0.0.1:%1").arg(port);
  QStringList rules;
  for (const QString& h : hosts)
    rules << QStringLiteral("MAP %1:443 %2").arg(h, map) << QStringLiteral("MAP %1:80 %2").arg(h, map);
  const QString flags = QStringLiteral("--host-resolver-rules=\"%1\" --ignore-certificate-errors-spki-list=%2")
                            .arg(rules.join(QStringLiteral(", ")), *spki);
  QList<std::pair<QString, QString>> env{{logVariable, dir.filePath("web/access.log")},
                                         {homeVariable, home.path()},
                                         {"HOME", home.path()},
                                         {"XDG_DOWNLOAD_DIR", home.filePath("Downloads")},
                                         {"QTWEBENGINE_CHROMIUM_FLAGS", flags}};
  if (::getuid() == 0) env.append(std::pair<QString, QString>("QTWEBENGINE_DISABLE_SANDBOX", "1"));
  EXPECT_EQ(runOnDisplay(server.name, "EndToEndStream.WatchPagesOnTheRealEngine", env, 180s), 0);
}

}  // namespace
