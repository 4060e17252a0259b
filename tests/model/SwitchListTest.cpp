#include "ModelFixture.h"
#include "platform/AppFiles.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SwitchList : ::testing::Test {
  ModelFixture f;
};

TEST_F(SwitchList, LoadListsPinsThenRunningRecentsThenOtherRunningApps) {
  const QString notes = f.entry("Notes"), mail = f.entry("Mail"), web = f.entry("Web"), term = f.entry("Term");
  // Just a path; unlike the apps above, no entry file is made for it.
  const QString gone = f.dir.filePath("Gone.desktop");
  f.store.set("pins", QStringList{notes, gone, web});
  // The last three must stay out of the list: the program's own process, an app whose last flag is
  // false, and one with an empty path.
  f.workspace.running = {f.running(10, term),
                         f.running(11, web),
                         f.running(12, mail),
                         f.running(ModelFixture::ownPID, f.entry("Veltrax")),
                         f.running(14, f.entry("Dock"), {}, false),
                         f.running(15, {})};
  Model& m = f.make();
  // mail is a recent app, so it comes before term although it runs later in the order above. notes
  // is already listed as a pin and isn't repeated.
  m.recent = {mail, notes};
  m.load();
  EXPECT_EQ(paths(m.apps.get()), (QStringList{notes, web, mail, term}));
  EXPECT_EQ(m.apps->at(0).detail, "Launch app");             // pinned, not running
  EXPECT_EQ(m.apps->at(1).detail, "Running");                // pinned and running: listed once, at its pin
  EXPECT_EQ(m.pins.get(), (QStringList{notes, gone, web}));  // a missing pin stays pinned
}

TEST_F(SwitchList, AnAppWithoutADesktopEntryIsListedWhileItRuns) {
  const QString term = f.entry("Term");
  // The path made from the window class takes the place of an entry file's path, so pins, recents
  // and activation can use it as their key.
  const QString clock = AppFiles::windowClassPath("XClock");
  RunningApplication xclock;  // no pid: an Xt client names none
  xclock.windowID = 77;
  xclock.name = "XClock";
  xclock.bundlePath = clock;
  f.workspace.running = {f.running(10, term), xclock};
  Model& m = f.make();
  m.load();
  ASSERT_EQ(paths(m.apps.get()), (QStringList{term, clock}));
  EXPECT_EQ(m.apps->at(1).title, "XClock");
  EXPECT_EQ(m.apps->at(1).detail, "Running");
  m.query = QString("xcl");
  ASSERT_EQ(paths(m.results()), QStringList{clock});

  // Opened by activating its window; nothing is launched.
  m.select(m.results().front());
  EXPECT_EQ(f.workspace.activated, QStringList{clock});
  EXPECT_TRUE(f.workspace.opened.isEmpty());

  // Gone with its window, also as a pin or a recent app.
  m.togglePin(clock);
  m.recent = QStringList{clock};
  f.workspace.running = {f.running(10, term)};
  m.query = QString();
  m.load();
  EXPECT_EQ(paths(m.apps.get()), QStringList{term});
  // The path is still in recent, but it has neither a running app nor an entry file behind it, so
  // results() leaves it out.
  m.section = QString("Recents");
  EXPECT_TRUE(m.results().isEmpty());
}

TEST_F(SwitchList, WindowsArriveForTheLatestLoadOnly) {
  const QString editor = f.entry("Editor");
  f.workspace.running = {f.running(20, editor)};
  f.accessibility.windows[20] = {{1, QString("One"), false, true}};
  f.store.set("windows", true);
  Model& m = f.make();
  m.load();
  // Ids are made of w, the pid and the position, so the second window adds w-20-1 and tells the
  // two listings apart.
  f.accessibility.windows[20] = {{1, QString("One"), false, true}, {2, QString("Two"), false, true}};
  m.load();
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.extra->isEmpty(); }));
  // Lets a slower first listing finish and delivers what it posted. Without both steps a stale
  // result could arrive after the check and go unnoticed.
  QThreadPool::globalInstance()->waitForDone(5000);
  QCoreApplication::processEvents();
  // The first load's listing, if it finished after the second began, was dropped.
  EXPECT_EQ(ids(m.extra.get()), (QStringList{"w-20-0", "w-20-1"}));

  // Switching the windows off before the listing returns drops it.
  m.load();
  m.useAX = false;
  // The listing was started before the switch, so its result has to be dropped on arrival.
  // Checking without this wait would pass merely because nothing had arrived yet.
  QThreadPool::globalInstance()->waitForDone(5000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m.extra->isEmpty());

  // Without trust in the window list nothing is listed.
  m.useAX = true;
  f.accessibility.windowTrust = false;
  // An unchanged count shows that load() asks for trust before it reads, rather than reading and
  // throwing the result away.
  const int reads = f.accessibility.reads;
  m.load();
  QThreadPool::globalInstance()->waitForDone(5000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m.extra->isEmpty());
  EXPECT_EQ(f.accessibility.reads, reads);

  // The window list asks nothing of the screen-reading access.
  f.accessibility.windowTrust = true;
  f.accessibility.trusted = false;
  m.load();
  ASSERT_TRUE(ModelFixture::waitFor([&] { return !m.extra->isEmpty(); }));
  EXPECT_EQ(ids(m.extra.get()), (QStringList{"w-20-0", "w-20-1"}));
}

