// The right edge's X profile follow on doubles: what each front-tab read opens, the one read at a
// time with the pointer looked at again after it, and the Connect request of the browser-access
// state.
#include "app/LaunchFixture.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>

#include <coroutine>

namespace {

using Kind = ProfileEdge::Match::Kind;
// Resting n ticks gives the dwell n - 1 periods, since the first sample only arms it: four ticks
// make 3 x 0.085 = 0.255 s, enough to fire, and three make 0.17 s, which is not.
constexpr double tick = 0.085;
const QPoint rightMiddle(1439, 450);
// Nineteen digits, more than a double holds exactly: passed through a floating-point number the id
// would lose its final 1, so the comparisons below hold only while it stays text.
const QString id19 = QStringLiteral("1790000000000000001");
const QString chrome = QStringLiteral("com.google.Chrome");
// The application carries a desktop-file id, while the tests expect its permission checks, its
// script and blockedBrowser under com.google.Chrome.
const RunningApplication chromium{42, "Chromium", "chromium.desktop", "/usr/share/applications/chromium.desktop", 7};

ScriptResult url(const QString& text) {
  return ScriptResult::of(ScriptValue::text(text));
}

// A background launch with the edges and the follow on and Chromium both running and in front.
// Both places matter: the edge reads the front application, and a Connect request is not made once
// the browser has left the running list.
struct Follow : Launch {
  Follow() : Launch({"--background"}) {
    m().edges = true;
    m().followX = true;
    workspace.running = {chromium};
    workspace.frontmost = chromium;
    // blockedBrowser is static and outlives a fixture, so it is cleared on the way in and again in
    // the destructor; otherwise a denied read in one test would carry over into the next.
    ProfileEdge::blockedBrowser.reset();
  }
  ~Follow() { ProfileEdge::blockedBrowser.reset(); }
  ScannerModel& s() { return *m().scanner; }
  // The pointer is placed once and stays there, also after the call returns, until the next rest
  // moves it.
  void rest(QPoint at, int ticks) {
    input.setPointer(at, Qt::NoButton);
    run(tick * ticks);
  }
  // A read of the front tab that ends with its permission check denied, as a rest at the edge
  // leaves it.
  void denied() {
    // Only the silent check is refused; a check that may ask would be granted. A test that wants
    // another answer to the prompt replaces this callback after denied() has returned.
    scripts.allowing = [](const QString&, bool ask) { return ask ? 0 : -1743; };
    rest(rightMiddle, 4);
    ASSERT_TRUE(visible());
    ASSERT_TRUE(s().automationDenied.get());
    // A Connect request is made only for the browser recorded here, so the tests below depend on
    // this value.
    ASSERT_EQ(ProfileEdge::blockedBrowser, chrome);
  }
};

// Hands each match straight to openRight, with no pointer, dwell or script involved, so a failure
// here lies in what a match opens and not in how it was read.
TEST(RightEdge, WhatEachReadOpens) {
  struct Case {
    const char* name;
    ProfileEdge::Match match;
    std::function<void(Follow&)> setUp;
    std::optional<Page> page;  // none: nothing shown
    QString handle, input;
    bool denied;
  };
  const Case cases[] = {
      {"a profile", {Kind::profile, "Alice", {}}, {}, Page::scanner, "Alice", "@Alice", false},
      {"a profile with automatic reports",
       {Kind::profile, "Alice", {}},
       [](Follow& f) { f.s().automaticReports = true; },
       Page::scanner,
       "Alice",
       "@Alice",
       false},
      {"a profile with ZodivA on",
       {Kind::profile, "Alice", {}},
       [](Follow& f) { f.s().robinEnabled = true; },
       Page::scanner,
       "Alice",
       "@Alice",
       false},
      {"a post",
       {Kind::post, "alice", id19},
       [](Follow& f) { f.s().handle = QStringLiteral("bob"); },
       Page::scanner,
       "",
       "https://x.com/alice/status/" + id19,
       false},
      {"denied", {Kind::denied}, [](Follow& f) { f.s().setup = true; }, Page::scanner, "", "", true},
      {"other", {}, {}, Page::pulse, "", "", false},
      {"changed", {Kind::changed}, {}, std::nullopt, "", "", false},
  };
  for (const Case& c : cases) {
    Follow f;
    // Starts at the opposite of what a scanner case expects, so the final check proves a change:
    // "a profile" goes from true to false, "denied" from false to true.
    f.s().automationDenied = !c.denied && c.match.kind != Kind::changed;
    // Raised for each case, so that a profile or a denied read has to clear it.
    f.s().needsBrowserSettings = true;
    // Runs after the defaults above, so a case can override them, and before openRight, which has
    // to see the result.
    if (c.setUp) c.setUp(f);
    f.c->openRight(c.match);
    EXPECT_EQ(f.visible(), c.page.has_value()) << c.name;
    if (!c.page) continue;
    EXPECT_EQ(f.m().page.get(), *c.page) << c.name;
    EXPECT_EQ(f.windowing.activations, 0) << c.name;  // the browser keeps the focus
    // Handle, input and the flags are compared only on the scanner page; "other" opens the pulse
    // page and ends here.
    if (c.page != Page::scanner) continue;
    // The post case starts with the handle "bob" and expects an empty one: a post replaces the
    // profile shown before it.
    EXPECT_EQ(f.s().handle.get(), c.handle) << c.name;
    EXPECT_EQ(f.s().input.get(), c.input) << c.name;
    EXPECT_EQ(f.s().automationDenied.get(), c.denied) << c.name;
    // Only "denied" starts with the settings open, so that case shows them being closed; in the
    // others they must just stay closed.
    EXPECT_FALSE(f.s().setup.get()) << c.name;
    // A post leaves the settings flag as it was.
    EXPECT_EQ(f.s().needsBrowserSettings.get(), c.match.kind == Kind::post) << c.name;
  }
}

TEST(RightEdge, RestingReadsTheFrontTabThenLooksAtThePointerAgain) {
  Follow f;
  f.scripts.answer = [](const FakeScriptRunner::Call&) { return url("https://x.com/alice"); };
  f.rest(rightMiddle, 4);
  ASSERT_TRUE(f.visible());
  EXPECT_EQ(f.m().page.get(), Page::scanner);
  EXPECT_EQ(f.s().input.get(), QStringLiteral("@alice"));
  ASSERT_EQ(f.scripts.calls.size(), 1u);
  EXPECT_EQ(f.scripts.calls[0].source, *ProfileEdge::script(chrome));
  // The false means that the check was made without asking: resting at the edge brings up no
  // prompt.
  EXPECT_EQ(f.scripts.permissions, (std::vector<std::pair<QString, bool>>{{chrome, false}}));

  // Answered later: the pointer is looked at when the read ends, and no second read starts while
  // one is under way.
  for (const bool back : {false, true}) {
    Follow slow;
    // Long enough for the pointer to leave, and in the second round to come back, before the
    // answer arrives.
    slow.scripts.delay = std::chrono::milliseconds(400);
    slow.scripts.answer = [](const FakeScriptRunner::Call&) { return url("https://x.com/alice"); };
    slow.rest(rightMiddle, 4);
    // Without a read under way here, the moves below would prove nothing about overlapping reads.
    ASSERT_TRUE(slow.parts().edgeRule().readingFrontTab());
    slow.rest(QPoint(700, 450), 1);
    // Four ticks would complete a second dwell, so the single call counted below shows that the
    // pending read holds back another one.
    if (back) slow.rest(rightMiddle, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.parts().edgeRule().readingFrontTab(); }, 5000));
    EXPECT_EQ(slow.scripts.calls.size(), 1u) << back;
    EXPECT_EQ(slow.visible(), back) << back;
  }
}

