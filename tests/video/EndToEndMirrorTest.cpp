// The window mirror on a real X server: ffplay shows a four-colour picture under openbox, the
// player mirrors its window through XComposite, XDamage and MIT-SHM, and the preview's pixels are
// read back, whole and cropped.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeScreenCapture.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/x11/X11WindowCapture.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"
#include "video/MirrorViews.h"
#include "video/SideMovie.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The client window of a process on `display`, within 10 s.
std::optional<quint64> windowOf(const QByteArray& display, qint64 pid) {
  // Stays empty until a search prints a number, so a timeout returns no window and the caller's
  // assertion reports it.
  std::optional<quint64> found;
  // xdotool runs afresh on each turn, as the window may not be visible yet: empty output fails
  // toULongLong and the wait goes on. If several ids are printed, the first line is taken.
  spinUntil(
      [&] {
        QProcess search;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        search.setProcessEnvironment(env);
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        // A search that fails to start or takes longer than 3 s counts as nothing found yet, and
        // the next turn tries again.
        if (!search.waitForFinished(3000)) return false;
        const QList<QByteArray> ids = search.readAllStandardOutput().trimmed().split('\n');
        bool ok = false;
        const quint64 id = ids.value(0).toULongLong(&ok);
        if (ok) found = id;
        return ok;
      },
      10s);
  return found;
}

// Members are destroyed in reverse order: ffplay goes before the folder with its picture, and the
// X server that the others depend on goes last.
struct Desktop {
  XvfbServer server;
  Openbox wm;
  QTemporaryDir dir;
  ChildProcess ffplay;

  // openbox connects to the server's display, so the server has to come up first; && skips the
  // second step if it did not. The screen size matches the one Player gives its fake windowing.
  bool start() { return server.start(QSize(1280, 800)) && wm.start(server.name); }
  // ffplay showing the four-colour picture in a window of `size`.
  bool play(QSize size) {
    const QString picture = dir.filePath("four.png");
    if (!QFile::exists(picture)) {
      // Red, green / blue, yellow quadrants.
      QProcess make;
      // The colour sources are endless, so `-frames:v 1` is what lets ffmpeg finish. Two 320x180
      // tiles side by side make a 640x180 row, and two rows make the 640x360 picture.
      make.start("ffmpeg", {"-v",
                            "error",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=red:s=320x180",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=lime:s=320x180",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=blue:s=320x180",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=yellow:s=320x180",
                            "-filter_complex",
                            "[0][1]hstack[t];[2][3]hstack[b];[t][b]vstack",
                            "-frames:v",
                            "1",
                            picture});
      if (!make.waitForFinished(30000) || make.exitCode() != 0) return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server.name));
    // Without this SDL could choose another video driver from the surrounding session and miss the
    // Xvfb display. The dummy audio driver removes the need for a sound device.
    env.insert("SDL_VIDEODRIVER", "x11");
    env.insert("SDL_AUDIODRIVER", "dummy");
    return ffplay.start(ChildProcess::find("ffplay"),
                        {"-v", "error", "-an", "-loop", "0", "-x", QString::number(size.width()), "-y",
                         QString::number(size.height()), "-window_title", "four", picture},
                        env);
  }
};

// The movie side with fakes around it, except for the capture, which talks to the real X server.
// `movie` gets raw pointers to `picker` and `capture`, so it is declared last and destroyed first.
struct Player {
  MemorySettingsStore store;
  FakeClock clock;
  FakeWindowing windowing;
  FakeScreenCapture picker;
  std::unique_ptr<X11WindowCapture> capture;
  std::unique_ptr<SideMovie> movie;
  explicit Player(const QByteArray& display) : capture(std::make_unique<X11WindowCapture>(display)) {
    windowing.frames = {ScreenFrames{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)}};
    movie = std::make_unique<SideMovie>(MovieParts{store,
                                                   clock,
                                                   windowing,
                                                   [] { return QPoint(10, 10); },
                                                   nullptr,
                                                   1,
                                                   true,
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   &picker,
                                                   capture.get(),
                                                   [] {}});
    movie->present(std::nullopt, std::nullopt);
  }
  ~Player() {
    // Closing comes before the members are destroyed, and the events it leaves queued run while
    // the capture and the fakes still exist.
    movie->close();
    QCoreApplication::processEvents();
  }
  // Mirrors `window`; true once its first frame is shown.
  bool mirror(quint64 window) {
    // The choice has to be open before the fake picker answers it, as a user's click would.
    movie->chooseWindow();
    picker.answer(window);
    // The wait also ends when the choice is over without a feed, so a refused window returns false
    // at once instead of after 10 s. The feed is then read again to tell the two endings apart.
    return spinUntil([&] { return movie->feed.get() || !movie->choosing.get(); }, 10s) && movie->feed.get();
  }
};

// Takes the pixel at a fraction of the image's own size, so a scaled grab needs no other numbers.
// Fractions must stay below 1: 0.95 of 448 gives column 425, while 1.0 would give 448, one past
// the last.
QColor at(const QImage& image, double fx, double fy) {
  return image.pixelColor(int(image.width() * fx), int(image.height() * fy));
}

