// A set opened on a real desktop: Xvfb with openbox, a set of xclock and xeyes.
#include "ModelFixture.h"
#include "platform/x11/X11Workspace.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Openbox.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Opens a set of two real X clients through the model and checks, by what the workspace lists,
// that opening it again adds no copies. The X server has to be up before the window manager, which
// runs on it. The test writes a desktop entry for each client, builds the workspace over their
// folder and restores the set twice. The model starts the clients, not the fixture, so the test
// hands their pids to the teardown in a shared list.
class EndToEndSets : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
    REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
    REQUIRE_TOOL(ChildProcess::find("xclock"), "xclock (x11-apps)");
    REQUIRE_TOOL(ChildProcess::find("xeyes"), "xeyes (x11-apps)");
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(wm.start(server.name));
  }
  void TearDown() override {
    // Zero and negative pids are skipped because kill reads them as process groups; zero would
    // signal the test's own.
    for (qint64 pid : started)
      if (pid > 0) ::kill(pid_t(pid), SIGTERM);
    wm.stop();
    QThreadPool::globalInstance()->waitForDone(5000);
  }

  // The returned path is how the set and count() name the app. wmClass has to be the class the
  // client gives its window, or the window can't be matched to this entry.
  QString entry(const QString& name, const QString& exec, const QString& wmClass) {
    QDir().mkpath(f.dir.filePath("applications"));
    const QString path = f.dir.filePath("applications/" + name + ".desktop");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nStartupWMClass=%3\n")
                     .arg(name, exec, wmClass)
                     .toUtf8());
    return path;
  }

  int count(const Workspace& workspace, const QString& path) {
    int n = 0;
    for (const RunningApplication& app : workspace.runningApplications()) n += app.bundlePath == path;
    return n;
  }

  XvfbServer server;
  Openbox wm;
  ModelFixture f;
  QList<qint64> started;
};

TEST_F(EndToEndSets, OpenStartsEveryAppOnceAndAgainStartsNone) {
  const QString clock = entry("veltrax-clock", "xclock", "XClock");
  const QString eyes = entry("veltrax-eyes", "xeyes", "XEyes");
  // Set for the whole test process, so that clients launched from it open on the test's server and
  // not on the user's desktop.
  const ScopedEnv display("DISPLAY", server.name);
  X11Workspace workspace(DesktopEntries({f.dir.path()}, {}), server.name);
  Model m(false, ModelParts{f.store, f.clock, f.app, testScanner(f.store, false), idleMarket(), idleLookup(),
                            std::make_shared<EventStore>(),
                            DesktopServices{&workspace, &f.accessibility, &f.scripts, &f.idle, ModelFixture::ownPID}});
  const GroupSet set{QUuid::createUuid(), QStringLiteral("Desk"), {clock, eyes}};

  m.restore(set);
  EXPECT_EQ(f.app.dismissals, 1);
  // Launching is asynchronous. The second restore must find both apps already listed, or it would
  // have reason to start them again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return count(workspace, clock) == 1 && count(workspace, eyes) == 1; }, 10000));
  for (const RunningApplication& app : workspace.runningApplications()) started << app.pid;

  // Both run: the second Open brings them to the front and starts no copy.
  m.restore(set);
  EXPECT_EQ(f.app.dismissals, 2);
  // A surplus copy would take a while to show up; counted at once, the result would be 1 with or
  // without it.
  QTest::qWait(1500);
  EXPECT_EQ(count(workspace, clock), 1);
  EXPECT_EQ(count(workspace, eyes), 1);
  EXPECT_TRUE(f.app.pages.isEmpty());  // no failure showed the Sets page
  EXPECT_TRUE(m.notice->isEmpty());
}

}  // namespace
