/*
 * Checks how the browser window in front, the document it shows and that document's address are
 * chosen, and what a read gives when no browser can answer. The first tests hand tables of frames,
 * windows, nodes and attributes to static functions of FrontTab, which return an index, a node or
 * an address, or nothing. The last two build the system's own FrontTab on a fake workspace and
 * wait for its tasks.
 */
#include "platform/FrontTab.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

using Frame = FrontTab::Frame;

// An active frame settles the choice even when it is minimised: in the third case frame 1 is
// active and minimised, so the answer is none and not frame 0, though that one is shown. The first
// frame not minimised counts only when none is active, which gives 1 in the fourth case.
TEST(FrontTab, FrontFrameIsTheActiveOneElseTheFirstShown) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::optional<size_t> front;
  };
  const Case cases[] = {
      {"no window", {}, std::nullopt},
      {"active after others", {{false, false}, {true, false}}, 1},
      {"active frame minimised", {{false, false}, {true, true}}, std::nullopt},
      {"none active: first not minimised", {{false, true}, {false, false}, {false, false}}, 1},
      {"all minimised", {{false, true}, {false, true}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FrontTab::frontFrame(c.frames), c.front) << c.name;
}

// A frame is matched to a window by title, and a match replaces the frame's own states: Alice's
// stale active flag yields to Bob's active window, which gives 1. Titles that are empty or shared
// by two windows match nothing, and the frames' own flags stand.
TEST(FrontTab, TheWindowManagersViewOverridesLateAccessibilityStates) {
  using Window = FrontTab::Window;
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    // None and an empty list give the same answer: the frames' own states decide.
    std::optional<std::vector<Window>> windows;
    std::optional<size_t> front;
  };
  const Frame stale{true, false, "Alice - Chromium"};  // still reads active and shown
  // The two types order their fields differently: a Frame is active, minimised, title, and a
  // Window is title, active, minimised.
  const Case cases[] = {
      {"unknown: the accessibility states alone", {stale}, std::nullopt, 0},
      {"no window listed: the accessibility states alone", {stale}, std::vector<Window>{}, 0},
      {"its only window minimised", {stale}, std::vector<Window>{{"Alice - Chromium", false, true}}, std::nullopt},
      {"every window minimised, titles unmatched",
       {stale, {false, false, "Bob - Chromium"}},
       std::vector<Window>{{"Other", false, true}, {"Another", false, true}},
       std::nullopt},
      {"the active frame's window minimised, another shown",
       {stale, {false, false, "Bob - Chromium"}},
       std::vector<Window>{{"Alice - Chromium", false, true}, {"Bob - Chromium", false, false}},
       1},
      {"the window manager's active window wins",
       {stale, {false, false, "Bob - Chromium"}},
       std::vector<Window>{{"Alice - Chromium", false, false}, {"Bob - Chromium", true, false}},
       1},
      {"an unmatched frame loses its stale active state",
       {stale, {false, false, "Bob - Chromium"}, {false, false, "Carol - Chromium"}},
       std::vector<Window>{{"Elsewhere", false, false}, {"Carol - Chromium", true, false}},
       2},
      {"a title two windows share decides nothing",
       {{false, false, "Alice - Chromium"}, {true, false, "Alice - Chromium"}},
       std::vector<Window>{{"Alice - Chromium", true, false}, {"Alice - Chromium", false, false}},
       1},
      {"an untitled frame keeps its own states",
       {{false, false, ""}, {true, false, ""}},
       std::vector<Window>{{"", true, false}},
       1},
  };
  for (const Case& c : cases) EXPECT_EQ(FrontTab::frontFrame(c.frames, c.windows), c.front) << c.name;
}

// A tree of nodes by name: its children and what each is.
struct Tree {
  std::map<std::string, std::vector<std::string>> children;
  // A node without a kind counts as a container, and one without children is a leaf.
  std::map<std::string, FrontTab::NodeKind> kinds;

  std::optional<std::string> find(const std::string& root, int limit = 2000) const {
    return FrontTab::showingDocument(
        root,
        [this](const std::string& n) {
          auto it = children.find(n);
          return it == children.end() ? std::vector<std::string>{} : it->second;
        },
        [this](const std::string& n) {
          auto it = kinds.find(n);
          return it == kinds.end() ? FrontTab::NodeKind::container : it->second;
        },
        limit);
  }
};