TEST_F(SwitchList, TabsOfSupportedBrowsersArriveAQuarterSecondLater) {
  const QString chromium = f.entry("Chromium"), safari = f.entry("Safari"), other = f.entry("Other");
  // Three apps run but only two are supported browsers, hence the two script calls awaited below.
  f.workspace.running = {f.running(30, other, "other.desktop"), f.running(31, chromium, "chromium.desktop"),
                         f.running(32, safari, "com.apple.Safari")};
  f.store.set("tabs", true);
  f.scripts.answer = [](const FakeScriptRunner::Call& call) {
    if (call.source.contains("\"Safari\"")) return ScriptResult{};  // Automation refused
    // One window: its id, then the titles and the addresses, matched by position. Docs belongs to
    // the first address and New Tab to about:blank, which has no host.
    return ScriptResult::of(ScriptValue::list({ScriptValue::list(
        {ScriptValue::text("1"), ScriptValue::list({ScriptValue::text("Docs"), ScriptValue::text("New Tab")}),
         ScriptValue::list({ScriptValue::text("https://docs.example.org/"), ScriptValue::text("about:blank")})})}));
  };
  Model& m = f.make();
  m.load();
  // 0.2 seconds is still short of the delay; the further 0.05 brings it to exactly 0.25 and starts
  // the scan.
  f.clock.advance(Seconds(0.2));
  EXPECT_TRUE(f.scripts.calls.empty());
  f.clock.advance(Seconds(0.05));
  ASSERT_TRUE(ModelFixture::waitFor([&] { return f.scripts.calls.size() == 2; }));
  // The id uses the name that scripts address, while path stays that of the running entry, which
  // ties the tab to its app in the list.
  EXPECT_EQ(ids(m.extra.get()), (QStringList{"Google Chrome-1-0", "Google Chrome-1-1"}));
  EXPECT_EQ(m.extra->at(0).path, chromium);
  // A tab without a host names the browser that owns it, not the one scripts address.
  EXPECT_EQ(m.extra->at(0).detail, "docs.example.org");
  EXPECT_EQ(m.extra->at(1).detail, "Chromium · Tab");
  EXPECT_TRUE(m.tabError.get());  // one browser failed; the other still listed

  // A later load clears both before anything else; turning tabs off in time stops its scan.
  m.load();
  EXPECT_TRUE(m.extra->isEmpty());
  EXPECT_FALSE(m.tabError.get());
  // The scan of this load is scheduled but the clock hasn't moved. Advancing a whole second passes
  // its due time, and the count staying at 2 shows it never ran.
  m.useTabs = false;
  f.clock.advance(Seconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.scripts.calls.size(), 2u);
}

TEST_F(SwitchList, TestModeFillsTheDemoEntries) {
  Model& m = f.make(true);
  m.load();
  ASSERT_EQ(m.apps->size(), 11);
  const QString chromium = "/usr/share/applications/chromium.desktop",
                editor = "/usr/share/applications/org.gnome.TextEditor.desktop";
  EXPECT_EQ(m.apps->at(0).path, chromium);
  EXPECT_EQ(m.apps->at(1).path, editor);
  // The names are the demo's own, whether or not the machine has these entries.
  EXPECT_EQ(m.apps->at(0).title, "Chromium");
  EXPECT_EQ(m.apps->at(7).title, "Drawing");
  for (const Item& app : m.apps.get()) EXPECT_EQ(app.detail, "Running");
  EXPECT_EQ(ids(m.extra.get()), (QStringList{"s-0", "s-1", "s-2", "s-3", "s-4", "s-5", "s-6", "s-7"}));
  EXPECT_EQ(m.extra->at(7).tab, (BrowserTab{"Google Chrome", 1, 8, "Release planning"}));
  EXPECT_EQ(m.extra->at(3).title, "GTK documentation");
  EXPECT_EQ(m.extra->at(3).detail, "docs.gtk.org");
  EXPECT_EQ(m.extra->at(0).path, chromium);
  EXPECT_EQ(m.recent.size(), 4);
  EXPECT_EQ(m.pins.get(), (QStringList{chromium, editor}));
  // A second load() must not put the demo pins back over pins that were changed in the meantime.
  m.pins = QStringList{"/x"};
  m.load();
  EXPECT_EQ(m.pins.get(), QStringList{"/x"});
  EXPECT_EQ(f.store.writes, 0);
}

