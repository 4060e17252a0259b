/*
 * Follows list items from construction to opening: how a path becomes a title and detail, and
 * which desktop service an open reaches for a window, an app or a browser tab. The fixture's fakes
 * record calls and can be told to refuse, so a test sets up the desktop, opens an item, then reads
 * the recorded calls and the reported failure. Timing differs by kind: a window's failure is there
 * when open returns, an app's only after the pending opens are finished, and a tab's is read once
 * events have run.
 */
#include "ModelFixture.h"
#include "model/Index.h"
#include "model/Item.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Item, ApplicationFormsTitleAndDetail) {
  const Item running = Item::application("/Applications/Safari.app", true);
  EXPECT_EQ(running.id, "/Applications/Safari.app");
  EXPECT_EQ(running.path, "/Applications/Safari.app");
  EXPECT_EQ(running.title, "Safari");
  EXPECT_EQ(running.detail, "Running");
  EXPECT_TRUE(running.app());
  EXPECT_EQ(Item::application("/Applications/Safari.app", false).detail, "Launch app");
  // Only the last suffix is cut, so an earlier dot in the name survives.
  EXPECT_EQ(Item::application("/home/u/notes.tar.gz", false).title, "notes.tar");

  // A desktop entry shows its Name, not its file name.
  ModelFixture f;
  const QString path = f.entry("Text Editor");
  // Renamed so that the file name and Name differ; otherwise either source would give the expected
  // title.
  QFile::rename(path, f.dir.filePath("org.example.Editor.desktop"));
  EXPECT_EQ(Item::application(f.dir.filePath("org.example.Editor.desktop"), true).title, "Text Editor");

  // An item stops being an app as soon as a window or a tab is attached, even though its id and
  // path are still the app's.
  Item window = running;
  window.window = AXElement{7, 99, Seconds(0)};
  EXPECT_FALSE(window.app());
  Item tab = running;
  tab.tab = BrowserTab{"Safari", 1, 1, "A"};
  EXPECT_FALSE(tab.app());
}

// Collects what an open reports. The count tells silence from a report and shows a repeated one,
// while failure keeps only the latest text. The callback holds a pointer to this object, so it
// must stay in place until pending opens have answered.
struct Opened {
  std::optional<QString> failure;
  int calls = 0;
  std::function<void(const QString&)> callback() {
    return [this](const QString& text) {
      failure = text;
      ++calls;
    };
  }
};

TEST(Item, OpeningAWindowActivatesItsAppUnminimisesAndRaises) {
  ModelFixture f;
  f.workspace.running = {f.running(7, "/apps/editor.desktop")};
  // Window 99 of process 7 starts minimised, so opening it has to restore it as well as raise it.
  f.accessibility.windows[7] = {{99, QString("Draft"), true, true}};
  Item window{"w-7-0", "Draft", "editor · Window", "/apps/editor.desktop", AXElement{7, 99, Seconds(0)}, {}};
  Opened o;
  window.open(DesktopServices{&f.workspace, &f.accessibility, &f.scripts, &f.idle, 1}, o.callback());
  EXPECT_EQ(f.workspace.activated, QStringList{"/apps/editor.desktop"});
  // The order counts: the window is unminimised first, then raised.
  EXPECT_EQ(f.accessibility.log, (QStringList{"set AXMinimized 99", "AXRaise 99"}));
  EXPECT_FALSE(f.accessibility.windows[7][0].minimized);
  // Success is silent; the callback hears only of a failure.
  EXPECT_EQ(o.calls, 0);

  f.accessibility.windows[7][0].raises = false;
  window.open(DesktopServices{&f.workspace, &f.accessibility, &f.scripts, &f.idle, 1}, o.callback());
  EXPECT_EQ(o.failure, "Couldn’t raise this window.");  // at once, on this thread
}

