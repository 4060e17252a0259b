// The built app under a real X server: demo runs write nothing, normal runs store their flags.
#include "app/Instance.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the built binary as a child process against an X server, session bus and home directory of
// its own, and judges it from outside by its settings file, process state and memory maps. SetUp
// prepares the environment but starts nothing, so each fixture test picks the arguments and starts
// the app itself, and TearDown stops whatever still runs. The Instance test at the end needs no
// process and calls the code directly.
class Launch : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    QDir(home.path()).mkpath("run");
    // A runtime directory has to belong to its owner alone under the XDG rules, and mkpath leaves
    // the mode to the umask.
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The app asks the session bus at start; with none, libdbus would start one through the X
    // server and note it under the user's own home.
    if (SessionBus::installed()) {
      ASSERT_TRUE(bus.start(server.name)) << "the session bus did not start";
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no address, an inherited DBUS_SESSION_BUS_ADDRESS passes through unchanged.
    if (!bus.address.isEmpty()) env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus.address));
    env.insert("DISPLAY", QString::fromLatin1(server.name));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    // A value in the tester's shell would otherwise reach the app; here the arguments alone say
    // which run it is.
    env.remove("VELTRAX_DEMO");
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  void TearDown() override {
    // Also reached when SetUp skipped or failed, as gtest runs TearDown regardless; the app was
    // then never started.
    if (app.state() == QProcess::NotRunning) return;
    app.terminate();
    // The second wait collects the killed process, so that the QProcess is not destroyed while it
    // still runs.
    if (!app.waitForFinished(5000)) app.kill(), app.waitForFinished(5000);
  }
  QString settingsFile() const { return home.filePath("config/veltrax/settings.json"); }

  QString binary;
  QTemporaryDir home;
  XvfbServer server;
  SessionBus bus;
  // Declared last and so destroyed first, before the bus, the X server and the home directory that
  // the process uses.
  QProcess app;
};

TEST_F(Launch, DemoRunStaysInTheLoopAndWritesNoSettings) {
  app.start(binary, {"--demo", "--background"});
  ASSERT_TRUE(app.waitForStarted(5000));
  // False means the wait timed out with the app still running. The 1.5 s also give a stray write
  // time to show up before the checks below.
  EXPECT_FALSE(app.waitForFinished(1500)) << "the app left its event loop";
  EXPECT_FALSE(QFile::exists(settingsFile()));
  EXPECT_FALSE(QDir(home.filePath("config")).exists());
}

TEST_F(Launch, DemoRunLeavesTheUsersFileAlone) {
  QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
  QFile file(settingsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A normal start would complete this widget order and add the hover flags.
  const QByteArray stored = R"({"dragDEX": {"string": "no"}, "widgetOrder": {"list": ["music"]}})";
  file.write(stored);
  // Closing flushes the buffer; the app must find the whole text on disk when it starts.
  file.close();
  app.start(binary, {"--demo", "--background"});
  ASSERT_TRUE(app.waitForStarted(5000));
  EXPECT_FALSE(app.waitForFinished(1500)) << "the app left its event loop";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), stored);
}

TEST_F(Launch, NormalStartStoresTheLoadedFlags) {
  app.start(binary, {"--background"});
  ASSERT_TRUE(app.waitForStarted(5000));
  const QStringList keys{"xContracts",  "hoverDEX",    "hoverVideo",   "hoverFilms",
                         "hoverImages", "widgetOrder", "hiddenWidgets"};
  // The start-up writes are saved together once the event loop runs.
  QJsonObject stored;
  // A missing or half-written file just means another try: text that does not parse gives an empty
  // object, which lacks the keys. The last object read is kept for the failure message.
  const bool complete = QTest::qWaitFor(
      [&] {
        QFile file(settingsFile());
        if (!file.open(QIODevice::ReadOnly)) return false;
        stored = QJsonDocument::fromJson(file.readAll()).object();
        return std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return stored.contains(k); });
      },
      5000);
  EXPECT_TRUE(complete) << QJsonDocument(stored).toJson().toStdString();
  EXPECT_FALSE(stored.contains("pins"));
  EXPECT_EQ(app.state(), QProcess::Running);
}

// Text recognition, local movies and the calendar are modules loaded by their first use: an idle
// app maps none of them nor the libraries they link, and a copy without the modules beside it
// runs all the same.
TEST_F(Launch, TheIdleAppHoldsNoneOfItsModules) {
  // The copy sits in a directory of its own, with no modules beside it; QFile::copy carries the
  // execute permission over.
  QTemporaryDir alone;
  const QString copy = alone.filePath("veltrax");
  ASSERT_TRUE(QFile::copy(binary, copy));
  for (const QString& program : {binary, copy}) {
    app.start(program, {"--background"});
    ASSERT_TRUE(app.waitForStarted(5000));
    // The file appears once the event loop runs, so it marks the point where start-up is far
    // enough along for the maps to be worth reading.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(settingsFile()); }, 5000)) << program;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // The names are searched for as plain substrings, so "libcurl" matches whatever version suffix
    // follows it.
    for (const char* library :
         {"veltrax-ocr",      "libtesseract", "liblept",          "libcurl",        "libarchive", "veltrax-media",
          "libQt6Multimedia", "libpulse",     "veltrax-calendar", "libecal",        "libcamel",   "libnss3",
          "veltrax-desktop",  "libatspi",     "libgio-2.0",       "libgobject-2.0", "libffi",     "libmount",
          "libblkid",         "libselinux",   "veltrax-network",  "libQt6Network",  "libQCoro6",  "libproxy",
          "libkrb5",          "libgssapi"})
      EXPECT_FALSE(mapped.contains(library)) << library << " in " << program;
    EXPECT_EQ(app.state(), QProcess::Running) << program;
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(5000));
    // Without this the second round would find the first round's file at once and read the maps
    // too early.
    QFile::remove(settingsFile());
  }
}

// A screen number is cut only when the name ends in a dot and digits after the colon: "host:10.2"
// becomes "host:10", while ":0.", ":0.1a" and the dot in "host.example:1" stay.
TEST(Instance, TheScreensOfOneDisplayAreOneDisplay) {
  const struct {
    const char* display;
    const char* wayland;
    QString expected;
  } cases[] = {
      {":0", nullptr, ":0"},
      {":0.1", nullptr, ":0"},
      {"host:10.2", nullptr, "host:10"},
      {"host.example:1", nullptr, "host.example:1"},
      {":0.", nullptr, ":0."},
      {":0.1a", nullptr, ":0.1a"},
      {nullptr, "wayland-0", "wayland:wayland-0"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // A null pointer becomes nullopt and not an empty QByteArray, which keeps "no value" apart
    // from "an empty value".
    ScopedEnv display("DISPLAY", c.display ? std::optional<QByteArray>(c.display) : std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland ? std::optional<QByteArray>(c.wayland) : std::nullopt);
    EXPECT_EQ(Instance::display(), c.expected) << (c.display ? c.display : "(none)");
  }
}

}  // namespace
