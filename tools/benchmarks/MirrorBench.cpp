// The window mirror's cost: ffplay shows a 1280 × 720 test picture that changes every frame, 30
// times a second, on an Xvfb of its own; the player's feed mirrors that window and the preview
// paints each frame at the player's size. This process's CPU time over 10 s, as a share of one
// core, and the frames shown a second.
#include "platform/Clock.h"
#include "platform/fake/FakeScreenCapture.h"
#include "platform/x11/X11WindowCapture.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/XvfbServer.h"
#include "video/MirrorViews.h"
#include "video/WindowFeed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cstdio>
#include <ctime>

namespace {

// Reads the CPU time of this process over all its threads, so the work of Xvfb, ffplay and
// xdotool, processes of their own, stays out of the share. The order of set-up matters: the server
// gives the display name, ffplay opens its window there, and windowOf turns its pid into the id
// that the feed needs. From then on each frameArrived signal bumps one counter and paints the
// preview. That counter shows first that the mirror works, then gives the rate.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::optional<quint64> windowOf(const QByteArray& display, qint64 pid) {
  std::optional<quint64> found;
  // The window appears some time after ffplay starts, so the search is repeated. Empty output
  // fails the number parse and counts as not yet; of several ids the first is taken.
  spinUntil(
      [&] {
        QProcess search;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        search.setProcessEnvironment(env);
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        if (!search.waitForFinished(3000)) return false;
        bool ok = false;
        const quint64 id = search.readAllStandardOutput().trimmed().split('\n').value(0).toULongLong(&ok);
        if (ok) found = id;
        return ok;
      },
      std::chrono::seconds(10));
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (const char* tool : {"Xvfb", "ffplay", "xdotool"})
    if (ChildProcess::find(tool).isEmpty()) {
      std::fprintf(stderr, "mirror: %s is not installed\n", tool);
      return 1;
    }
  XvfbServer server;
  if (!server.start(QSize(1600, 900))) {
    std::fprintf(stderr, "mirror: Xvfb did not start\n");
    return 1;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(server.name));
  // Keeps SDL on the Xvfb display even in a Wayland session, and off any sound device.
  env.insert("SDL_VIDEODRIVER", "x11");
  env.insert("SDL_AUDIODRIVER", "dummy");
  ChildProcess ffplay;
  if (!ffplay.start(ChildProcess::find("ffplay"),
                    {"-v", "error", "-an", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-x", "1280", "-y",
                     "720", "-window_title", "moving"},
                    env)) {
    std::fprintf(stderr, "mirror: ffplay did not start\n");
    return 1;
  }
  const std::optional<quint64> window = windowOf(server.name, ffplay.pid());
  if (!window) {
    std::fprintf(stderr, "mirror: ffplay showed no window\n");
    return 1;
  }
  X11WindowCapture capture(server.name);
  // The window as picked: another process's.
  FakeScreenCapture picker;
  picker.pids[*window] = ffplay.pid();
  WindowFeed feed(MirrorParts{&picker, &capture, &Clock::system(), 1, {}});
  // The feed lives on the stack, so the shared pointer gets a deleter that does nothing. Declared
  // after the feed, the preview is destroyed before it.
  WindowPreview preview(std::shared_ptr<WindowFeed>(&feed, [](WindowFeed*) {}));
  preview.resize(448, 252);
  QImage canvas(preview.size(), QImage::Format_RGB32);
  int frames = 0;
  QObject::connect(&feed, &WindowFeed::frameArrived, [&] {
    ++frames;
    // Painting here, in this process, is what brings the preview's scaling and drawing into the
    // CPU figure.
    preview.render(&canvas);
  });
  feed.start(*window);
  // Start-up and the first capture are over before the clocks are read.
  if (!spinUntil([&] { return frames > 0; }, std::chrono::seconds(10))) {
    std::fprintf(stderr, "mirror: no frame came\n");
    return 1;
  }
  constexpr int seconds = 10;
  const int before = frames;
  const double cpu = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  // The condition never holds, so this runs for the full time while frames go on arriving.
  spinUntil([] { return false; }, std::chrono::seconds(seconds));
  // Both figures are divided by the time that really passed, not by `seconds`: 1.2 s of CPU and
  // 300 frames over 10 s give 12 % and 30 frames/s.
  const double used = cpuSeconds() - cpu, elapsed = double(wall.nsecsElapsed()) / 1e9;
  std::printf(
      "mirror of a 1280x720 window changing every frame: %.1f frames/s, %.1f %% of one core (aim: under 15 %% at 30 "
      "fps)\n",
      double(frames - before) / elapsed, 100 * used / elapsed);
  feed.stop();
  return 0;
}
