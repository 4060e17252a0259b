// The YouTube embed page on the real engine: an Xvfb of its own, Debian's nginx with TLS standing
// in for the embed host (and for a host of the page's frames), reached through the engine's
// resolver rules and trusted by the leaf's key. The player's own policy, Referer, loading and
// failure roads run as in the app; the engine's part runs in a child on the display.
#include "platform/Process.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindowing.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "support/RunOnDisplay.h"
#include "support/TestCertificates.h"
#include "support/XvfbServer.h"
#include "video/MovieMedia.h"
#include "video/SideMovie.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

extern "C" WebView* veltraxMakeWebView(const WebView::Settings& settings);

using namespace std::chrono_literals;

namespace {

const char* logVariable = "VELTRAX_EMBED_LOG";
const QString id = QStringLiteral("M7lc1UVf-VE");

// The lines of the server's log whose request starts with `path`: status, URI, Referer.
QList<QStringList> served(const QString& log, const QString& path) {
  QList<QStringList> out;
  for (const QStringList& line : Nginx::logLines(log))
    if (line.value(1).startsWith(path)) out << QStringList{line.value(0).trimmed(), line.value(1), line.value(3)};
  return out;
}

class Opened : public QObject {
  Q_OBJECT
public:
  QList<QUrl> urls;
public slots:
  void open(const QUrl& url) { urls << url; }
};

// The render processes of this process's engine: each is forked from one of the engine's zygotes,
// whose command line it keeps.
QList<pid_t> renderers() {
  QHash<pid_t, pid_t> parents;
  QSet<pid_t> zygotes;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    QFile status("/proc/" + entry + "/status"), cmdline("/proc/" + entry + "/cmdline");
    if (!status.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("PPid:")) parents[pid] = line.mid(5).trimmed().toInt();
    if (cmdline.readAll().contains("QtWebEngineProcess\0--type=zygote") && parents.value(pid) == ::getpid())
      zygotes << pid;
  }
  QList<pid_t> out;
  for (auto it = parents.cbegin(); it != parents.cend(); ++it)
    if (zygotes.contains(it.value())) out << it.key();
  return out;
}

// On the display: the player with the engine linked in.
void playOnDisplay(const QString& log) {
  const char* held = std::exchange(process::bundleIdentifier, "App.Veltrax.Mac");
  MemorySettingsStore store;
  FakeClock clock;
  FakeWindowing windowing;
  windowing.frames = {ScreenFrames{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)}};
  Opened opened;
  QDesktopServices::setUrlHandler("https", &opened, "open");
  SideMovie movie(MovieParts{store, clock, windowing, [] { return QPoint(10, 10); }, nullptr, 1, true,
                             [](const WebView::Settings& s) { return WebView::make(s, &veltraxMakeWebView); }});
  movie.present(std::nullopt, YouTubeClip::make(id, 90));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !movie.loading.get(); }, 30000)) << "the embed page never loaded";
  EXPECT_FALSE(movie.failed.get());
  // The main frame's request carried our Referer and the clip's query; a frame's did not.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !served(log, "/inner").isEmpty(); }, 10000));
  const auto embed = served(log, "/embed/" + id);
  ASSERT_EQ(embed.size(), 1);
  EXPECT_EQ(embed[0][1], "/embed/" + id + "?playsinline=1&controls=1&start=90");
  EXPECT_EQ(embed[0][2], "https://app.veltrax.mac/");
  EXPECT_NE(served(log, "/inner")[0][2], "https://app.veltrax.mac/");
  // The page's plain-http frame and its move to another clip's page were refused.
  QTest::qWait(1500);
  EXPECT_TRUE(served(log, "/plain").isEmpty());
  EXPECT_TRUE(served(log, "/embed/aaaaaaaaaaa").isEmpty());
  EXPECT_EQ(movie.clip.get(), YouTubeClip::make(id, 90));

  // The clip waits for a click before it plays.
  EXPECT_TRUE(served(log, "/report?playing").isEmpty());
  QWidget* page = movie.webView()->widget();
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->focusProxy() != nullptr; }, 5000));
  QTest::mouseClick(page->focusProxy(), Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !served(log, "/report?playing").isEmpty(); }, 15000))
      << "the clip never played";

  // A click on the watch link leaves the player where it is and opens the link outside.
  QTest::mouseClick(page->focusProxy(), Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
  if (!opened.urls.isEmpty()) {
    EXPECT_EQ(opened.urls[0], QUrl("https://www.youtube.com/watch?v=" + id));
  }
  EXPECT_TRUE(served(log, "/watch").isEmpty());

  // A renderer that dies fails the page.
  const QList<pid_t> running = renderers();
  ASSERT_FALSE(running.isEmpty());
  for (const pid_t pid : running) ::kill(pid, SIGKILL);
  EXPECT_TRUE(QTest::qWaitFor([&] { return movie.failed.get(); }, 10000));

  // Closed, the player leaves no renderer behind.
  movie.close();
  EXPECT_TRUE(QTest::qWaitFor([] { return renderers().isEmpty(); }, 10000));
  QDesktopServices::unsetUrlHandler("https");
  process::bundleIdentifier = held;
}