// Leaves room for scaling and colour conversion: (220, 30, 30) still passes as red, being 35, 30
// and 30 away. The four colours differ by 255 in at least one channel, so none passes for another.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// A macro because FAIL and GTEST_SKIP return from the function they stand in, which must be the
// test itself. A missing tool fails the test on CI and skips it elsewhere.
#define NEEDS_TOOLS()                                                             \
  for (const char* tool : {"Xvfb", "openbox", "ffmpeg", "ffplay", "xdotool"})     \
    if (ChildProcess::find(tool).isEmpty()) {                                     \
      if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed"; \
      GTEST_SKIP() << tool << " is missing";                                      \
    }

TEST(EndToEndMirror, AWindowIsMirroredWholeAndCropped) {
  NEEDS_TOOLS();
  Desktop d;
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(d.play(QSize(640, 360)));
  const std::optional<quint64> window = windowOf(d.server.name, d.ffplay.pid());
  ASSERT_TRUE(window) << "ffplay showed no window";
  // Declared after the desktop, so it is torn down while the X server still runs.
  Player p(d.server.name);
  ASSERT_TRUE(p.capture->available());
  p.picker.pids[*window] = d.ffplay.pid();
  ASSERT_TRUE(p.mirror(*window)) << p.movie->hint.get().toStdString();
  // This copy keeps the feed alive after the movie drops it, so that its `ready` flag can still be
  // read at the end.
  const std::shared_ptr<WindowFeed> feed = p.movie->feed.get();
  EXPECT_EQ(feed->extent, WindowFeed::outputSize(QSizeF(640, 360), 1));
  EXPECT_EQ(feed->picture().size(), feed->extent);
  EXPECT_TRUE(feed->ready.get());

  // The first frame may hold the window before its client drew it again; later ones follow.
  EXPECT_TRUE(spinUntil([&] { return near(at(feed->picture(), 0.2, 0.2), Qt::red); }, 10s))
      << "the mirror never showed the picture";
  // The preview as drawn: the whole picture, then its middle quarter.
  WindowPreview preview(feed);
  // 448x252 has the window's 16:9 shape, 0.7 times 640x360, so the fractions sampled below fall in
  // the same quadrants as in the picture.
  preview.resize(448, 252);
  QImage whole = preview.grab().toImage();
  EXPECT_TRUE(near(at(whole, 0.2, 0.2), Qt::red)) << at(whole, 0.2, 0.2);
  EXPECT_TRUE(near(at(whole, 0.8, 0.2), QColor(0, 255, 0))) << at(whole, 0.8, 0.2);
  EXPECT_TRUE(near(at(whole, 0.2, 0.8), Qt::blue)) << at(whole, 0.2, 0.8);
  EXPECT_TRUE(near(at(whole, 0.8, 0.8), Qt::yellow)) << at(whole, 0.8, 0.8);
  // Fractions of the whole picture: the crop runs from 0.25 to 0.75 both ways. A point at 0.45 of
  // it lies at 0.25 + 0.45 * 0.5 = 0.475, just before the centre and still red; 0.55 lies at
  // 0.525, already yellow.
  feed->region = QRectF(0.25, 0.25, 0.5, 0.5);
  QImage cropped = preview.grab().toImage();
  // The quarter around the centre fills the preview: each colour has a quarter of it.
  EXPECT_TRUE(near(at(cropped, 0.05, 0.05), Qt::red)) << at(cropped, 0.05, 0.05);
  EXPECT_TRUE(near(at(cropped, 0.45, 0.45), Qt::red)) << at(cropped, 0.45, 0.45);
  EXPECT_TRUE(near(at(cropped, 0.95, 0.05), QColor(0, 255, 0))) << at(cropped, 0.95, 0.05);
  EXPECT_TRUE(near(at(cropped, 0.05, 0.95), Qt::blue)) << at(cropped, 0.05, 0.95);
  EXPECT_TRUE(near(at(cropped, 0.55, 0.55), Qt::yellow)) << at(cropped, 0.55, 0.55);

  // Quitting ffplay ends the mirror, without a message.
  d.ffplay.stop();
  // The end of the window reaches the player through events, so it has to be waited for.
  EXPECT_TRUE(spinUntil([&] { return !p.movie->feed.get(); }, 10s));
  EXPECT_TRUE(p.movie->editing.get());
  EXPECT_EQ(p.movie->hint.get(), "");
  EXPECT_FALSE(feed->ready.get());
}

TEST(EndToEndMirror, ASmallWindowIsUnavailable) {
  NEEDS_TOOLS();
  Desktop d;
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(d.play(QSize(40, 40)));
  const std::optional<quint64> window = windowOf(d.server.name, d.ffplay.pid());
  ASSERT_TRUE(window);
  Player p(d.server.name);
  p.picker.pids[*window] = d.ffplay.pid();
  EXPECT_FALSE(p.mirror(*window));
  // The message tells a refusal from a mirror that merely timed out, as mirror() returns false for
  // both.
  EXPECT_EQ(p.movie->hint.get(), "Window unavailable");
}

}  // namespace
