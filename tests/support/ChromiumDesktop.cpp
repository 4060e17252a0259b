/*
 * Brings up a private desktop with a browser on it and serves the pages the browser asks for.
 * `start` builds it in steps that depend on each other: the display comes first, then what runs on
 * it, then the certificates and the web server, and the browser last. The web server's access log
 * is the link back: a page counts as opened once its path appears there. `openTab` and
 * `openWindow` rely on the port, key hash, profile folder and environment that `start` leaves
 * behind, so it has to succeed first.
 */
#include "support/ChromiumDesktop.h"

#include "platform/AccessibilityTrust.h"
#include "support/EndToEnd.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Port 0 lets the system pick a free one. The probe closes on return, which frees the port for
// nginx to listen on.
quint16 unusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

QString ChromiumDesktop::missingTool() {
  for (const char* tool : {"Xvfb", "openbox", "dbus-daemon", "chromium", "openssl"})
    if (ChildProcess::find(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
  // nginx is found through its own lookup, not by the plain PATH search used for the others.
  if (Nginx::binary().isEmpty()) return QStringLiteral("nginx");
  return {};
}

bool ChromiumDesktop::makeCertificates() {
  const auto hash = TestCertificates::make(dir.path(), {QStringLiteral("x.com")});
  if (!hash) return false;
  // `arguments` puts this hash on the browser's command line, so it must be set before the browser
  // starts.
  spkiHash = *hash;
  return true;
}

QStringList ChromiumDesktop::arguments(const QString& path, const QStringList& extra) const {
  QStringList args{"--force-renderer-accessibility",
                   "--test-type",
                   "--user-data-dir=" + dir.filePath("profile"),
                   "--no-first-run",
                   "--password-store=basic",
                   "--no-default-browser-check",
                   "--disable-gpu",
                   "--window-size=800,600",
                   "--password-store=basic",
                   "--disable-background-networking",
                   "--disable-component-update",
                   "--host-resolver-rules=MAP x.com:443 127.0.0.1:" + QString::number(port()),
                   "--ignore-certificate-errors-spki-list=" + spkiHash};
  args << extra << url(path);
  // Chromium refuses to start as root with its sandbox on, as happens in many containers.
  if (::getuid() == 0) args.prepend("--no-sandbox");
  return args;
}

int ChromiumDesktop::served(const QString& path) const {
  int count = 0;
  for (const QStringList& line : Nginx::logLines(dir.filePath("web/access.log")))
    if (line.value(1) == path) ++count;
  return count;
}

std::optional<QProcessEnvironment> ChromiumDesktop::appEnvironment(const QTemporaryDir& home,
                                                                   const QByteArray& settings) {
  if (!writeFile(home.filePath(QStringLiteral("config/veltrax/settings.json")), settings)) return std::nullopt;
  // This process's display and bus are the desktop's once it started.
  return appHomeEnvironment(home);
}

bool ChromiumDesktop::start(const QString& path) {
  // Assigning a text that isn't empty and asking `isEmpty` gives false, so each failure sets
  // `error` and returns in one expression.
  if (!dir.isValid()) return (error = "no temporary folder").isEmpty();
  if (!server.start(QSize(1024, 768))) return (error = "Xvfb did not start").isEmpty();
  if (!wm.start(server.name)) return (error = "openbox did not take the screen").isEmpty();
  if (!bus.start(server.name)) return (error = "no session bus").isEmpty();
  qputenv("DISPLAY", server.name);
  AccessibilityTrust::enable();
  // The accessibility bus is waited for before the browser starts, so a failure here is reported
  // as its own and not as a page that can't be read.
  if (!spinUntil([] { return AccessibilityTrust::trusted(); }, 5s)) return (error = "no accessibility bus").isEmpty();
  if (!makeCertificates()) return (error = "openssl could not make the certificates").isEmpty();
  nginx.certificate = dir.filePath("chain.pem");
  nginx.certificateKey = dir.filePath("leaf.key");
  listening = unusedPort();
  // A key starts with a slash, so "/home" is written to web/www/home.html, the name that
  // `$uri.html` below asks for.
  for (auto it = pages.cbegin(); it != pages.cend(); ++it)
    if (!writeFile(dir.filePath("web/www") + it.key() + QStringLiteral(".html"), it.value()))
      return (error = "could not write the page " + it.key()).isEmpty();
  // A path without a file falls through to `@title`, so "/a" answers 200 with "/a" as its title
  // instead of a 404.
  const QString locations = QStringLiteral(
      "  location / { default_type text/html; try_files $uri.html @title; }\n"
      "  location @title { default_type text/html; return 200 \"<!doctype html><title>$uri</title><p>$uri</p>\"; }");
  if (!nginx.start(dir.filePath("web"), listening, locations, QStringLiteral("$status \"$request_uri\"")))
    return (error = "nginx did not start").isEmpty();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(server.name));
  env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus.address));
  environment = env;
  if (!browser.start(ChildProcess::find("chromium"), arguments(path), env))
    return (error = "chromium did not start").isEmpty();
  // A started process hasn't loaded anything yet. The first logged request for the path shows that
  // the name mapping and the server work.
  if (!spinUntil([&] { return served(path) > 0; }, 30s)) return (error = "chromium never asked for " + path).isEmpty();
  return true;
}

bool ChromiumDesktop::openWindow(const QString& path) {
  // The page may have been served before, so the count has to rise: from 1, say, to 2. Checking
  // for any request would succeed at once.
  const int before = served(path);
  ChildProcess opener;
  if (!opener.start(ChildProcess::find("chromium"), arguments(path, {"--new-window"}), environment)) return false;
  return spinUntil([&] { return served(path) > before; }, 20s);
}

bool ChromiumDesktop::openTab(const QString& path) {
  const int before = served(path);
  // A second start hands the address to the running browser and ends.
  ChildProcess opener;
  // Without `--new-window` the running browser opens a tab. `opener` is stopped when it goes out
  // of scope, which doesn't touch the browser that `start` launched.
  if (!opener.start(ChildProcess::find("chromium"), arguments(path), environment)) return false;
  return spinUntil([&] { return served(path) > before; }, 20s);
}
