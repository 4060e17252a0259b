// The built app's player on a desktop of its own: Xvfb and openbox. A clip arrives as the browser
// extension's clip message through the native-messaging host, as the browser would start it;
// the player docks at the computed frame on the pointer's screen (also a second X screen), the
// web engine is mapped only then, a local movie replaces the clip from the source list and a
// text named .mp4 is refused; the movie player's module and Qt Multimedia are mapped only once a
// movie is read.
// Every wait is bounded.
#include "dex/VedezeRUR.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"
#include "video/MovieMedia.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int waitMs = 20000;

class EndToEndVideo : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    binary = QFileInfo(binary).canonicalFilePath();
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "ffmpeg"})
      if (ChildProcess::find(tool).isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed";
        GTEST_SKIP() << tool << " is missing";
      }
    ASSERT_FALSE(MovieMedia::folder().isEmpty());
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(server.start(QSize(1440, 900), secondScreen));
    ASSERT_TRUE(wm.start(server.name));
    QDir(home.path()).mkpath("run");
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The bridge is on: the browser's folder holds our manifest.
    const auto manifest = VedezeRUR::manifest(binary);
    ASSERT_TRUE(manifest);
    ASSERT_TRUE(writeFile(home.filePath("config/chromium/NativeMessagingHosts/app.veltrax.dex.json"), *manifest));
    env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server.name));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.remove("VELTRAX_DEMO");
    // The engine's sandbox refuses to run as root; outside tests it stays on.
    if (::getuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(app.start(binary, {"--background"}, env));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !QDir(home.filePath("run")).entryList({"*"}, QDir::System).isEmpty(); }, waitMs));
  }

  // What the browser does with the extension's message: starts the host and writes the frame.
  bool handOver(const QByteArray& message) {
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(binary, {VedezeRUR::origin});
    if (!host.waitForStarted(5000)) return false;
    QByteArray frame(4, '\0');
    qToLittleEndian<quint32>(quint32(message.size()), frame.data());
    host.write(frame + message);
    host.closeWriteChannel();
    return host.waitForFinished(10000) && host.readAllStandardOutput().contains("true");
  }

  struct Shown {
    QRect frame;
    bool viewable = false;
  };
  // On the display's first X screen, or on the one of that number.
  Shown player(int screen = 0) {
    QProcess info;
    QProcessEnvironment on = env;
    on.insert("DISPLAY", QString::fromLatin1(server.name) + QStringLiteral(".%1").arg(screen));
    info.setProcessEnvironment(on);
    info.start("xwininfo", {"-name", "Veltrax Video"});
    Shown s;
    if (!info.waitForFinished(5000)) return s;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    auto value = [&](const char* label) {
      const auto m = QRegularExpression(QString::fromLatin1(label) + ":\\s*(-?\\d+)").match(text);
      return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    s.frame = QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    s.viewable = text.contains("IsViewable");
    return s;
  }
  bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.pid()));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
  }
  bool engineMapped() { return mapped("libQt6WebEngineCore"); }
  void xdotool(const QStringList& arguments) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("xdotool", arguments);
    p.waitForFinished(5000);
  }
  // The name of the window that has the keys.
  QString activeName() {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("xdotool", {"getactivewindow", "getwindowname"});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  // A click at a point of the player window.
  void click(QPoint at) {
    const QRect frame = player().frame;
    xdotool({"mousemove", QString::number(frame.x() + at.x()), QString::number(frame.y() + at.y()), "click", "1"});
  }
  // "Open video file", the right one of the two source tiles.
  void chooseFile(const QString& path) {
    click({354, 141});
    QTest::qWait(1500);
    xdotool({"type", "--delay", "10", path});
    xdotool({"key", "Return"});
  }
  void TearDown() override { app.stop(); }

  QString binary;
  QTemporaryDir home;
  QSize secondScreen;  // none unless a test asks for a second X screen
  XvfbServer server;
  Openbox wm;
  QProcessEnvironment env;
  ChildProcess app;
};

TEST_F(EndToEndVideo, AClipMessageDocksThePlayerAndAFileReplacesTheClip) {
  xdotool({"mousemove", "700", "450"});
  QTest::qWait(1000);
  EXPECT_FALSE(engineMapped());
  bool handed = false;
  for (int i = 0; i < 20 && !(handed = handOver(R"({"youtube":"M7lc1UVf-VE","start":"0"})")); ++i) QTest::qWait(500);
  ASSERT_TRUE(handed) << "the app never took the clip message";
  // Right edge, small, 420 high, centred on the 900-point screen.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().viewable; }, waitMs));
  EXPECT_EQ(player().frame, QRect(960, 240, 480, 420));
  EXPECT_TRUE(QTest::qWaitFor([&] { return engineMapped(); }, waitMs));

  // "Video sources" opens the editor above the clip.
  QTest::qWait(1000);
  click({294, 74});
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().frame.height() == 669; }, waitMs)) << player().frame;
  // A text named .mp4 is refused: the editor stays open with its message.
  chooseFile(MovieMedia::path("text.mp4"));
  QTest::qWait(3000);
  EXPECT_EQ(player().frame, QRect(960, 115, 480, 669));
  EXPECT_FALSE(mapped("libQt6Multimedia"));
  // A movie plays in place of the clip, the editor closed.
  chooseFile(MovieMedia::path("CLIP.MOV"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return player().frame == QRect(960, 240, 480, 420); }, waitMs)) << player().frame;
  EXPECT_TRUE(mapped("veltrax-media.so"));
  EXPECT_TRUE(mapped("libQt6Multimedia"));

  // Ctrl+W closes the player, once the click has made it the active window: the window manager
  // gives it the keys after the click, and a loaded one takes its time.
  click({200, 200});
  EXPECT_TRUE(QTest::qWaitFor([&] { return activeName() == "Veltrax Video"; }, waitMs)) << activeName().toStdString();
  xdotool({"key", "ctrl+w"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !player().viewable; }, waitMs));
}

// Two X screens, as `Xvfb -screen 0 … -screen 1 …` makes them: each counts from its own origin.
class EndToEndVideoTwoScreens : public EndToEndVideo {
protected:
  EndToEndVideoTwoScreens() { secondScreen = QSize(1280, 800); }
};

TEST_F(EndToEndVideoTwoScreens, ThePlayerOpensOnTheXScreenThatHoldsThePointer) {
  xdotool({"mousemove", "--screen", "1", "640", "400"});
  bool handed = false;
  for (int i = 0; i < 20 && !(handed = handOver(R"({"youtube":"M7lc1UVf-VE","start":"0"})")); ++i) QTest::qWait(500);
  ASSERT_TRUE(handed) << "the app never took the clip message";
  // Right edge of the 1280 × 800 screen, centred.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player(1).viewable; }, waitMs));
  EXPECT_EQ(player(1).frame, QRect(800, 190, 480, 420));
  // The engine's view needs an OpenGL window, which Qt makes anew: that one stays here too.
  EXPECT_TRUE(QTest::qWaitFor([&] { return engineMapped(); }, waitMs));
  EXPECT_FALSE(QTest::qWaitFor([&] { return player(0).viewable; }, 3000));
  EXPECT_TRUE(player(1).viewable);
  EXPECT_EQ(player(1).frame, QRect(800, 190, 480, 420));
}

}  // namespace
