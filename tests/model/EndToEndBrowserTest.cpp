// The tab list and the jump against a real headless Chromium with remote debugging, found the way
// the app finds a user's browser: by its process and its DevToolsActivePort file.
#include "ModelFixture.h"
#include "model/BrowserTab.h"
#include "model/Item.h"
#include "platform/HttpClient.h"
#include "platform/devtools/DevToolsScriptRunner.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QCoro::Task<std::optional<QByteArray>> get(HttpClient& http, QUrl url, QByteArray method = "GET") {
  HttpRequest request;
  request.url = url;
  request.method = method;
  request.timeout = Seconds(3);
  try {
    const HttpResponse response = co_await http.send(request, CancelToken());
    if (response.status != 200) co_return std::nullopt;
    co_return response.body;
  } catch (const HttpError&) {
    co_return std::nullopt;
  }
}

QStringList pageTitles(HttpClient& http, quint16 port) {
  QStringList titles;
  const auto body = awaitTask(get(http, QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)))).get();
  if (!body) return titles;
  for (const QJsonValue& v : QJsonDocument::fromJson(*body).array())
    if (v.toObject().value("type") == "page") titles << v.toObject().value("title").toString();
  return titles;
}

TEST(EndToEndBrowserTabs, ScanListsBothPagesAndAJumpActivatesTheSecond) {
  const QString chromium = ChildProcess::find("chromium");
  REQUIRE_TOOL(chromium, "chromium");
  QTemporaryDir profile;
  ASSERT_TRUE(profile.isValid());
  QStringList args{"--headless",
                   "--remote-debugging-port=0",
                   "--user-data-dir=" + profile.path(),
                   "--no-first-run",
                   "--password-store=basic",
                   "--no-default-browser-check",
                   "--disable-gpu",
                   "data:text/html,<title>Alpha page</title>"};
  if (::getuid() == 0) args.prepend("--no-sandbox");  // CI runs as root, where the sandbox refuses to start
  ChildProcess browser;
  ASSERT_TRUE(browser.start(chromium, args));

  NetworkHttpClient http;
  DevToolsScriptRunner runner(http);
  const KnownBrowser& chrome = *Browsers::byBundleIdentifier("com.google.Chrome");
  std::vector<quint16> ports;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !(ports = DevToolsScriptRunner::runningPorts(chrome)).empty(); }, 30000))
      << "no DevTools endpoint found";
  const quint16 port = ports.front();
  ASSERT_TRUE(
      awaitTask(
          get(http,
              QUrl(QStringLiteral("http://127.0.0.1:%1/json/new?data:text/html,<title>Beta page</title>").arg(port)),
              "PUT"))
          .get());
  // Until a page has loaded, its title is its address. A loaded machine starts the browser's pages
  // slowly: the wait is the browser's, not the app's.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList t = pageTitles(http, port);
        return t.size() == 2 && t.contains("Alpha page") && t.contains("Beta page");
      },
      30000));

  auto [tabs, ok] =
      awaitTask(BrowserTab::scan(&runner, "Google Chrome", "/usr/share/applications/chromium.desktop")).get();
  ASSERT_TRUE(ok);
  QStringList titles;
  for (const Item& t : tabs) titles << t.title;
  EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()), (QSet<QString>{"Alpha page", "Beta page"}));
  ASSERT_EQ(tabs.size(), 2);
  EXPECT_EQ(tabs[1].id, "Google Chrome-1-1");

  const Item second = tabs[1];
  std::optional<QString> failure;
  second.open(DesktopServices{nullptr, nullptr, &runner, nullptr, 0}, [&](const QString& text) { failure = text; });
  // The browser lists the page it activated last first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pageTitles(http, port).value(0) == second.title; }, 10000))
      << pageTitles(http, port).join(", ").toStdString();
  EXPECT_FALSE(failure);

  // A tab whose title changed is refused.
  Item stale = tabs[0];
  stale.tab->name = "Renamed meanwhile";
  stale.open(DesktopServices{nullptr, nullptr, &runner, nullptr, 0}, [&](const QString& text) { failure = text; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 10000));
  EXPECT_EQ(failure, "Tab changed or unavailable. Try again.");
  browser.stop();
}

}  // namespace