quint16 unusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

TEST(EndToEndEmbed, TheEmbedPageOnTheRealEngine) {
  if (qEnvironmentVariableIsSet(logVariable)) {
    playOnDisplay(qEnvironmentVariable(logVariable));
    // The engine's own teardown at process exit, after a renderer was killed, now and then
    // crashes; the child's verdict is in by now.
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
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto spki = TestCertificates::make(dir.path(), {"www.youtube-nocookie.com", "frames.test"});
  ASSERT_TRUE(spki);
  ASSERT_TRUE(QDir().mkpath(dir.filePath("web/www")));
  ASSERT_TRUE(QFile::copy(MovieMedia::path("clip.webm"), dir.filePath("web/www/clip.webm")));
  const QByteArray page = R"(<!doctype html><html><body style="margin:0;background:#000">
<a id="watch" href="https://www.youtube.com/watch?v=M7lc1UVf-VE"
   style="position:absolute;left:0;top:0;width:160px;height:40px;background:#fff">watch</a>
<video id="clip" src="/clip.webm" autoplay playsinline
   style="position:absolute;left:0;top:60px;width:448px;height:192px"></video>
<iframe src="https://frames.test/inner" style="position:absolute;left:300px;top:0;width:10px;height:10px"></iframe>
<iframe src="http://frames.test/plain" style="position:absolute;left:320px;top:0;width:10px;height:10px"></iframe>
<script>
  document.getElementById('clip').addEventListener('playing', () => fetch('/report?playing'));
  document.getElementById('clip').addEventListener('click', (e) => e.target.play());
  setTimeout(() => { location.href = '/embed/aaaaaaaaaaa'; }, 500);
</script></body></html>)";
  ASSERT_TRUE(writeFile(dir.filePath("web/www/embed/" + id), page));
  Nginx nginx;
  nginx.certificate = dir.filePath("chain.pem");
  nginx.certificateKey = dir.filePath("leaf.key");
  const quint16 port = unusedPort();
  const QString locations = QStringLiteral(
      "  location /embed/ { default_type text/html; add_header Cache-Control no-store; }\n"
      "  location = /clip.webm { default_type video/webm; }\n"
      "  location /inner { default_type text/html; return 200 \"<p>inner</p>\"; }\n"
      "  location /report { return 204; }\n");
  ASSERT_TRUE(
      nginx.start(dir.filePath("web"), port, locations, QStringLiteral("$status \"$request_uri\" \"$http_referer\"")));

  XvfbServer server;
  ASSERT_TRUE(server.start(QSize(1024, 768)));
  const QString map = QStringLiteral("127.0.0.1:%1").arg(port);
  // A resolver rule holds spaces: the engine reads the quoted value as one flag.
  const QString flags = QStringLiteral(
                            "--host-resolver-rules=\"MAP www.youtube-nocookie.com:443 %1, MAP frames.test:443 %1, "
                            "MAP frames.test:80 %1\" --ignore-certificate-errors-spki-list=%2")
                            .arg(map, *spki);
  QList<std::pair<QString, QString>> env{{logVariable, dir.filePath("web/access.log")},
                                         {"QTWEBENGINE_CHROMIUM_FLAGS", flags}};
  // The engine's sandbox refuses to run as root; outside tests it stays on.
  if (::getuid() == 0) env.append(std::pair<QString, QString>("QTWEBENGINE_DISABLE_SANDBOX", "1"));
  EXPECT_EQ(runOnDisplay(server.name, "EndToEndEmbed.TheEmbedPageOnTheRealEngine", env, 120s), 0);
}

}  // namespace

#include "EndToEndEmbedTest.moc"
