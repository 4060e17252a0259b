// A browser service beside the player on a real X server: openbox manages the windows, Debian's
// Chromium opens the start page in a new window, placed where the player stood, both when it
// starts with the page and when it is already running; with no Chromium to start, the start page
// goes to the desktop's handler.
#include "model/WebHosts.h"
#include "platform/BrowserWindows.h"
#include "platform/ScreenSpace.h"
#include "platform/devtools/DevToolsScriptRunner.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindowing.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/OfflineHttpClient.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"
#include "video/SideMovie.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Chromium's visible top-level windows on `display`.
std::set<quint64> chromiumWindows(const QByteArray& display) {
  QProcess search;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(display));
  search.setProcessEnvironment(env);
  search.start("xdotool", {"search", "--onlyvisible", "--classname", "chromium"});
  std::set<quint64> out;
  if (!search.waitForFinished(3000)) return out;
  for (const QByteArray& line : search.readAllStandardOutput().split('\n'))
    if (bool ok = false; line.trimmed().toULongLong(&ok), ok) out.insert(line.trimmed().toULongLong());
  return out;
}

// The window's place on the root window, as xwininfo reports it.
std::optional<QRect> geometryOf(const QByteArray& display, quint64 window) {
  QProcess info;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(display));
  info.setProcessEnvironment(env);
  info.start("xwininfo", {"-id", QString::number(window)});
  if (!info.waitForFinished(3000) || info.exitCode() != 0) return std::nullopt;
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  auto field = [&](const char* name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

qint64 pidOf(const QByteArray& display, quint64 window) {
  QProcess get;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(display));
  get.setProcessEnvironment(env);
  get.start("xdotool", {"getwindowpid", QString::number(window)});
  if (!get.waitForFinished(3000)) return 0;
  return get.readAllStandardOutput().trimmed().toLongLong();
}

TEST(EndToEndBrowserWindow, ChromiumOpensTheStartPageWhereThePlayerStood) {
  for (const char* tool : {"Xvfb", "openbox", "chromium", "xdotool", "xwininfo"})
    if (ChildProcess::find(tool).isEmpty()) {
      if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed";
      GTEST_SKIP() << tool << " is missing";
    }
  XvfbServer server;
  Openbox wm;
  ASSERT_TRUE(server.start(QSize(1280, 800)));
  ASSERT_TRUE(wm.start(server.name));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The app starts "chromium" as found on PATH: here one that gives it a profile of the test's
  // own (and, as root, no sandbox), then runs Debian's.
  const QString bin = dir.filePath("bin"), empty = dir.filePath("empty");
  ASSERT_TRUE(QDir().mkpath(empty));
  QByteArray wrapper = "#!/bin/sh\nexec " + ChildProcess::find("chromium").toUtf8() +
                       " --user-data-dir=" + dir.filePath("profile").toUtf8() +
                       " --no-first-run --no-default-browser-check --disable-gpu --password-store=basic"
                       " --disable-background-networking --disable-component-update";
  if (::getuid() == 0) wrapper += " --no-sandbox";
  ASSERT_TRUE(writeFile(bin + "/chromium", wrapper + " \"$@\"\n"));
  ASSERT_TRUE(QFile::setPermissions(bin + "/chromium", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ScopedEnv display("DISPLAY", server.name);
  ScopedEnv home("HOME", dir.filePath("home").toUtf8());
  std::optional<ScopedEnv> path;
  path.emplace("PATH", (bin + ":/usr/bin:/bin").toUtf8());
  // The start pages are local: nothing answers there, and the window opens all the same.
  WebHosts hosts;
  hosts.primeVideo = QStringLiteral("localhost");
  hosts.disneyPlus = QStringLiteral("127.0.0.1");
  WebHosts::set(hosts);

  OfflineHttpClient http;
  DevToolsScriptRunner runner(http, &DevToolsScriptRunner::runningPorts, nullptr, BrowserWindows::createSystem());
  MemorySettingsStore store;
  FakeClock clock;
  FakeWindowing windowing;
  windowing.frames = {ScreenFrames{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)}};
  QList<QUrl> handled;
  SideMovie movie(
      MovieParts{.store = store,
                 .clock = clock,
                 .windowing = windowing,
                 .pointer = [] { return QPoint(1200, 400); },
                 .scripts = &runner,
                 .ownPID = 1,
                 .testing = true,
                 .defaultBrowser = [] { return std::optional<QString>(QStringLiteral("com.google.Chrome")); },
                 .openStartPage =
                     [&](const QUrl& url) {
                       handled << url;
                       return true;
                     }});
  std::set<qint64> browsers;
  // Opens `service` from a player just shown; the window it placed, checked against the player's
  // frame.
  auto open = [&](MovieService service) -> std::optional<quint64> {
    movie.present(std::nullopt, std::nullopt);
    EXPECT_TRUE(movie.playerWindow());
    const QRect expected = MovieService::windowRect(ScreenSpace::flip(QRectF(movie.bounds()), 800), movie.area(), 800);
    const std::set<quint64> before = chromiumWindows(server.name);
    movie.launch(service, std::nullopt);
    EXPECT_TRUE(spinUntil([&] { return !movie.launching(); }, 15s));
    EXPECT_FALSE(movie.playerWindow()) << "the player stayed: " << movie.hint.get().toStdString();
    std::optional<quint64> added;
    std::optional<QRect> placed;
    // The window manager takes the request on its own time.
    spinUntil(
        [&] {
          for (quint64 w : chromiumWindows(server.name))
            if (!before.count(w)) added = w;
          placed = added ? geometryOf(server.name, *added) : std::nullopt;
          return placed && placed->topLeft() == expected.topLeft();
        },
        5s);
    if (!added) {
      ADD_FAILURE() << "no new window";
      return std::nullopt;
    }
    browsers.insert(pidOf(server.name, *added));
    // Chromium keeps a least width of its own (508 pixels), wider than the rule's 480.
    EXPECT_EQ(placed->topLeft(), expected.topLeft());
    EXPECT_EQ(placed->height(), expected.height());
    EXPECT_GE(placed->width(), expected.width());
    EXPECT_LE(placed->width(), std::max(expected.width(), 508));
    return added;
  };
  const auto first = open(MovieService::prime);
  // Chromium already up hands the page to itself and opens a second window there.
  const auto second = open(MovieService::disney);
  EXPECT_NE(first, second);
  EXPECT_TRUE(handled.isEmpty());

  // No Chromium to start: the start page goes to the desktop's handler, and the player closes.
  path.emplace("PATH", empty.toUtf8());
  movie.present(std::nullopt, std::nullopt);
  movie.launch(MovieService::kinopoisk, std::nullopt);
  EXPECT_TRUE(spinUntil([&] { return !movie.launching(); }, 5s));
  EXPECT_EQ(handled, QList<QUrl>{QUrl(MovieService(MovieService::kinopoisk).url())});
  EXPECT_FALSE(movie.playerWindow());

  path.reset();
  WebHosts::set(WebHosts{});
  for (qint64 pid : browsers)
    if (pid > 0) ::kill(pid_t(pid), SIGTERM);
  // Gone before its profile folder is removed.
  spinUntil(
      [&] {
        for (qint64 pid : browsers)
          if (pid > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(pid))) return false;
        return true;
      },
      10s);
}

}  // namespace