// Each case starts from a denied edge read, then sends the Connect request: it asks for permission
// and, once granted, reads the front tab with the script's explicit variant.
TEST(RightEdge, TheConnectRequestAsksThenReadsExplicitly) {
  struct Case {
    const char* name;
    int prompt;  // the answer when asked
    ScriptResult read;
    bool profileOpened;
    bool settingsNeeded;
    bool stillDenied;
    QString status;
  };
  const Case cases[] = {
      {"granted, a profile", 0, url("https://x.com/alice"), true, false, false, ""},
      {"refused", -1743, url("https://x.com/alice"), false, true, true, ""},
      {"granted, still refused", 0, ScriptResult{ScriptResult::Status::failed, std::nullopt, -1743}, false, true, true,
       ""},
      {"granted, no X page", 0, url("https://example.com"), false, false, false,
       "Open an X profile and move to the right edge again."},
  };
  for (const Case& c : cases) {
    Follow f;
    f.denied();
    // Replaces the answers that denied() installed: silent checks now pass, and the prompt gives
    // the case's own answer.
    f.scripts.allowing = [&c](const QString&, bool ask) { return ask ? c.prompt : 0; };
    f.scripts.answer = [&c](const FakeScriptRunner::Call&) { return c.read; };
    f.m().app.connectScanner(chrome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.s().connectingBrowser.get(); }, 5000)) << c.name;
    // The log already holds the silent check from denied(), so the asking entry is searched for
    // instead of comparing the whole list.
    const auto asked =
        std::find(f.scripts.permissions.begin(), f.scripts.permissions.end(), std::pair<QString, bool>{chrome, true});
    EXPECT_NE(asked, f.scripts.permissions.end()) << c.name;
    // In "refused" the script would still answer with alice's profile, so a handle other than
    // alice shows that no such read was used.
    EXPECT_EQ(f.s().handle.get() == u"alice", c.profileOpened) << c.name;
    EXPECT_EQ(f.s().needsBrowserSettings.get(), c.settingsNeeded) << c.name;
    EXPECT_EQ(f.s().automationDenied.get(), c.stillDenied) << c.name;
    if (!c.status.isEmpty()) {
      EXPECT_EQ(f.s().status.get(), c.status) << c.name;
    } else {
      EXPECT_NE(f.s().status.get(), QStringLiteral("Open an X profile and move to the right edge again.")) << c.name;
    }
    if (c.prompt == 0) {
      ASSERT_FALSE(f.scripts.calls.empty()) << c.name;
      EXPECT_EQ(f.scripts.calls.back().source, *ProfileEdge::script(chrome, true)) << c.name;
    }
  }
}

