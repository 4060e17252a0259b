// The right edge's front-tab read on a scripted runner and workspace: the script, what a URL
// shows, the permission check, the read's outcomes and the blocked browser it leaves.
#include "model/ProfileEdge.h"
#include "platform/FrontTab.h"
#include "platform/devtools/DevToolsScriptRunner.h"
#include "platform/fake/FakeFrontTab.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

using Kind = ProfileEdge::Match::Kind;
// Nineteen digits, held as text as it is in the URL and in the match.
const QString id19 = QStringLiteral("1790000000000000001");
// Its bundle identifier comes out as com.google.Chrome, so the scripts these tests expect are
// addressed to that name although the application is Chromium.
const RunningApplication chromium{42, "Chromium", "chromium.desktop", "/usr/share/applications/chromium.desktop", 7};
const RunningApplication terminal{43, "xterm", "", "", 8};
// The same number goes to DesktopServices and to the application below, which is how a read can
// tell that this app itself is in front.
constexpr qint64 ownPID = 4242;
const RunningApplication ourselves{ownPID, "Veltrax", "veltrax.desktop", "", 9};

TEST(ProfileEdge, TheTabScriptForEachSupportedBrowser) {
  EXPECT_EQ(ProfileEdge::script("com.google.Chrome"),
            QStringLiteral("with timeout of 2 seconds\n"
                           "  tell application id \"com.google.Chrome\"\n"
                           "    if not frontmost then return \"\"\n"
                           "    if (count windows) is 0 then return \"\"\n"
                           "    if minimized of front window then return \"\"\n"
                           "    return URL of active tab of front window\n"
                           "  end tell\n"
                           "end timeout"));
  // With true the script holds a line of nothing but its four-space indent; the plain script above
  // has no such line. Dereferencing needs a browser from the table, as script() gives no value for
  // others.
  const QString safari = *ProfileEdge::script("com.apple.Safari", true);
  EXPECT_TRUE(safari.contains("\n    \n"));
  // Safari's scripting words differ from Chrome's: miniaturized for minimized, current tab for
  // active tab.
  EXPECT_TRUE(safari.contains("if miniaturized of front window") && safari.contains("URL of current tab"));
  for (const QString& b : ProfileEdge::chromium()) EXPECT_TRUE(ProfileEdge::script(b)) << b;
  EXPECT_EQ(ProfileEdge::chromium(),
            (QStringList{"com.google.Chrome", "com.brave.Browser", "com.microsoft.edgemac", "com.vivaldi.Vivaldi"}));
  EXPECT_FALSE(ProfileEdge::script("org.mozilla.firefox"));
  // The runner reads the script back as it was written, and nothing else.
  EXPECT_EQ(FrontTab::readScript(safari), (FrontTabScript{"com.apple.Safari", true, Seconds(2)}));
  // The whole text has to match: one newline more and it is refused, and so is a script that asks
  // for the tab's name in place of its URL.
  EXPECT_FALSE(FrontTab::readScript(safari + "\n"));
  EXPECT_FALSE(FrontTab::readScript(QString(safari).replace("URL of", "name of")));
}

