/*
 * Pins the AppleScript that lists and activates browser tabs, and how the listing's answer becomes
 * items. The script texts are compared directly; scans run against the fixture's fake script
 * runner, so a test chooses the answer and no browser is needed. A scan returns the tabs together
 * with a flag that tells an empty browser from a listing that failed.
 */
#include "ModelFixture.h"
#include "model/BrowserTab.h"
#include "model/Item.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserTab, ScriptsAreWrittenWordForWord) {
  EXPECT_EQ(BrowserTab::tabListScript("Google Chrome"),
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
            "end timeout");
  // Safari calls a tab's title its name, so the property differs by browser while the order of id,
  // titles and addresses stays the same.
  EXPECT_TRUE(BrowserTab::tabListScript("Safari").contains("{id of w, name of every tab of w, URL"));
  // The title "C" does not appear in the script: it is compared through the handler's parameter,
  // so the source is the same whatever characters a page title holds. The check comes before any
  // line that changes the window.
  EXPECT_EQ((BrowserTab{"Safari", 42, 3, "C"}.jumpScript()),
            "on jump(expectedTitle)\n"
            "with timeout of 4 seconds\n"
            "tell application \"Safari\"\n"
            "  set w to window id 42\n"
            "  if (name of tab 3 of w) is not expectedTitle then error \"Changed\"\n"
            "  set current tab of w to tab 3 of w\n"
            "  set index of w to 1\n"
            "  activate\n"
            "end tell\n"
            "end timeout\n"
            "end jump");
  // Chrome selects by setting an index on the window, where Safari is given the tab itself.
  const QString chrome = BrowserTab{"Google Chrome", 7, 2, "B"}.jumpScript();
  EXPECT_TRUE(chrome.contains("\n  if (title of tab 2 of w) is not expectedTitle then error \"Changed\"\n"));
  EXPECT_TRUE(chrome.contains("\n  set active tab index of w to 2\n"));
  EXPECT_EQ(BrowserTab::supported().value("com.google.Chrome"), "Google Chrome");
  EXPECT_EQ(BrowserTab::supported().value("com.apple.Safari"), "Safari");
}

// Builds one window in the shape the listing script returns. Titles and addresses are separate
// lists matched by position, so both need an entry for each tab.
ScriptValue row(const QString& id, std::vector<ScriptValue> titles, std::vector<ScriptValue> urls) {
  return ScriptValue::list(
      {ScriptValue::text(id), ScriptValue::list(std::move(titles)), ScriptValue::list(std::move(urls))});
}

TEST(BrowserTab, ScanSkipsUntitledTabsAndUnreadableWindows) {
  ModelFixture f;
  f.scripts.answer = [](const FakeScriptRunner::Call&) {
    using V = ScriptValue;
    // Only the first window is usable. Its untitled middle tab is dropped without renumbering the
    // rest: "C" keeps position 2 in its id and becomes tab 3 for the script, which counts from
    // one.
    return ScriptResult::of(V::list({
        row("42", {V::text("A"), V::text(""), V::text("C")},
            {V::text("https://docs.example.org/a"), V::text("about:blank"), V::text("about:blank")}),
        row("not a number", {V::text("X")}, {V::text("https://x.example")}),
        V::list({V::text("43")}),  // a window without its titles
    }));
  };
  auto outcome = awaitTask(BrowserTab::scan(&f.scripts, "Safari", "/Applications/Safari.app"));
  ASSERT_TRUE(outcome.finished);
  auto [tabs, ok] = outcome.get();
  // Unreadable windows are skipped without turning the scan into a failure.
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.scripts.calls.at(0).source, BrowserTab::tabListScript("Safari"));
  EXPECT_EQ(ids(tabs), (QStringList{"Safari-42-0", "Safari-42-2"}));
  ASSERT_EQ(tabs.size(), 2);
  EXPECT_EQ(tabs[0].detail, "docs.example.org");
  EXPECT_EQ(tabs[1].detail, "Safari · Tab");  // no host
  EXPECT_EQ(tabs[1].tab, (BrowserTab{"Safari", 42, 3, "C"}));
  EXPECT_EQ(tabs[1].path, "/Applications/Safari.app");
}

// A script that finished without a value counts as failed, while one that returned an empty list
// succeeded with no tabs. The tabs are empty in each case, so only the flag separates them.
TEST(BrowserTab, ScanFailsOnEveryRefusal) {
  struct Case {
    ScriptResult result;
    bool ok;
  };
  for (const Case& c : {Case{ScriptResult{ScriptResult::Status::failed, std::nullopt}, false},
                        Case{ScriptResult{ScriptResult::Status::notMade, std::nullopt}, false},
                        Case{ScriptResult{ScriptResult::Status::done, std::nullopt}, false},
                        Case{ScriptResult::of(ScriptValue::list({})), true}}) {
    ModelFixture f;
    f.scripts.answer = [&](const FakeScriptRunner::Call&) { return c.result; };
    auto [tabs, ok] = awaitTask(BrowserTab::scan(&f.scripts, "Google Chrome", "/c.desktop")).get();
    EXPECT_TRUE(tabs.isEmpty());
    EXPECT_EQ(ok, c.ok);
  }
}

}  // namespace
