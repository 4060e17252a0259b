// The browser bridge end to end: Debian's Chromium, under an Xvfb of our own with a fresh profile,
// loads a small extension signed with the development key, whose service worker sends
// {"asset":"$WETH"} to our host with chrome.runtime.sendNativeMessage. Chromium starts the built
// executable from the manifest that `toggle` wrote; the host relays to this process's listener
// and the extension reports the reply it got to the test's HTTP server.
#include "dex/VedezeRUR.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

namespace {

// The public half of the development key; its ID is the build's default extension ID.
const char* developmentKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAzUjEcVacEoxq4KVXVdheR/fGs9nNeYjCGkDMUNApXaCv5TeE5Uv5ARy7uPSHMVG0mi"
    "cO2dyA6bxNS5kJTsMCoe1s4mQzLc7Lza3RYCLRmFTlDr101aF3myzZBLOjBQB8AaVYPHqboPLxjyJ9GB6F50ZueESIB+SWcmPWz3wO/XWYVxhl"
    "ce1g9YK077KSle3mBifkGJMTuIz3eXzn/EsscEF2vBeiu4OdUVNaL55MmaEarPNUkSY6cLczgHaQdVlW9d42adz2V3nN3qx0fymhM7OwgO3YqYM0G"
    "EJH0NxiQFqV7Tw2hS6RtOnjHr1OFm7tvNs/ZLrBQFgPh3LNkLlg4QIDAQAB";

bool writeFile(const QString& at, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(at).absolutePath());
  QFile f(at);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(EndToEndChromiumBridge, TheExtensionsTokenReachesTheRunningApp) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  QString binary = qEnvironmentVariable("VELTRAX_BINARY");
  if (chromium.isEmpty() || !XvfbServer::installed()) GTEST_SKIP() << "chromium or Xvfb is not installed";
  if (binary.isEmpty() || !QFileInfo(binary).isExecutable()) GTEST_SKIP() << "VELTRAX_BINARY is not set";
  binary = QFileInfo(binary).canonicalFilePath();
  EXPECT_EQ(VedezeRUR::origin, QStringLiteral("chrome-extension://ckppjmkaeagpancmgbminipdofpfcgok/"));

  QTemporaryDir home, runtime;
  ASSERT_TRUE(home.isValid() && runtime.isValid());
  ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
  ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

  TestHttpServer server;
  server.serve("GET", "/reply", {200, {{"Content-Type", "text/plain"}}, "thanks"});

  const QString extension = home.filePath("extension");
  ASSERT_TRUE(writeFile(extension + "/manifest.json", QByteArray(R"({
  "manifest_version": 3, "name": "Veltrax bridge check", "version": "1.0", "key": ")") +
                                                          developmentKey + R"(",
  "permissions": ["nativeMessaging"], "host_permissions": ["http://127.0.0.1/*"],
  "background": {"service_worker": "background.js"}
})"));
  ASSERT_TRUE(writeFile(extension + "/background.js", QByteArray(R"(
const report = (text) => fetch("http://127.0.0.1:)") + QByteArray::number(server.port()) +
                                                          R"(/reply?" + encodeURIComponent(text));
chrome.runtime.sendNativeMessage("app.veltrax.dex", {asset: "$WETH"}, (reply) => {
  report(chrome.runtime.lastError ? "error " + chrome.runtime.lastError.message : JSON.stringify(reply));
});
)"));

  // The manifest names the built executable; the listener answers on the port its path names.
  const QStringList manifests = VedezeRUR::files();
  ASSERT_EQ(VedezeRUR::toggle(manifests, binary), std::nullopt);
  ASSERT_TRUE(VedezeRUR::connected(manifests[0], binary));
  QStringList assets;
  auto port = LocalPort::listen(VedezeRUR::portName(binary), [&](quint32 id, const QByteArray& data) {
    return VedezeRUR::receive(
        id, data, [] { return true; }, [&](QString v) { assets << v; }, [](YouTubeClip) {});
  });
  ASSERT_TRUE(port);

  XvfbServer display;
  ASSERT_TRUE(display.start());
  QProcess browser;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(display.name));
  browser.setProcessEnvironment(env);
  browser.setProgram(chromium);
  browser.setArguments({"--no-first-run", "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                        "--disable-features=DisableLoadExtensionCommandLineSwitch", "--disable-sync", "--no-sandbox",
                        "--load-extension=" + extension, "about:blank"});
  browser.setStandardOutputFile(QProcess::nullDevice());
  browser.setStandardErrorFile(home.filePath("chromium.log"));
  browser.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  browser.start();
  ASSERT_TRUE(browser.waitForStarted(10000));

  const bool replied = QTest::qWaitFor([&] { return !server.requests().empty(); }, 45000);
  browser.terminate();
  if (!browser.waitForFinished(5000)) browser.kill();
  browser.waitForFinished(5000);
  display.stop();

  ASSERT_TRUE(replied) << "no reply from the extension; see " << home.filePath("chromium.log").toStdString();
  EXPECT_EQ(QUrl::fromPercentEncoding(server.requests()[0].path), QStringLiteral("/reply?{\"ok\":true}"));
  EXPECT_EQ(assets, QStringList{QStringLiteral("$WETH")});

  EXPECT_EQ(VedezeRUR::toggle(manifests, binary), std::nullopt);
  EXPECT_FALSE(QFileInfo::exists(manifests[0]));
}

}  // namespace
