/*
 * Checks a runner that accepts a few fixed AppleScript texts and carries them out by other means.
 * Tab lists and jumps become HTTP requests to a browser's DevTools port, and the new-window text
 * becomes a program launch followed by placing the window. The reading functions are tested alone
 * first, then whole runs against a local server or a recorded desktop. A text that fits no form is
 * reported as notMade, while one that is understood but cannot be carried out is failed. A jump
 * relies on a list read earlier by the same runner.
 */
#include "platform/devtools/DevToolsScriptRunner.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The reader compares the whole text, so tests derive their refused variants from this one by
// changing a few words.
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
  // arg fills the lowest marker left, so the window goes into %1 and the index into both places of
  // %2. jump(3, 12) checks and activates tab 12 of window 3.
  return QString(
             "on jump(expectedTitle)\n"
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
  // Safari's form asks for the name of a tab, Chrome's for its title. The wording has to fit the
  // browser, so the same replacement under Chrome is refused below.
  safari.replace("\"Google Chrome\"", "\"Safari\"").replace("title of every", "name of every");
  EXPECT_TRUE(DevToolsScriptRunner::readTabList(safari));

  // Each variant breaks one thing: the property for this browser, a quote inside the browser's
  // name, a line break at the end, and a different command.
  for (QString bad : {QString(tabList).replace("title of every", "name of every"),
                      QString(tabList).replace("Google Chrome", "Go\"ogle"), tabList + "\n",
                      QString(tabList).replace("return rows", "do shell script \"x\"")})
    EXPECT_FALSE(DevToolsScriptRunner::readTabList(bad)) << bad;
  // A window id cannot be negative, and the tab whose title is checked has to be the tab that is
  // activated, so differing indexes are refused.
  for (QString bad : {jump(-1, 2), QString(jump(1, 2)).replace("tab index of w to 2", "tab index of w to 3"),
                      QString(jump(1, 2)).replace("  activate", "  quit")})
    EXPECT_FALSE(DevToolsScriptRunner::readJump(bad)) << bad;
}

struct Endpoint {
  TestHttpServer server;
  NetworkHttpClient client;
  // The runner asks this function for ports on use, not while it is built: asked and ports are
  // declared later and do not exist yet at that point. Since it captures this, an Endpoint must
  // not be moved.
  DevToolsScriptRunner runner{client, [this](const KnownBrowser& b) {
                                asked << b.bundleIdentifier;
                                return ports;
                              }};
  // Needs the server's port, so server has to be declared before it.
  std::vector<quint16> ports{server.port()};
  QStringList asked;

  void pages(const QByteArray& json) { server.serve("GET", "/json/list", TestHttpReply::json(json)); }
  ScriptResult run(const QString& source) {
    auto o = awaitTask(runner.run(source));
    EXPECT_TRUE(o.finished);
    return o.get();
  }
  ScriptResult callJump(qint64 w, qint64 i, const QString& title) {
    // The title travels as an argument beside the script, so quotes or "end tell" inside it cannot
    // alter the text that is read.
    auto o = awaitTask(runner.call(jump(w, i), "jump", {ScriptValue::text(title)}));
    EXPECT_TRUE(o.finished);
    return o.get();
  }
};

// The service worker is no tab and is not counted, so BBB2 is tab 2 although it stands third.
const QByteArray twoPages = R"([
  {"id":"AAA1","type":"page","title":"First","url":"https://one.example/"},
  {"id":"SW","type":"service_worker","title":"worker","url":"https://one.example/sw.js"},
  {"id":"BBB2","type":"page","title":"Second \"quoted\" end tell","url":"about:blank"}])";

TEST(DevToolsScriptRunner, ListsPagesAsOneWindowAndJumpsAfterCheckingTheTitle) {
  Endpoint e;
  e.pages(twoPages);
  // Only this activation has a route, so the jump has to turn tab 2 into the id BBB2.
  e.server.serve("GET", "/json/activate/BBB2", TestHttpReply{200, {}, "Target activated"});
  const ScriptResult list = e.run(tabList);
  ASSERT_EQ(list.status, ScriptResult::Status::done);
  EXPECT_EQ(e.asked, QStringList{"com.google.Chrome"});
  using V = ScriptValue;
  // One row per window: its id as text, then titles and URLs in two lists of the same order. All
  // pages are put into a single window 1.
  EXPECT_EQ(list.value,
            V::list({V::list({V::text("1"), V::list({V::text("First"), V::text("Second \"quoted\" end tell")}),
                              V::list({V::text("https://one.example/"), V::text("about:blank")})})}));

  EXPECT_EQ(e.callJump(1, 2, "Second \"quoted\" end tell").status, ScriptResult::Status::done);
  EXPECT_EQ(e.server.requests().back().path, "/json/activate/BBB2");

  // The title changed since the list was read: no activation.
  const size_t before = e.server.requests().size();
  EXPECT_EQ(e.callJump(1, 1, "Old title").status, ScriptResult::Status::failed);
  EXPECT_EQ(e.server.requests().size(), before + 1);                      // only the list was read again
  EXPECT_EQ(e.callJump(1, 3, "x").status, ScriptResult::Status::failed);  // no such tab
  // Tab 1 does have this title, but the list knows only window 1.
  EXPECT_EQ(e.callJump(2, 1, "First").status, ScriptResult::Status::failed);
  auto wrongHandler = awaitTask(e.runner.call(jump(1, 1), "other", {ScriptValue::text("First")})).get();
  // The handler called is not the one the script defines, so the call is turned down before any
  // tab is looked at.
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
  // The working port is put back, so the failure for Safari cannot come from an unreachable port.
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
  // Pieces divided by NULs are kept whole, as "two words" shows. A single piece is split at its
  // spaces instead, and the empty parts left by a doubled space or by padding NULs are dropped.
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
  for (const auto& c : cases)
    EXPECT_EQ(DevToolsScriptRunner::arguments(c.cmdline), c.expected) << c.cmdline.toStdString();
}

}  // namespace

