// The inline streaming page's poll: the transport's script, as the player runs it every 0.65 s,
// on the real engine over a local watch page holding a playing clip. The median and longest
// round trip of 60 polls, from the call to the engine's answer.
#include "Measure.h"
#include "model/WebHosts.h"
#include "platform/WebView.h"
#include "support/ChildProcess.h"
#include "support/TestHttpServer.h"
#include "video/CinemaTransport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

extern "C" WebView* veltraxMakeWebView(const WebView::Settings& settings);

namespace {
// Turns the event loop until `done` holds or `limit` ms pass; false on the latter.
bool until(const std::function<bool()>& done, qint64 limit) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // The engine's sandbox refuses to run as root.
  if (::getuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QProcess make;
  make.start(ChildProcess::find("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30", "-t",
                                            "4", "-c:v", "libvpx", "-b:v", "300k", dir.filePath("clip.webm")});
  if (!make.waitForFinished(120000) || make.exitCode() != 0) {
    std::fprintf(stderr, "poll: ffmpeg could not make the clip\n");
    return 1;
  }
  QFile clip(dir.filePath("clip.webm"));
  if (!clip.open(QIODevice::ReadOnly)) return 1;
  TestHttpServer server;
  server.serve("GET", "/clip.webm", {200, {{"Content-Type", "video/webm"}}, clip.readAll()});
  server.serve("GET", "/watch/1",
               {200,
                {{"Content-Type", "text/html"}},
                R"(<!doctype html><html><body style="margin:0;background:#000"><div><div>
<video src="/clip.webm" autoplay muted loop style="width:100vw;height:100vh;display:block"></video></div></div>
<nav style="position:fixed;top:0">menu</nav></body></html>)"});
  // The script drives only the player hosts: here the local server stands for Apple TV's.
  WebHosts hosts;
  hosts.appleTV = QStringLiteral("127.0.0.1");
  WebHosts::set(hosts);

  QWidget window;
  window.resize(448, 252);
  std::unique_ptr<WebView> page =
      WebView::make(WebView::Settings{QSize(448, 252), Qt::black, false, false, nullptr}, &veltraxMakeWebView);
  if (!page) {
    std::fprintf(stderr, "poll: no web engine\n");
    return 1;
  }
  page->widget()->setParent(&window);
  page->widget()->setGeometry(0, 0, 448, 252);
  window.show();
  page->load(WebRequest{server.url(QStringLiteral("/watch/1")), {}, Seconds(0)});
  auto run = [&](const QString& source) {
    std::optional<QVariant> value;
    page->runScript(source, [&](const QVariant& v) { value = v; });
    until([&] { return value.has_value(); }, 10000);
    return value;
  };
  const QString poll = CinemaTransport::source(CinemaTransport::Action::status, true);
  const bool playing = until(
      [&] {
        const std::optional<QVariant> reply = run(poll);
        return reply && CinemaTransport::State::read(*reply) && !CinemaTransport::State::read(*reply)->paused;
      },
      60000);
  if (!playing) {
    std::fprintf(stderr, "poll: the clip never played\n");
    return 1;
  }
  std::vector<double> trips;
  for (int i = 0; i < 60; ++i) {
    bool answered = false;
    trips.push_back(timed([&] { answered = run(poll).has_value(); }));
    if (!answered) {
      std::fprintf(stderr, "poll: a poll went unanswered\n");
      return 1;
    }
    // Polls are 0.65 s apart in the player; the page plays on meanwhile.
    until([] { return false; }, 100);
  }
  std::printf("inline page poll round trip: median %.2f ms, longest %.2f ms over %zu polls (aim: median under 10 ms)\n",
              median(trips), *std::max_element(trips.begin(), trips.end()), trips.size());
  page.reset();
  std::fflush(nullptr);
  // The engine's teardown at exit now and then crashes; the figures are out.
  std::_Exit(0);
}