// The path doubles as the id, so ids() can be compared with paths. A child belongs to the app
// whose path it is given.
Item app(const QString& title, const QString& detail = "Running") {
  return Item{"/a/" + title, title, detail, "/a/" + title, {}, {}};
}
Item child(const QString& id, const QString& title, const QString& path) {
  return Item{id, title, "x · Window", path, AXElement{1, 1, Seconds(0)}, {}};
}

TEST_F(SwitchList, ResultsFollowSectionSearchAndExpandedApp) {
  Model& m = f.make(true);
  m.apps = QList<Item>{app("Keynote"), app("Notes"), app("Google Chrome")};
  m.extra = QList<Item>{child("w-1", "draft notes", "/a/Keynote"), child("w-2", "Inbox", "/a/Mail"),
                        child("w-3", "Nobody", "/a/Google Chrome")};
  m.pins = QStringList{"/a/Notes"};
  // This app isn't running but its entry file exists, so Recents shows it; /nowhere.desktop has no
  // file and is skipped.
  const QString recentFile = f.entry("Recent");
  m.recent = QStringList{"/a/Google Chrome", "/nowhere.desktop", recentFile};

  struct Case {
    QString section, query;
    std::optional<QString> expanded;
    QStringList expected;
  };
  // The query " no " is trimmed: Notes and Nobody begin with it and come before Keynote and draft
  // notes, which merely contain it, with apps ahead of windows in both groups. "chrome run"
  // matches word by word, one in the title and one in the detail Running.
  const Case cases[] = {
      {"All", "  \n", std::nullopt, {"/a/Keynote", "/a/Notes", "/a/Google Chrome"}},
      {"Pinned", "", std::nullopt, {"/a/Notes"}},
      {"Recents", "", std::nullopt, {"/a/Google Chrome", recentFile}},
      // Title prefix first; windows of listed apps only.
      {"All", " no ", std::nullopt, {"/a/Notes", "w-3", "/a/Keynote", "w-1"}},
      {"All", "chrome run", std::nullopt, {"/a/Google Chrome"}},
      {"Pinned", "no", std::nullopt, {"/a/Notes"}},
      // The expanded app's own entries, by the whole text, title only.
      {"All", "draft", QString("/a/Keynote"), {"w-1"}},
      {"All", "notes x", QString("/a/Keynote"), {}},
      {"All", "", QString("/a/Mail"), {"w-2"}},
  };
  for (const Case& c : cases) {
    // The section has to be set first, because changing it clears expanded; the other way round,
    // the expanded cases would turn into ordinary searches.
    m.section = c.section;
    // With an app expanded, "notes x" finds nothing: both words occur in draft notes and its
    // detail, but the title doesn't contain them as one text.
    m.expanded = c.expanded;
    m.query = c.query;
    EXPECT_EQ(ids(m.results()), c.expected) << c.section << " " << c.query;
  }
}

TEST_F(SwitchList, TogglePinStoresAndReorders) {
  Model& m = f.make();
  m.apps = QList<Item>{app("A"), app("B"), app("C")};
  m.cursor = 2;
  m.togglePin("/a/C");
  EXPECT_EQ(m.pins.get(), QStringList{"/a/C"});
  EXPECT_EQ(f.store.stringList("pins"), QStringList{"/a/C"});
  EXPECT_EQ(ids(m.apps.get()), (QStringList{"/a/C", "/a/A", "/a/B"}));
  EXPECT_EQ(m.cursor.get(), 0);
  m.togglePin("/a/missing");  // pinned now, listed at the next load
  EXPECT_EQ(m.pins.get(), (QStringList{"/a/missing", "/a/C"}));
  // Assigned directly to get a repeated pin. Pinning A gives A, B, C, B, and unpinning B must then
  // remove both copies, leaving A, C.
  m.pins = QStringList{"/a/B", "/a/C", "/a/B"};
  m.togglePin("/a/A");  // a repeated pin still lists its app once
  EXPECT_EQ(ids(m.apps.get()), (QStringList{"/a/A", "/a/B", "/a/C"}));
  m.togglePin("/a/B");  // every copy goes
  EXPECT_EQ(m.pins.get(), (QStringList{"/a/A", "/a/C"}));
}

