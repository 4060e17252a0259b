// The front tab of Debian's Chromium, read over a real accessibility bus: Xvfb, openbox and a
// session bus with at-spi2-core, the page served on 127.0.0.1. Every wait is bounded.
#include "platform/AccessibilityTrust.h"
#include "platform/FrontTab.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/SessionBus.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

ScriptResult waitForRead(FrontTab& tab, FrontTabScript script) {
  auto outcome = awaitTask(tab.read(script));
  return outcome.finished && outcome.value ? *outcome.value : ScriptResult{};
}

// A loaded machine can keep the bus from answering within a read's time-out (-1712), or the
// trust check's own question to it (-1743 until its next answer), and a fresh machine's first
// browser was once read while its window showed no active frame (an empty page address); only
// those are retried.
ScriptResult readAnswered(FrontTab& tab, const FrontTabScript& script) {
  ScriptResult result;
  // On a deadline the last failure is what the caller's check reports.
  (void)QTest::qWaitFor(
      [&] {
        result = waitForRead(tab, script);
        return result.errorNumber != -1712 && result.errorNumber != -1743 && result.value != ScriptValue::text({});
      },
      15000);
  return result;
}

std::string shown(const ScriptResult& result) {
  return std::to_string(int(result.status)) + " " + std::to_string(result.errorNumber.value_or(0)) + " " +
         (result.value ? result.value->string.toStdString() : std::string("no value"));
}

TEST(EndToEndFrontTab, ChromiumsFrontTabGivesThePageAddress) {
  REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
  REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  REQUIRE_TOOL(ChildProcess::find("chromium"), "chromium");
  XvfbServer server;
  Openbox wm;
  SessionBus bus;
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(wm.start(server.name));
  ASSERT_TRUE(bus.start(server.name));
  qputenv("DISPLAY", server.name);
  AccessibilityTrust::enable();
  ASSERT_TRUE(QTest::qWaitFor([] { return AccessibilityTrust::trusted(); }, 5000));

  TestHttpServer page;
  page.serve("GET", "/alice",
             {200,
              {{"Content-Type", "text/html; charset=utf-8"}},
              "<!doctype html><title>Alice</title><p>Alice's profile</p>"});
  QTemporaryDir profile;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(server.name));
  env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus.address));
  QStringList args{"--force-renderer-accessibility",
                   "--test-type",
                   "--user-data-dir=" + profile.path(),
                   "--no-first-run",
                   "--password-store=basic",
                   "--no-default-browser-check",
                   "--disable-gpu",
                   "--window-size=800,600",
                   page.url("/alice").toString()};
  if (::getuid() == 0) args.prepend("--no-sandbox");
  ChildProcess browser;
  ASSERT_TRUE(browser.start(ChildProcess::find("chromium"), args, env));
  ASSERT_TRUE(page.waitUntil([&] { return !page.requests().empty(); }, std::chrono::seconds(20)));

  FakeWorkspace workspace;
  RunningApplication chromium;
  chromium.pid = browser.pid();
  chromium.bundleIdentifier = QStringLiteral("chromium.desktop");
  workspace.frontmost = chromium;
  workspace.running = {chromium};
  const std::unique_ptr<FrontTab> tab = FrontTab::createSystem(workspace);
  const FrontTabScript script{QStringLiteral("com.google.Chrome")};

  // The page reaches the bus some time after it loads.
  ScriptResult result;
  const bool read = QTest::qWaitFor(
      [&] {
        result = waitForRead(*tab, script);
        return result.value == ScriptValue::text(page.url("/alice").toString());
      },
      20000);
  EXPECT_TRUE(read) << "last read: " << shown(result);
  EXPECT_EQ(awaitTask(tab->permission(QStringLiteral("com.google.Chrome"))).get(), 0);

  // Another application in front: nothing, unless asked explicitly.
  RunningApplication files;
  files.pid = ::getpid();
  files.bundleIdentifier = QStringLiteral("org.gnome.Nautilus.desktop");
  workspace.frontmost = files;
  EXPECT_EQ(waitForRead(*tab, script).value, ScriptValue::text({}));
  const ScriptResult asked = readAnswered(*tab, FrontTabScript{script.bundleIdentifier, true});
  EXPECT_EQ(asked.value, ScriptValue::text(page.url("/alice").toString())) << shown(asked);
  browser.stop();
}

}  // namespace
