// The built app's settings file on real X servers: a quit by signal still makes the save that a
// full disk held back, and two copies on two displays with one home keep each other's changes.
// Every wait is bounded.
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/Openbox.h"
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

#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

constexpr int waitMs = 8000;
constexpr rlim_t tooSmall = 256;  // bytes: the start's settings need more

class EndToEndSettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
    ASSERT_TRUE(home.isValid());
  }

  // Every copy has this home, on the display it is given.
  QProcessEnvironment environment(const QByteArray& display) const {
    QProcessEnvironment env = appHomeEnvironment(home);
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    return env;
  }

  QString settingsPath() const { return home.filePath(QStringLiteral("config/veltrax/settings.json")); }
  QByteArray settingsBytes() const {
    QFile f(settingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::optional<bool> setting(const char* key) const {
    const QJsonValue value =
        QJsonDocument::fromJson(settingsBytes()).object().value(QLatin1String(key)).toObject().value("bool");
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
  }
  // Each copy listens on a socket of its display once its launch is done.
  bool listening(int copies) const {
    return QTest::qWaitFor(
        [&] { return QDir(home.filePath("run")).entryList({"veltrax.*"}, QDir::System).size() == copies; }, waitMs);
  }

  QString binary;
  QTemporaryDir home;
};

TEST_F(EndToEndSettingsFile, AQuitSignalMakesTheSaveAFullDiskHeldBack) {
  XvfbServer server;
  ASSERT_TRUE(server.start());
  const QByteArray old = R"({"followX": {"bool": true}})";
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(old);
    file.close();

    QProcess app;
    app.setProcessEnvironment(environment(server.name));
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setChildProcessModifier([] {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Writes past a few hundred bytes fail, as on a full disk, and do not end the app.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = tooSmall;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    app.start(binary, {QStringLiteral("--background")});
    ASSERT_TRUE(app.waitForStarted(waitMs));
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          said += app.readAllStandardError();
          return said.contains("settings: cannot write");
        },
        waitMs))
        << said.toStdString();
    ASSERT_EQ(settingsBytes(), old);

    // Room again, and the signal comes before the save's next try.
    rlimit limit{};
    ASSERT_EQ(::prlimit(pid_t(app.processId()), RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::prlimit(pid_t(app.processId()), RLIMIT_FSIZE, &limit, nullptr), 0);
    ASSERT_EQ(::kill(pid_t(app.processId()), number), 0);
    ASSERT_TRUE(app.waitForFinished(waitMs)) << "the app did not end";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    // The start's changes: the import's mark and the loaded flags written back.
    EXPECT_GT(settingsBytes().size(), qsizetype(tooSmall)) << settingsBytes().toStdString();
    EXPECT_EQ(setting("veltraxImported023"), std::optional<bool>(true));
    EXPECT_EQ(setting("hoverDEX"), std::optional<bool>(false));
    EXPECT_EQ(setting("followX"), std::optional<bool>(true));
  }
}

// One desktop of the two.
struct Desktop {
  XvfbServer server;
  Openbox wm;
  QProcessEnvironment env;
  QProcess app;

  ~Desktop() {
    if (app.state() == QProcess::NotRunning) return;
    app.kill();
    app.waitForFinished(5000);
  }
  bool xdotool(const QStringList& arguments, QString* output = nullptr) const {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForFinished(waitMs) || run.exitCode() != 0) return false;
    if (output) *output = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    return true;
  }
  // The app's window that is on screen and has the keyboard.
  bool panelFocused() const {
    QString shown, active;
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(app.processId())}, &shown) &&
           xdotool({"getactivewindow"}, &active) && shown.split(u'\n').contains(active);
  }
  // The hot key is grabbed a little after the copy listens: pressed until the panel shows.
  bool openPanel() const {
    return QTest::qWaitFor(
        [&] {
          if (!panelFocused()) xdotool({"key", "alt+space"});
          return QTest::qWaitFor([&] { return panelFocused(); }, 500);
        },
        waitMs);
  }
};

TEST_F(EndToEndSettingsFile, TwoCopiesOnTwoDisplaysKeepEachOthersChanges) {
  REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  // On the Settings page the keyboard's focus goes from Back to "Drag to DEX", then past the
  // contract detection to "DEX on hover".
  const struct {
    int tabs;
    const char* key;
    bool value;
  } changes[] = {{2, "dragDEX", false}, {4, "hoverDEX", true}};
  auto desktops = std::make_unique<Desktop[]>(2);
  for (int i = 0; i < 2; ++i) {
    Desktop& d = desktops[i];
    ASSERT_TRUE(d.server.start());
    ASSERT_TRUE(d.wm.start(d.server.name));
    d.env = environment(d.server.name);
    d.app.setProcessEnvironment(d.env);
    d.app.setStandardOutputFile(QProcess::nullDevice());
    d.app.setStandardErrorFile(QProcess::nullDevice());
    d.app.start(binary, {QStringLiteral("--background")});
    ASSERT_TRUE(d.app.waitForStarted(waitMs));
    // Both have read the file before either changes it.
    ASSERT_TRUE(listening(i + 1)) << "copy " << i << " did not start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return setting("veltraxImported023") == std::optional<bool>(true); }, waitMs));
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(changes[i].key);
    const Desktop& d = desktops[i];
    ASSERT_TRUE(d.openPanel());
    ASSERT_TRUE(d.xdotool({"key", "ctrl+comma"}));
    for (int t = 0; t < changes[i].tabs; ++t) ASSERT_TRUE(d.xdotool({"key", "Tab"}));
    ASSERT_TRUE(d.xdotool({"key", "space"}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return setting(changes[i].key) == std::optional<bool>(changes[i].value); }, waitMs))
        << settingsBytes().toStdString();
  }
  for (int i = 0; i < 2; ++i) {
    Desktop& d = desktops[i];
    ASSERT_EQ(::kill(pid_t(d.app.processId()), SIGTERM), 0);
    ASSERT_TRUE(d.app.waitForFinished(waitMs));
  }
  for (const auto& change : changes) EXPECT_EQ(setting(change.key), std::optional<bool>(change.value)) << change.key;
}

}  // namespace