// A background tab is a document that is not showing. The search must not go below it, or
// hiddenFrame, which comes before shown in the tree, would be the answer.
TEST(FrontTab, ShowingDocumentSkipsHiddenTabsAndEmbeddedPages) {
  using K = FrontTab::NodeKind;
  // frame ─ toolbar ─ (address bar)
  //       └ tabs ─ hidden (document, background tab, holding a showing iframe)
  //               └ panel ─ shown (document, holding its own showing iframe)
  const Tree tree{{{"frame", {"toolbar", "tabs"}},
                   {"toolbar", {"address"}},
                   {"tabs", {"hidden", "panel"}},
                   {"hidden", {"hiddenFrame"}},
                   {"panel", {"shown"}},
                   {"shown", {"innerFrame"}}},
                  {{"hidden", K::document},
                   {"hiddenFrame", K::showingDocument},
                   {"shown", K::showingDocument},
                   {"innerFrame", K::showingDocument}}};
  EXPECT_EQ(tree.find("frame"), "shown");
  EXPECT_EQ(tree.find("toolbar"), std::nullopt);
  // The walk is bounded: a huge tree ends the search without a document.
  EXPECT_EQ(tree.find("frame", 3), std::nullopt);
}

// DocURL goes before URI whatever order the hash holds them in, and a blank value counts as
// missing. Text without a scheme is refused, not completed with one.
TEST(FrontTab, DocumentURLTakesAnAbsoluteAddressOnly) {
  struct Case {
    const char* name;
    QHash<QString, QString> attributes;
    std::optional<QString> url;
  };
  const Case cases[] = {
      {"Chromium's key", {{"URI", "https://x.com/alice"}, {"Title", "Alice"}}, "https://x.com/alice"},
      {"Firefox's key first", {{"DocURL", "https://x.com/bob"}, {"URI", "https://x.com/alice"}}, "https://x.com/bob"},
      {"empty falls to the next", {{"DocURL", " "}, {"URI", "https://x.com/alice"}}, "https://x.com/alice"},
      {"address bar text without scheme", {{"URI", "x.com/alice"}}, std::nullopt},
      {"not a URL", {{"URI", "http://exa mple.com/"}}, std::nullopt},
      {"no address", {{"Title", "x.com/alice"}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FrontTab::documentURL(c.attributes), c.url) << c.name;
}

// An identifier that cannot be read, the empty one included, is refused alike by all three calls:
// readable is false, permission gives -1743 and read ends as notMade, not failed.
TEST(FrontTab, OnlyBrowsersWithALinuxFormAreRead) {
  FakeWorkspace workspace;
  const std::unique_ptr<FrontTab> tab = FrontTab::createSystem(workspace);
  EXPECT_TRUE(tab->readable(QStringLiteral("com.google.Chrome")));
  EXPECT_TRUE(tab->readable(QStringLiteral("com.brave.Browser")));
  for (const char* other : {"com.apple.Safari", "org.mozilla.firefox", ""}) {
    EXPECT_FALSE(tab->readable(QString::fromLatin1(other))) << other;
    EXPECT_EQ(awaitTask(tab->permission(QString::fromLatin1(other))).get(), -1743) << other;
    EXPECT_EQ(awaitTask(tab->read(FrontTabScript{QString::fromLatin1(other)})).get().status,
              ScriptResult::Status::notMade)
        << other;
  }
}

TEST(FrontTab, ABrowserNotInFrontReadsAsNoTabUnlessAskedExplicitly) {
  FakeWorkspace workspace;
  RunningApplication files;
  files.pid = 42;
  files.bundleIdentifier = QStringLiteral("org.gnome.Nautilus.desktop");
  workspace.frontmost = files;
  // Chrome is in neither place, so the two reads below differ only in the second field of the
  // script: without it the read is done with an empty text, with it the read fails.
  workspace.running = {*workspace.frontmost};
  const std::unique_ptr<FrontTab> tab = FrontTab::createSystem(workspace);
  const ScriptResult quiet = awaitTask(tab->read(FrontTabScript{QStringLiteral("com.google.Chrome")})).get();
  ASSERT_EQ(quiet.status, ScriptResult::Status::done);
  EXPECT_EQ(quiet.value, ScriptValue::text({}));
  // Asked explicitly, a browser that is not running at all fails.
  const ScriptResult asked = awaitTask(tab->read(FrontTabScript{QStringLiteral("com.google.Chrome"), true})).get();
  EXPECT_EQ(asked.status, ScriptResult::Status::failed);
}

}  // namespace
