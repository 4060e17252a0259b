#include "platform/devtools/DevToolsScriptRunner.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

const QString tabList =
    "with timeout of 5 seconds\n"
    "tell application \"Google Chrome\"\n"
    "  set rows to {}\n"
    "  repeat with w in windows\n"
    "    try\n"
    "      set end of rows to {id of w, title of every tab of w, URL of every tab of w}\n"
    "    end try\n"
    "  end repeat\n"
    "  return rows\n"
    "end tell\n"
    "end timeout";

QString jump(qint64 window, qint64 index) {
  return QString("on jump(expectedTitle)\n"
                 "with timeout of 4 seconds\n"
                 "tell application \"Google Chrome\"\n"
                 "  set w to window id %1\n"
                 "  if (title of tab %2 of w) is not expectedTitle then error \"Changed\"\n"
                 "  set active tab index of w to %2\n"
                 "  set index of w to 1\n"
                 "  activate\n"
                 "end tell\n"
                 "end timeout\n"
                 "end jump")
      .arg(window)
      .arg(index);
}

TEST(DevToolsScriptRunner, ReadsOnlyTheTwoScriptForms) {
  const auto list = DevToolsScriptRunner::readTabList(tabList);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->browser, "Google Chrome");
  EXPECT_EQ(list->timeout, 5);
  const auto j = DevToolsScriptRunner::readJump(jump(3, 12));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->window, 3);
  EXPECT_EQ(j->index, 12);
  QString safari = tabList;
  safari.replace("\"Google Chrome\"", "\"Safari\"").replace("title of every", "name of every");
  EXPECT_TRUE(DevToolsScriptRunner::readTabList(safari));

  for (QString bad : {QString(tabList).replace("title of every", "name of every"),
                      QString(tabList).replace("Google Chrome", "Go\"ogle"), tabList + "\n",
                      QString(tabList).replace("return rows", "do shell script \"x\"")})
    EXPECT_FALSE(DevToolsScriptRunner::readTabList(bad)) << bad;
  for (QString bad : {jump(-1, 2), QString(jump(1, 2)).replace("tab index of w to 2", "tab index of w to 3"),
                      QString(jump(1, 2)).replace("  activate", "  quit")})
    EXPECT_FALSE(DevToolsScriptRunner::readJump(bad)) << bad;
}

struct Endpoint {
  TestHttpServer server;
  NetworkHttpClient client;
  DevToolsScriptRunner runner{client, [this](const KnownBrowser& b) {
                                asked << b.bundleIdentifier;
                                return ports;
                              }};
  std::vector<quint16> ports{server.port()};
  QStringList asked;

  void pages(const QByteArray& json) { server.serve("GET", "/json/list", TestHttpReply::json(json)); }
  ScriptResult run(const QString& source) {
    auto o = awaitTask(runner.run(source));
    EXPECT_TRUE(o.finished);
    return o.get();
  }
  ScriptResult callJump(qint64 w, qint64 i, const QString& title) {
    auto o = awaitTask(runner.call(jump(w, i), "jump", {ScriptValue::text(title)}));
    EXPECT_TRUE(o.finished);
    return o.get();
  }
};

const QByteArray twoPages = R"([
  {"id":"AAA1","type":"page","title":"First","url":"https://one.example/"},
  {"id":"SW","type":"service_worker","title":"worker","url":"https://one.example/sw.js"},
  {"id":"BBB2","type":"page","title":"Second \"quoted\" end tell","url":"about:blank"}])";

TEST(DevToolsScriptRunner, ListsPagesAsOneWindowAndJumpsAfterCheckingTheTitle) {
  Endpoint e;
  e.pages(twoPages);
  e.server.serve("GET", "/json/activate/BBB2", TestHttpReply{200, {}, "Target activated"});
  const ScriptResult list = e.run(tabList);
  ASSERT_EQ(list.status, ScriptResult::Status::done);
  EXPECT_EQ(e.asked, QStringList{"com.google.Chrome"});
  using V = ScriptValue;
  EXPECT_EQ(list.value, V::list({V::list({V::text("1"), V::list({V::text("First"), V::text("Second \"quoted\" end tell")}),
                                          V::list({V::text("https://one.example/"), V::text("about:blank")})})}));

  EXPECT_EQ(e.callJump(1, 2, "Second \"quoted\" end tell").status, ScriptResult::Status::done);
  EXPECT_EQ(e.server.requests().back().path, "/json/activate/BBB2");

  // The title changed since the list was read: no activation.
  const size_t before = e.server.requests().size();
  EXPECT_EQ(e.callJump(1, 1, "Old title").status, ScriptResult::Status::failed);
  EXPECT_EQ(e.server.requests().size(), before + 1);  // only the list was read again
  EXPECT_EQ(e.callJump(1, 3, "x").status, ScriptResult::Status::failed);  // no such tab
  EXPECT_EQ(e.callJump(2, 1, "First").status, ScriptResult::Status::failed);
  auto wrongHandler = awaitTask(e.runner.call(jump(1, 1), "other", {ScriptValue::text("First")})).get();
  EXPECT_EQ(wrongHandler.status, ScriptResult::Status::notMade);
}

TEST(DevToolsScriptRunner, UnreachableOrMissingBrowsersFailAsRefused) {
  Endpoint e;
  e.ports = {};
  EXPECT_EQ(e.run(tabList).status, ScriptResult::Status::failed);
  e.ports = {9};  // nothing listens
  EXPECT_EQ(e.run(tabList).status, ScriptResult::Status::failed);
  QString safari = tabList;
  safari.replace("\"Google Chrome\"", "\"Safari\"").replace("title of every", "name of every");
  e.ports = {e.server.port()};
  EXPECT_EQ(e.run(safari).status, ScriptResult::Status::failed);
  EXPECT_EQ(e.asked, (QStringList{"com.google.Chrome", "com.google.Chrome"}));  // Safari is never looked for
  EXPECT_EQ(e.run("display dialog \"hi\"").status, ScriptResult::Status::notMade);
  // No list read yet: a jump has nothing to go by.
  EXPECT_EQ(e.callJump(1, 1, "First").status, ScriptResult::Status::failed);
}

TEST(DevToolsScriptRunner, ReadsArgumentsAlsoFromARewrittenProcessTitle) {
  // The literal's own length, for texts with NULs inside.
  const auto bytes = [](const auto& text) { return QByteArray(text, sizeof(text) - 1); };
  const QStringList chromium{"/usr/lib/chromium/chromium", "--user-data-dir=/tmp/p", "--remote-debugging-port=9333"};
  const struct {
    QByteArray cmdline;
    QStringList expected;
  } cases[] = {
      {bytes("/usr/lib/chromium/chromium\0--user-data-dir=/tmp/p\0--remote-debugging-port=9333\0"), chromium},
      // Chromium's main process: one piece, joined by spaces.
      {"/usr/lib/chromium/chromium --user-data-dir=/tmp/p --remote-debugging-port=9333", chromium},
      {bytes("/usr/lib/chromium/chromium  --user-data-dir=/tmp/p --remote-debugging-port=9333\0\0\0"), chromium},
      {bytes("/usr/bin/xterm\0-T\0two words\0"), {"/usr/bin/xterm", "-T", "two words"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DevToolsScriptRunner::arguments(c.cmdline), c.expected) << c.cmdline.toStdString();
}

}  // namespace