// A request is checked twice: when it is made, against the page, the blocked browser, the running
// list and the follow, and again after the prompt, against what the user has changed meanwhile.
TEST(RightEdge, AConnectRequestWhoseStateMovedOnIsDropped) {
  struct Case {
    const char* name;
    std::function<void(Follow&)> before;  // before the request: it is not made
    std::function<void(Follow&)> during;  // while the prompt is up: it is dropped
  };
  const Case cases[] = {
      {"another page", [](Follow& f) { f.m().page = Page::pulse; }, {}},
      {"another browser blocked",
       [](Follow&) { ProfileEdge::blockedBrowser = QStringLiteral("com.brave.Browser"); },
       {}},
      {"the browser is gone", [](Follow& f) { f.workspace.running.clear(); }, {}},
      {"the follow turned off", [](Follow& f) { f.m().followX = false; }, {}},
      {"a handle entered", {}, [](Follow& f) { f.s().handle = QStringLiteral("bob"); }},
      {"the input changed", {}, [](Follow& f) { f.s().input = QStringLiteral("@b"); }},
      {"the settings opened", {}, [](Follow& f) { f.s().setup = true; }},
      {"the panel hidden", {}, [](Follow& f) { f.c->hide(); }},
  };
  for (const Case& c : cases) {
    Follow f;
    f.denied();
    f.scripts.delay = std::chrono::milliseconds(50);
    f.scripts.answer = [](const FakeScriptRunner::Call&) { return url("https://x.com/alice"); };
    // Counted after denied(), whose own silent check is already in the log.
    const std::size_t asked = f.scripts.permissions.size();
    if (c.before) c.before(f);
    f.m().app.connectScanner(chrome);
    if (c.before) {
      EXPECT_EQ(f.scripts.permissions.size(), asked) << c.name;
      EXPECT_FALSE(f.s().connectingBrowser.get()) << c.name;
      continue;
    }
    EXPECT_TRUE(f.s().connectingBrowser.get()) << c.name;
    EXPECT_FALSE(f.parts().edgeRule().closesByItself()) << c.name;  // the panel no longer closes by itself
    // Each case sets just one of the two callbacks. The continue above keeps the `before` cases
    // away from this call, as calling an empty std::function throws.
    c.during(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.s().connectingBrowser.get(); }, 5000)) << c.name;
    // The flag may fall before a late read would start, so twice the 50 ms delay is allowed for
    // one to appear.
    QTest::qWait(100);
    EXPECT_TRUE(f.scripts.calls.empty()) << c.name;  // no read after the answer
    // A dropped request must not look like a refusal, which does raise this flag in the test
    // above.
    EXPECT_FALSE(f.s().needsBrowserSettings.get()) << c.name;
  }
}

// Not the edge, but the same client: the DEX page reads a post through the scanner's FxTwitter
// lookup, retry and tombstone rules included.
TEST(PostReader, TheDEXPageReadsPostsWithTheScannersFxTwitterClient) {
  TestHttpServer server;
  // The reply is a 404 whose body still describes the post. The reader has to take the tombstone
  // from that body, and the single request counted below shows that it does not retry.
  server.serve("GET", "/2/status/" + id19.toUtf8(),
               TestHttpReply::json(
                   R"({"code":404,"status":{"type":"tombstone","provider":"twitter","reason":"deleted"}})", 404));
  Launch l;
  ScannerHosts hosts;
  hosts.fxTwitter = server.url("/");
  ScannerHosts::set(hosts);
  auto outcome = awaitTask(l.m().app.readPost(id19, CancelToken()), std::chrono::seconds(10));
  // The hosts are shared by the whole process. They are reset before the first ASSERT, which
  // returns early on failure and would leave later tests pointing at this server.
  ScannerHosts::set({});
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.get().id, id19);
  EXPECT_EQ(outcome.get().type, QStringLiteral("tombstone"));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(server.requests()[0].header("Cookie"));
}

}  // namespace