// The streaming services' new-window text for Chrome: a launch of the browser's program, and its
// first new window placed.
class Desktop final : public BrowserWindows {
public:
  // Returns the list as it is at the time of the call, so windows added during a launch show up as
  // new.
  std::vector<Window> windows() const override { return shown; }
  bool place(quint64 window, QRect frame) override {
    // Records the request and reports success, so a test can check which window was placed and
    // where.
    placed.emplace_back(window, frame);
    return true;
  }
  std::vector<Window> shown;
  std::vector<std::pair<quint64, QRect>> placed;
};

// The page and bounds go in without any escaping, which lets a test try texts that break out of
// the quotes.
QString newWindow(const QString& page, const QString& bounds) {
  return "with timeout of 4 seconds\n"
         "  tell application id \"com.google.Chrome\"\n"
         "    set movieWindow to make new window\n"
         "set URL of active tab of movieWindow to \"" +
         page +
         "\"\n"
         "    try\n"
         "      set bounds of movieWindow to {" +
         bounds +
         "}\n"
         "      activate\n"
         "    end try\n"
         "    return \"opened\"\n"
         "  end tell\n"
         "end timeout";
}

TEST(DevToolsScriptRunner, ReadsTheNewWindowTextOfChromeOnly) {
  const auto read =
      DevToolsScriptRunner::readNewWindow(newWindow("https://www.primevideo.com/", "-1440, 320, -960, 740"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->startPage, "https://www.primevideo.com/");
  // The script gives left, top, right and bottom. The width is -960 - (-1440) = 480 and the height
  // 740 - 320 = 420.
  EXPECT_EQ(read->bounds, QRect(-1440, 320, 480, 420));
  // Refused are a page without https, a quote that would end the string, three numbers, a plus
  // sign, a right edge left of the left one, another browser, and a trailing line break.
  for (const QString& bad :
       {newWindow("http://www.primevideo.com/", "0, 0, 480, 420"),
        newWindow("https://a.test/\" & (do shell script \"x\") & \"", "0, 0, 480, 420"),
        newWindow("https://a.test/", "0, 0, 480"), newWindow("https://a.test/", "0, 0, +480, 420"),
        newWindow("https://a.test/", "480, 0, 0, 420"),
        QString(newWindow("https://a.test/", "0, 0, 1, 1")).replace("com.google.Chrome", "com.apple.Safari"),
        newWindow("https://a.test/", "0, 0, 1, 1") + "\n"})
    EXPECT_FALSE(DevToolsScriptRunner::readNewWindow(bad)) << bad;
}

TEST(DevToolsScriptRunner, OpensAndPlacesANewChromeWindow) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  QFile program(bin.filePath("chromium"));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // PATH holds only the folder with this one program, so a browser installed on the machine cannot
  // be found in its place.
  ScopedEnv path("PATH", bin.path().toLocal8Bit());
  auto desktop = std::make_unique<Desktop>();
  // The runner takes ownership of the desktop below, so this pointer is taken first and is good
  // only while the runner lives.
  Desktop* windows = desktop.get();
  // Window 5 already belongs to the browser before the launch and so must not be taken for the new
  // one.
  windows->shown = {{5, "chromium"}, {6, "xterm"}};
  QStringList launched;
  NetworkHttpClient client;
  // The launch is only recorded and no process starts; the lambda adds the windows that a real
  // start would bring.
  DevToolsScriptRunner runner(client, {}, nullptr, std::move(desktop), [&](const QString& p, const QStringList& args) {
    launched << p << args;
    // The running browser opens the window; another program's new window is not the one.
    windows->shown.push_back({8, "xclock"});
    windows->shown.push_back({7, "chromium"});
    return true;
  });
  const QString script = newWindow("https://www.primevideo.com/", "960, 240, 1440, 660");
  // makes tells beforehand whether the runner would carry the text out, without launching
  // anything.
  ASSERT_TRUE(runner.makes(script));
  auto result = awaitTask(runner.run(script));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.get().value, ScriptValue::text("opened"));
  EXPECT_EQ(launched, (QStringList{bin.filePath("chromium"), "--new-window", "https://www.primevideo.com/"}));
  ASSERT_EQ(windows->placed.size(), 1u);
  // Window 7 is both new and the browser's, unlike 5 and 8. The bounds 960, 240, 1440, 660 give a
  // size of 480 by 420.
  EXPECT_EQ(windows->placed[0], std::pair(quint64(7), QRect(960, 240, 480, 420)));
  // Without the browser on PATH, or when it does not start, the script fails at once, unanswered
  // by no window: the caller falls back to the desktop's handler.
  ScopedEnv empty("PATH", QByteArray("/nonexistent"));
  auto missing = awaitTask(runner.run(script));
  ASSERT_TRUE(missing.finished);
  EXPECT_EQ(missing.get().status, ScriptResult::Status::failed);
  EXPECT_NE(missing.get().errorNumber, -1712);
  // A runner without the desktop's windows does not carry the text out.
  DevToolsScriptRunner bare(client);
  // The same script was accepted above, so the refusal comes from the runner's missing desktop and
  // not from the text.
  EXPECT_FALSE(bare.makes(script));
}