TEST_F(SwitchList, StepWrapsAndEnterActsOnlyWhereItMay) {
  Model& m = f.make();
  m.apps = QList<Item>{app("A"), app("B"), app("C")};
  std::vector<QString> opened;
  // Catches what enter() opens, so the test can count the calls.
  m.testOpen = [&](const Item& i) { opened.push_back(i.id); };
  m.cursor = 2;
  m.step(1);
  EXPECT_EQ(m.cursor.get(), 0);
  EXPECT_TRUE(m.usingKeys.get());
  m.step(-1);
  EXPECT_EQ(m.cursor.get(), 2);
  // Stepping from an index past the end must still land on an existing row: 7 + 1 is 8, and 8
  // modulo 3 is 2.
  m.cursor = 7;  // left behind by a shorter list
  m.step(1);
  EXPECT_EQ(m.cursor.get(), 2);
  m.enter();
  EXPECT_EQ(opened, std::vector<QString>{"/a/C"});

  // Two cases where enter() must do nothing: a page without a list to open from, and a cursor
  // beyond the three apps. The count stays at 1.
  m.page = Page::pulse;
  m.enter();
  m.page = Page::jump;
  m.cursor = 9;
  m.enter();
  EXPECT_EQ(opened.size(), 1u);

  m.apps = QList<Item>{};
  // Wrapping needs a count above zero, since a remainder by zero is undefined; with an empty list
  // step() leaves the cursor alone.
  m.cursor = 1;
  m.step(1);
  EXPECT_EQ(m.cursor.get(), 1);

  // On this page enter() commits the draft instead of opening the app under the cursor.
  m.page = Page::sets;
  m.start();
  m.draft = QString("Work");
  m.chosen = QSet<QString>{"/a/A"};
  m.enter();
  EXPECT_EQ(m.groups->size(), 1);
  EXPECT_FALSE(m.draft.get());
}

TEST_F(SwitchList, ObserversResetTheCursor) {
  Model& m = f.make();
  // The cursor is an index into results(), so once the query or section changes, an old value
  // would point at a different item.
  m.cursor = 3;
  m.query = QString("x");
  EXPECT_EQ(m.cursor.get(), 0);
  m.expanded = QString("/a/A");
  // Set after expanded, so that the reset checked below can come only from the section.
  m.cursor = 3;
  m.section = QString("Pinned");
  EXPECT_EQ(m.cursor.get(), 0);
  EXPECT_FALSE(m.expanded.get());
}

TEST_F(SwitchList, SelectHidesThePanelAndShowsItAgainWithTheFailure) {
  Model& m = f.make();
  f.workspace.failingOpens = {"/a/A"};
  m.select(app("A"));
  EXPECT_EQ(f.app.dismissals, 1);
  EXPECT_TRUE(f.app.pages.isEmpty());  // shown again only once the open failed
  f.workspace.finishOpens();
  EXPECT_EQ(f.app.dismissals, 1);
  // A failed select() returns to the jump page, whereas a failed restore() of a set returns to the
  // sets page.
  EXPECT_EQ(f.app.pages, QList<Page>{Page::jump});
  EXPECT_EQ(m.notice.get(), "Couldn’t open this app.");
}

TEST_F(SwitchList, RecentsKeepTwentyNewestFirstWithoutRepeats) {
  Model& m = f.make();
  // 21 different paths exceed the limit by one, so /app/0 drops out. Adding /app/20 again must
  // move it rather than add a second copy, which would push out /app/1.
  for (int i = 0; i < 21; ++i) m.rememberRecent(QString("/app/%1").arg(i));
  m.rememberRecent("/app/20");
  EXPECT_EQ(m.recent.size(), 20);
  EXPECT_EQ(m.recent.front(), "/app/20");
  EXPECT_EQ(m.recent.count("/app/20"), 1);
  EXPECT_FALSE(m.recent.contains("/app/0"));
}

}  // namespace