TEST(ProfileEdge, WhatAURLShowsAndBrowserNames) {
  struct Case {
    QString url;
    ProfileEdge::Match match;
  };
  // The handle keeps the case it has in the URL, and a page below a profile still counts as that
  // profile. A status under /i/ names no handle, and home is a page of the site, so both give the
  // empty match.
  const Case cases[] = {
      {"https://x.com/Alice", {Kind::profile, "Alice", {}}},
      {"https://x.com/alice/media", {Kind::profile, "alice", {}}},
      {"https://x.com/alice/status/" + id19, {Kind::post, "alice", id19}},
      {"https://x.com/i/status/" + id19, {}},
      {"https://x.com/home", {}},
      {"https://example.com/alice", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileEdge::match(c.url), c.match) << c.url;
  EXPECT_EQ(ProfileEdge::name("com.google.Chrome"), QStringLiteral("Chrome"));
  EXPECT_EQ(ProfileEdge::name("com.microsoft.edgemac"), QStringLiteral("Edge"));
  // A browser outside the table still gets a name to show, the general one.
  EXPECT_EQ(ProfileEdge::name("org.mozilla.firefox"), QStringLiteral("Browser"));
  EXPECT_EQ(ProfileEdge::bundleIdentifier(chromium), QStringLiteral("com.google.Chrome"));
  EXPECT_EQ(ProfileEdge::bundleIdentifier(terminal), QString());
}

struct Desk {
  FakeWorkspace workspace;
  FakeScriptRunner scripts;
  // Holds the addresses of the two fakes, so they are declared before it and live as long as it
  // does.
  DesktopServices desktop{&workspace, nullptr, &scripts, nullptr, ownPID};
  Desk() {
    workspace.running = {chromium, terminal, ourselves};
    workspace.frontmost = chromium;
    // The blocked browser is static and outlasts a test. Without the reset, a block left by one
    // case would show up in the next that expects none.
    ProfileEdge::blockedBrowser.reset();
  }
  ProfileEdge::Match read(const RunningApplication& app = chromium, bool explicitly = false) {
    auto outcome = awaitTask(ProfileEdge::readTab(desktop, app, explicitly));
    EXPECT_TRUE(outcome.finished);
    // A read that never ends gives a match no case expects instead of an access to an empty value.
    // The check above reports it even where a caller compares the kind alone.
    return outcome.value.value_or(ProfileEdge::Match{Kind::changed, "unfinished", {}});
  }
};

ScriptResult url(const QString& text) {
  return ScriptResult::of(ScriptValue::text(text));
}
// The number is optional because a script can fail without one; a case below covers that.
ScriptResult failure(std::optional<int> number) {
  return ScriptResult{ScriptResult::Status::failed, std::nullopt, number};
}

// Three errors, -1743, -1744 and -10004, read as denied. Other failures, such as the time-out
// -1712, give the empty match. Both sorts leave the browser blocked, while a run that merely finds
// no X page does not.
TEST(ProfileEdge, ReadTabOutcomesAndTheBlockedBrowser) {
  struct Case {
    const char* name;
    std::function<void(Desk&)> setUp;
    ProfileEdge::Match match;
    // The bundle identifier expected in blockedBrowser after the read, or none.
    std::optional<QString> blocked;
    bool ran;  // the script was run
  };
  const QString chrome = QStringLiteral("com.google.Chrome");
  const Case cases[] = {
      {"a profile",
       [](Desk& d) { d.scripts.answer = [](auto&) { return url("https://x.com/alice"); }; },
       {Kind::profile, "alice", {}},
       std::nullopt,
       true},
      {"a post",
       [](Desk& d) { d.scripts.answer = [](auto&) { return url("https://x.com/alice/status/" + id19); }; },
       {Kind::post, "alice", id19},
       std::nullopt,
       true},
      {"not an X page",
       [](Desk& d) { d.scripts.answer = [](auto&) { return url("https://example.com/"); }; },
       {},
       std::nullopt,
       true},
      {"no window: an empty URL",
       [](Desk& d) { d.scripts.answer = [](auto&) { return url(""); }; },
       {},
       std::nullopt,
       true},
      {"no string value",
       [](Desk& d) { d.scripts.answer = [](auto&) {
                       // Done, but with no value: treated like an empty URL, so there is no match
                       // and no block.
                       return ScriptResult{ScriptResult::Status::done, std::nullopt};
                     }; },
       {},
       std::nullopt,
       true},
      {"permission missing",
       [](Desk& d) { d.scripts.allowing = [](auto&, bool) { return -1743; }; },
       {Kind::denied},
       chrome,
       false},
      {"consent needed",
       [](Desk& d) { d.scripts.answer = [](auto&) { return failure(-1744); }; },
       {Kind::denied},
       chrome,
       true},
      {"a privilege error",
       [](Desk& d) { d.scripts.answer = [](auto&) { return failure(-10004); }; },
       {Kind::denied},
       chrome,
       true},
      {"refused",
       [](Desk& d) { d.scripts.answer = [](auto&) { return failure(-1743); }; },
       {Kind::denied},
       chrome,
       true},
      {"a time-out", [](Desk& d) { d.scripts.answer = [](auto&) { return failure(-1712); }; }, {}, chrome, true},
      {"a failure without a number",
       [](Desk& d) { d.scripts.answer = [](auto&) { return failure(std::nullopt); }; },
       {},
       chrome,
       true},
      {"no script object", [](Desk& d) { d.scripts.making = [](auto&) { return false; }; }, {}, std::nullopt, false},
      {"not in front", [](Desk& d) { d.workspace.frontmost = terminal; }, {Kind::changed}, std::nullopt, false},
      {"the front changed during the run",
       [](Desk& d) {
         // The answer is a good profile URL, so only a second look at the front after the run can
         // turn the result into changed. The browser ends up blocked here, unlike in the case
         // where another application was in front from the start.
         d.scripts.answer = [&d](auto&) {
           d.workspace.frontmost = terminal;
           return url("https://x.com/alice");
         };
       },
       {Kind::changed},
       chrome,
       true},
      {"terminated", [](Desk& d) { d.workspace.running = {terminal}; }, {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // A new desk for each case, which also clears the block the last one left.
    Desk d;
    c.setUp(d);
    EXPECT_EQ(d.read(), c.match) << c.name;
    EXPECT_EQ(ProfileEdge::blockedBrowser, c.blocked) << c.name;
    EXPECT_EQ(!d.scripts.calls.empty(), c.ran) << c.name;
    if (c.ran) {
      // The read is not explicit, so this is the script with the frontmost check.
      EXPECT_EQ(d.scripts.calls[0].source, *ProfileEdge::script("com.google.Chrome")) << c.name;
    }
  }
  // An application outside the table is never asked anything.
  Desk d;
  // The terminal is put in front so that the front check can't be what ends the read; it has no
  // bundle identifier, and neither a script nor a permission request goes out.
  d.workspace.frontmost = terminal;
  EXPECT_EQ(d.read(terminal), ProfileEdge::Match{});
  EXPECT_TRUE(d.scripts.calls.empty() && d.scripts.permissions.empty());
  // The refusal is given without consulting the runner, as the next line confirms. A null runner
  // gets the same number.
  EXPECT_EQ(awaitTask(ProfileEdge::permission(&d.scripts, "org.mozilla.firefox", true)).get(), -1743);
  EXPECT_TRUE(d.scripts.permissions.empty());
  EXPECT_EQ(awaitTask(ProfileEdge::permission(nullptr, "com.google.Chrome")).get(), -1743);
}

TEST(ProfileEdge, AnExplicitReadAcceptsThisAppInFront) {
  Desk d;
  d.workspace.frontmost = ourselves;
  d.scripts.answer = [](auto&) { return url("https://x.com/alice"); };
  // Desk and answer are the same for both reads; the flag alone makes the difference.
  EXPECT_EQ(d.read(chromium, false).kind, Kind::changed);
  EXPECT_EQ(d.read(chromium, true).kind, Kind::profile);
  // With this app in front the browser is not frontmost, so the plain script would stop at its
  // first check and return an empty URL. The explicit read therefore runs the other form.
  EXPECT_EQ(d.scripts.calls.back().source, *ProfileEdge::script("com.google.Chrome", true));
  // The frontmost application's own read.
  d.workspace.frontmost = chromium;
  EXPECT_EQ(awaitTask(ProfileEdge::read(d.desktop)).get().kind, Kind::profile);
  // With no application in front the result is the empty match, not changed.
  d.workspace.frontmost.reset();
  EXPECT_EQ(awaitTask(ProfileEdge::read(d.desktop)).get(), ProfileEdge::Match{});
}

TEST(ProfileEdge, TheDesktopRunnerHandsTheTabScriptToTheFrontTabReader) {
  TestHttpServer unused;
  NetworkHttpClient http;
  auto reader = std::make_unique<FakeFrontTab>();
  // Taken before the reader is moved into the runner. The move passes on ownership and leaves the
  // object where it is, so the reference holds while the runner lives.
  FakeFrontTab& front = *reader;
  DevToolsScriptRunner runner(
      http, [](const KnownBrowser&) { return std::vector<quint16>{}; }, std::move(reader));
  const QString chrome = *ProfileEdge::script("com.google.Chrome");
  EXPECT_FALSE(runner.makes(chrome));  // not readable here
  // A script the runner can't make ends as notMade, which is distinct from a failed run.
  EXPECT_EQ(awaitTask(runner.run(chrome)).get().status, ScriptResult::Status::notMade);
  front.readableBrowsers = {"com.google.Chrome"};
  front.answer = [](const FrontTabScript&) { return url("https://x.com/alice"); };
  front.status = -1743;
  EXPECT_TRUE(runner.makes(chrome));
  EXPECT_EQ(awaitTask(runner.run(chrome)).get().value, ScriptValue::text("https://x.com/alice"));
  // One entry, so the run made before the browser was readable never reached the reader. The false
  // and the two seconds are read back from the script's text.
  EXPECT_EQ(front.reads, (std::vector<FrontTabScript>{{"com.google.Chrome", false, Seconds(2)}}));
  EXPECT_EQ(awaitTask(runner.permission("com.google.Chrome", true)).get(), -1743);
  EXPECT_EQ(front.asked, QStringList{"com.google.Chrome"});
  // The desktop's own reader takes the browsers that run here; Safari refuses without asking.
  FakeWorkspace workspace;
  const std::unique_ptr<FrontTab> system = FrontTab::createSystem(workspace);
  EXPECT_TRUE(system->readable("com.google.Chrome"));
  EXPECT_EQ(awaitTask(system->permission("com.apple.Safari")).get(), -1743);
}

}  // namespace