TEST(Item, OpeningAnAppActivatesARunningCopyOrLaunchesTheEntry) {
  ModelFixture f;
  const DesktopServices desktop{&f.workspace, &f.accessibility, &f.scripts, &f.idle, 1};
  f.workspace.running = {f.running(7, "/apps/editor.desktop")};
  Opened o;
  Item::application("/apps/editor.desktop", true).open(desktop, o.callback());
  EXPECT_EQ(f.workspace.activated, QStringList{"/apps/editor.desktop"});
  EXPECT_TRUE(f.workspace.opened.isEmpty());

  // A running app that refuses activation falls through to opening it.
  f.workspace.refusingActivation = {7};
  Item::application("/apps/editor.desktop", true).open(desktop, o.callback());
  EXPECT_EQ(f.workspace.opened, QStringList{"/apps/editor.desktop"});

  // This app isn't running, so there is no copy to activate and the launch itself has to fail. The
  // fake holds the outcome back until finishOpens.
  f.workspace.failingOpens = {"/apps/gone.desktop"};
  Item::application("/apps/gone.desktop", false).open(desktop, o.callback());
  EXPECT_EQ(o.calls, 0);  // the answer comes later
  f.workspace.finishOpens();
  // The editor's earlier open shares this callback, so a count of one also means that it reported
  // nothing.
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.failure, "Couldn’t open this app.");
}

TEST(Item, OpeningATabReportsEachKindOfFailure) {
  struct Case {
    ScriptResult::Status status;
    std::optional<QString> failure;
  };
  // A script that was not made and one that failed ask different things of the user, so their
  // texts must not be merged.
  for (const Case& c : {Case{ScriptResult::Status::done, std::nullopt},
                        Case{ScriptResult::Status::notMade, QString("Refresh the tab list.")},
                        Case{ScriptResult::Status::failed, QString("Tab changed or unavailable. Try again.")}}) {
    ModelFixture f;
    // The answer carries a status and no value, so the text can depend on the status alone.
    f.scripts.answer = [&](const FakeScriptRunner::Call&) { return ScriptResult{c.status, std::nullopt}; };
    Item tab{"Google Chrome-1-1",      "B", "b.example",
             "/apps/chromium.desktop", {},  BrowserTab{"Google Chrome", 1, 2, "B"}};
    Opened o;
    tab.open(DesktopServices{&f.workspace, &f.accessibility, &f.scripts, &f.idle, 1}, o.callback());
    // Lets an answer waiting in the event loop arrive before the checks read it.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.scripts.calls.size(), 1u);
    EXPECT_EQ(f.scripts.calls[0].handler, "jump");
    ASSERT_EQ(f.scripts.calls[0].arguments.size(), 1u);
    EXPECT_EQ(f.scripts.calls[0].arguments[0].stringValue(), "B");  // the title goes as data
    EXPECT_EQ(o.failure, c.failure);
  }
}

TEST(Index, WindowsSkipUntitledOnesButKeepTheirPositions) {
  ModelFixture f;
  // Both an empty and an absent title count as untitled. The windows at 0 and 2 are dropped, yet
  // the other two keep 1 and 3 in their ids instead of being renumbered 0 and 1.
  f.accessibility.windows[31] = {{1, QString(), false, true},
                                 {2, QString("Report"), false, true},
                                 {3, std::nullopt, false, true},
                                 {4, QString("Notes"), true, true}};
  const QList<Item> list = windows(f.accessibility, 31, "/Applications/Pages.app");
  EXPECT_EQ(ids(list), (QStringList{"w-31-1", "w-31-3"}));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].title, "Report");
  EXPECT_EQ(list[0].detail, "Pages · Window");
  EXPECT_EQ(list[0].path, "/Applications/Pages.app");
  // The element holds the window's own number, 2, not the list position 1 that appears in the
  // item's id.
  EXPECT_EQ(list[0].window, (AXElement{31, 2, Seconds(0)}));
  // An app whose windows cannot be read has none.
  EXPECT_TRUE(windows(f.accessibility, 99, "/x.desktop").isEmpty());
}

}  // namespace
