// The player's roads on doubles: a scripted web engine, the fake clock, screens as given and a
// scripted script runner. Rectangles of the rules' space are checked through `bounds`, which is
// Qt's: on a 900-point primary screen y there is 900 minus the rule's top.
#include "model/ProfileEdge.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMoviePlayer.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeWebView.h"
#include "platform/fake/FakeWindowing.h"
#include "support/QtPrinters.h"
#include "video/MovieWindow.h"
#include "video/SideMovie.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

const QString id = QStringLiteral("M7lc1UVf-VE");
// make returns an optional; it is opened without a check because the id above is a valid one.
// Clips with different starts compare as different.
YouTubeClip clipAt(qint64 start) {
  return *YouTubeClip::make(id, start);
}

// Owns the doubles and the player built on them. movie is declared last and so destroyed first,
// while the doubles it refers to still exist. The pointers in webs and players do not own what
// they point to.
struct Player {
  MemorySettingsStore store;
  FakeClock clock;
  FakeWindowing windowing;
  FakeScriptRunner scripts;
  QPoint pointer{100, 100};
  std::vector<FakeWebView*> webs;
  std::vector<QUrl> opened;
  std::vector<QUrl> checked;
  // The end of the newest file check. A test calls it when it wants the check to finish, and a
  // second check overwrites it, so a test that needs both keeps a copy of the first.
  std::function<void(std::optional<QUrl>)> pendingCheck;
  std::vector<FakeMoviePlayer*> players;
  bool decoder = true;  // whether the player's module loads
  bool engine = true;   // whether the web engine's module loads
  int releases = 0;     // memory handed back to the system
  std::function<void()> onRelease;
  // The processes that count as running; erasing one stands for a browser that has quit.
  std::set<qint64> alive{77, 88};
  std::unique_ptr<SideMovie> movie;

  Player() {
    windowing.frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 900)}};
    make();
  }
  void make() {
    MovieParts parts{store,
                     clock,
                     windowing,
                     [this] { return pointer; },
                     &scripts,
                     4242,
                     false,
                     [this](const WebView::Settings& s) -> std::unique_ptr<WebView> {
                       // Read when a page is asked for, so switching the flag on later is enough
                       // for a retry to succeed.
                       if (!engine) return nullptr;
                       auto web = std::make_unique<FakeWebView>(s);
                       webs.push_back(web.get());
                       return std::unique_ptr<WebView>(std::move(web));
                     },
                     [this](const QUrl& url, CancelToken, std::function<void(std::optional<QUrl>)> done) {
                       // The cancel token is dropped on purpose of the double's simplicity: a
                       // check can still answer after it was given up, and the player has to
                       // ignore it.
                       checked.push_back(url);
                       pendingCheck = std::move(done);
                     },
                     [this](const QUrl& url) { opened.push_back(url); },
                     [this](qint64 pid) { return alive.count(pid) > 0; },
                     {}};
    parts.makePlayer = [this]() -> std::unique_ptr<MoviePlayer> {
      if (!decoder) return nullptr;
      auto player = std::make_unique<FakeMoviePlayer>();
      players.push_back(player.get());
      return player;
    };
    parts.releaseMemory = [this] {
      // Counted first, then the test's hook runs, which can look at the state of things at the
      // very moment of the release.
      ++releases;
      if (onRelease) onRelease();
    };
    movie = std::make_unique<SideMovie>(std::move(parts));
  }
  ~Player() {
    // Closing may post work that calls back into the doubles, so the loop is turned before the
    // members go.
    if (movie) movie->close();
    QCoreApplication::processEvents();
  }
  SideMovie& m() { return *movie; }
  // Valid while the player has a page. After close there is none, so a test that needs the page
  // later must take what it needs first.
  FakeWebView& web() { return *static_cast<FakeWebView*>(movie->webView()); }
  void turn() {
    // Several passes let work that one pass queues run in the next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

RunningApplication app(qint64 pid, const QString& desktopID) {
  RunningApplication a;
  a.pid = pid;
  a.bundleIdentifier = desktopID;
  return a;
}

TEST(SideMovie, AFreshPlayerOpensWithItsEditorOnTheScreenUnderThePointer) {
  Player p;
  p.windowing.frames << ScreenFrames{QRect(1440, 0, 1024, 768), QRect(1440, 0, 1024, 768)};
  p.pointer = QPoint(1500, 300);
  p.m().present(std::nullopt, std::nullopt);
  EXPECT_TRUE(p.m().visible());
  EXPECT_TRUE(p.m().editing.get());
  EXPECT_FALSE(p.m().hasVideo());
  // The editor is open and wants the keyboard, so the window is activated, unlike one presented
  // with a clip.
  EXPECT_EQ(p.windowing.activations, 1);
  // Right edge of the second screen, 417 high, centred: 516 - 208.5 rounds to 308 in the rules.
  // space, whose bottom-left origin puts its top at 900 - 308 - 417 in Qt's.
  EXPECT_EQ(p.m().area(), QRectF(1440, 132, 1024, 768));
  EXPECT_EQ(p.m().bounds(), QRect(2464 - 480, 900 - 308 - 417, 480, 417));
}

TEST(SideMovie, ThePlayerOpensOnTheXScreenThatHoldsThePointer) {
  Player p;
  // A second X screen counts from its own origin: the pointer's location lies on both.
  p.windowing.frames << ScreenFrames{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)};
  // Position alone cannot decide here, as 640, 400 lies in both frames. The windowing double says
  // that screen 1 holds the pointer.
  p.windowing.pointerHeld = 1;
  p.pointer = QPoint(640, 400);
  p.m().present(std::nullopt, clipAt(0));
  EXPECT_EQ(p.windowing.placed.at(p.m().playerWindow()), 1);
  // x is 1280 - 480 = 800 and y is (800 - 420) / 2 = 190. With the area cut to 760 below, y
  // becomes 170.
  EXPECT_EQ(p.m().bounds(), QRect(800, 190, 480, 420));
  // A change of screens places it in its own screen's new area.
  p.windowing.frames[1].visibleFrame = QRect(0, 0, 1280, 760);
  p.windowing.screensChanged.send();
  EXPECT_EQ(p.m().bounds(), QRect(800, 170, 480, 420));
}

TEST(SideMovie, APresentedClipLoadsWithoutTakingTheFocus) {
  Player p;
  p.m().present(std::nullopt, clipAt(90));
  EXPECT_EQ(p.windowing.activations, 0);
  EXPECT_EQ(p.windowing.passiveShows, 1);
  EXPECT_FALSE(p.m().editing.get());
  EXPECT_TRUE(p.m().loading.get());
  EXPECT_EQ(p.m().clip.get(), clipAt(90));
  // Navigations are numbered from 1; the page's finish and failure calls carry the number they
  // belong to.
  EXPECT_EQ(p.m().navigation(), 1);
  ASSERT_EQ(p.webs.size(), 1u);
  EXPECT_EQ(p.web().settings.size, QSize(448, 252));
  EXPECT_EQ(p.web().loads.front().url, clipAt(90).request().url);
  EXPECT_EQ(p.m().bounds(), QRect(960, 240, 480, 420));
}

TEST(SideMovie, WithoutTheEngineAClipFailsAndRetryLoadsIt) {
  Player p;
  p.engine = false;
  p.m().present(std::nullopt, clipAt(0));
  // The failure is known at once, without a turn of the loop; the turn below is for the window's
  // buttons.
  EXPECT_TRUE(p.m().failed.get());
  p.turn();
  QWidget& window = *p.m().playerWindow();
  // The buttons that show, by their accessible name or text.
  auto shown = [&](const char* name) {
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
      if (b->isVisibleTo(&window) && (b->accessibleName() == name || b->text() == name)) found.push_back(b);
    return found;
  };
  ASSERT_EQ(shown("Retry").size(), 1u);
  EXPECT_EQ(shown("YouTube").size(), 1u);
  p.engine = true;
  // Retry gets no clip passed to it, so the player must have kept the clip through the failure.
  QTest::mouseClick(shown("Retry")[0], Qt::LeftButton);
  p.turn();
  ASSERT_EQ(p.webs.size(), 1u);
  ASSERT_EQ(p.web().loads.size(), 1u);
  EXPECT_EQ(p.web().loads[0].url, clipAt(0).request().url);
  EXPECT_TRUE(p.web().view.isVisibleTo(&window));
  EXPECT_TRUE(shown("Retry").empty());
}

TEST(SideMovie, SubmittedLinks) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  // The id is a good one but the host is not, so this shows that the host is looked at too.
  p.m().link = QStringLiteral("https://example.com/watch?v=M7lc1UVf-VE");
  p.m().submit();
  EXPECT_EQ(p.m().hint.get(), "Video link required");
  EXPECT_TRUE(p.webs.empty());
  // Typing removes the message.
  p.m().link = QStringLiteral("youtu.be/M7lc1UVf-VE?t=90");
  EXPECT_EQ(p.m().hint.get(), "");
  p.m().submit();
  EXPECT_EQ(p.m().clip.get(), clipAt(90));
  EXPECT_EQ(p.webs.size(), 1u);
  // An accepted link empties the field; a refused one keeps its message until the text changes.
  EXPECT_EQ(p.m().link.get(), "");
  // With Netflix picked only a Netflix link is taken.
  p.m().sourceChoice = MovieService::netflix;
  // Links that are good in themselves are refused here, because they belong to other services than
  // the chosen one.
  for (const char* link : {"https://youtu.be/M7lc1UVf-VE", "https://tv.apple.com/us/movie/x/umc.cmc.sample"}) {
    p.m().link = QString::fromLatin1(link);
    p.m().submit();
    EXPECT_EQ(p.m().hint.get(), "Video link required") << link;
  }
  p.m().link = QStringLiteral("https://www.netflix.com/watch/80100172");
  p.m().submit();
  EXPECT_EQ(p.m().hint.get(), "");
}

TEST(SideMovie, DockingResizingAndTheEditorKeepThePage) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  WebView* web = p.m().webView();
  // The second argument keeps the move from being saved, so the setting stays absent. dock(true)
  // below saves it, as false, since the setting names the left side.
  p.m().dock(false, false);
  EXPECT_EQ(p.m().bounds(), QRect(0, 240, 480, 420));
  EXPECT_FALSE(p.store.object("youtubeLeft"));
  p.m().resize();
  // Written as Qt's top: the rules put the window's bottom at 177 and it is 546 high, so its top
  // is 900 - 177 - 546 = 177.
  EXPECT_EQ(p.m().bounds(), QRect(0, 900 - 177 - 546, 704, 546));
  p.m().dock(true);
  EXPECT_EQ(p.store.object("youtubeLeft"), SettingValue(false));
  EXPECT_EQ(p.m().bounds(), QRect(736, 900 - 177 - 546, 704, 546));
  // The side in use: the setting is written, nothing moves.
  p.m().dock(true);
  EXPECT_EQ(p.m().bounds().x(), 736);
  p.m().changeLink();
  EXPECT_TRUE(p.m().editing.get());
  // The large video is 378 high and stays under the editor, which adds its 417. A second call to
  // changeLink closes the editor again.
  EXPECT_EQ(p.m().bounds().height(), 417 + 378);
  p.m().changeLink();
  EXPECT_FALSE(p.m().editing.get());
  // Same page, same navigation, one load: moving or resizing the window must not restart what is
  // playing.
  EXPECT_EQ(p.m().webView(), web);
  EXPECT_EQ(p.m().navigation(), 1);
  EXPECT_EQ(p.web().loads.size(), 1u);
}

TEST(SideMovie, LoadsAndTheirEnds) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.web().finish(1);
  EXPECT_FALSE(p.m().loading.get());
  // The clip already shown starts nothing; another start second is another clip.
  p.m().load(clipAt(0));
  EXPECT_EQ(p.web().loads.size(), 1u);
  p.m().load(clipAt(5));
  EXPECT_EQ(p.m().navigation(), 2);
  // A late finish of the first navigation and a cancellation change nothing.
  p.web().finish(1);
  // A navigation that was cancelled is not a failure, so the clip goes on loading; another error
  // code ends it.
  p.web().failWith(2, WebView::cancelled);
  EXPECT_TRUE(p.m().loading.get());
  EXPECT_FALSE(p.m().failed.get());
  p.web().failWith(2, -105);
  EXPECT_FALSE(p.m().loading.get());
  EXPECT_TRUE(p.m().failed.get());
  // Loading it after the failure starts a new navigation.
  p.m().load(clipAt(5));
  EXPECT_EQ(p.m().navigation(), 3);
  EXPECT_FALSE(p.m().failed.get());
  p.web().crash();
  EXPECT_TRUE(p.m().failed.get());
  EXPECT_TRUE(p.m().controlsVisible.get());
  // All these loads, and the crash, went through one page. It is reused and not made anew.
  EXPECT_EQ(p.webs.size(), 1u);
}

TEST(SideMovie, AnEmbedRequestGivesUpAfterTwentyTwoSeconds) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  // 21.9 seconds must still be waiting and 22.1 must have given up.
  p.clock.advance(Seconds(21.9));
  EXPECT_TRUE(p.m().loading.get());
  p.clock.advance(Seconds(0.2));
  EXPECT_FALSE(p.m().loading.get());
  EXPECT_TRUE(p.m().failed.get());
  // Giving up also stops the page, so the request does not run on behind the failure.
  EXPECT_EQ(p.web().stops, 1);
  // A load that finished in time is left alone.
  p.m().load(clipAt(0));
  // This is the second navigation, and its end must cancel the limit: 30 seconds pass without a
  // failure.
  p.web().finish(2);
  p.clock.advance(Seconds(30));
  EXPECT_FALSE(p.m().failed.get());
}

TEST(SideMovie, ControlsHideAfterFiveIdleSeconds) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.web().finish(1);
  p.clock.advance(Seconds(4.9));
  EXPECT_TRUE(p.m().controlsVisible.get());
  // Starts the five seconds over. 9.8 seconds have passed in all by the next check, but 4.9 since
  // this call.
  p.m().showControls();
  p.clock.advance(Seconds(4.9));
  EXPECT_TRUE(p.m().controlsVisible.get());
  p.clock.advance(Seconds(0.2));
  EXPECT_FALSE(p.m().controlsVisible.get());
  p.m().showControls();
  EXPECT_TRUE(p.m().controlsVisible.get());
  // A failure shows them and ends the countdown.
  p.clock.advance(Seconds(6));
  // The six seconds before this have hidden the controls, so the crash has to bring them back and
  // does not merely leave them.
  p.web().crash();
  EXPECT_TRUE(p.m().controlsVisible.get());
  p.clock.advance(Seconds(10));
  EXPECT_TRUE(p.m().controlsVisible.get());
  // They never hide while the editor is open or a file is read.
  p.m().load(clipAt(0));
  p.m().changeLink();
  p.clock.advance(Seconds(10));
  EXPECT_TRUE(p.m().controlsVisible.get());
  p.m().changeLink();
  // Set by hand in place of a real check, with the editor closed again, so this flag alone must
  // hold the controls.
  p.m().readingFile = true;
  p.m().showControls();
  p.clock.advance(Seconds(10));
  EXPECT_TRUE(p.m().controlsVisible.get());
}

TEST(SideMovie, CloseTearsEverythingDown) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.m().resize();
  p.m().close();
  EXPECT_FALSE(p.m().visible());
  EXPECT_EQ(p.m().bounds(), QRect());
  EXPECT_FALSE(p.m().webView());
  EXPECT_FALSE(p.m().clip.get());
  // Back to the state of a fresh player: editor open, normal size. The next window must not
  // inherit the large size.
  EXPECT_TRUE(p.m().editing.get());
  EXPECT_FALSE(p.m().large.get());
  p.turn();
  // A new window reads the remembered side again.
  p.store.set("youtubeLeft", true);
  p.m().present(std::nullopt, std::nullopt);
  EXPECT_FALSE(p.m().right.get());
  EXPECT_EQ(p.m().bounds().x(), 0);
}

TEST(SideMovie, AClosedPlayerHandsBackItsMemoryOnceItsPageIsGoneAndPlaysWhenOpenedAgain) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  // Taken before close, after which web() has no page to return. A QPointer turns null when its
  // widget is deleted, which is how the release below can tell that the page is gone.
  QPointer<QWidget> page = p.web().widget();
  p.web().finish(*p.m().navigation());
  bool pageGone = false;
  p.onRelease = [&] { pageGone = !page; };
  // Outside a running event loop processEvents leaves deferred deletes alone, so they are sent by
  // hand after this.
  p.m().close();
  // The loop deletes the dropped page as it turns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Half a second is too early and one and a half is enough, so the release waits for the page's
  // deletion to be done.
  p.clock.advance(Seconds(0.5));
  EXPECT_EQ(p.releases, 0);
  p.clock.advance(Seconds(1));
  EXPECT_EQ(p.releases, 1);
  EXPECT_TRUE(pageGone);

  // A new page of its own loads the clip again, with the same handling of its navigations.
  p.m().present(std::nullopt, clipAt(0));
  ASSERT_EQ(p.webs.size(), 2u);
  ASSERT_TRUE(p.m().webView());
  EXPECT_EQ(p.web().loads.size(), 1u);
  EXPECT_TRUE(p.m().loading.get());
  p.web().finish(*p.m().navigation());
  EXPECT_FALSE(p.m().loading.get());
  EXPECT_FALSE(p.m().failed.get());
  EXPECT_TRUE(p.m().visible());

  // Closing a player that never played has nothing to hand back.
  p.m().close();
  p.m().present(std::nullopt, std::nullopt);
  p.m().close();
  p.turn();
  p.clock.advance(Seconds(5));
  // One for each of the two windows that played. The last one, opened and closed empty, adds none.
  EXPECT_EQ(p.releases, 2);
}

TEST(SideMovie, CtrlWAndEscapeCloseThePlayer) {
  for (const int key : {int(Qt::Key_W), int(Qt::Key_Escape)}) {
    Player p;
    p.m().present(std::nullopt, clipAt(0));
    QWidget* window = p.m().playerWindow();
    window->setFocus();
    // Sent to the native window and not to a widget, so the key takes the road through the
    // window's own event handling.
    QTest::keyClick(window->windowHandle(), Qt::Key(key), key == Qt::Key_W ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_FALSE(p.m().visible()) << key;
  }
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  // Shift makes it another shortcut, and the player must stay.
  QTest::keyClick(p.m().playerWindow()->windowHandle(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(p.m().visible());
}

TEST(SideMovie, TheFrontTabOfTheBrowserItWasOpenedFrom) {
  const QString chromium = QStringLiteral("chromium.desktop");
  {
    Player p;
    p.m().present(app(55, QStringLiteral("xterm.desktop")), std::nullopt);
    p.m().useTab();
    EXPECT_EQ(p.m().hint.get(), "Tab changed or unavailable. Try again.");
    // An application that is not a known browser is turned away before a script runs.
    EXPECT_TRUE(p.scripts.calls.empty());
  }
  {
    Player p;
    p.scripts.answer = [](const FakeScriptRunner::Call&) {
      return ScriptResult::of(ScriptValue::text(QStringLiteral("https://www.youtube.com/watch?v=M7lc1UVf-VE&t=90s")));
    };
    // Presenting remembers the application in front as the browser to ask. The second call names
    // process 4242, the player's own, and must not replace it.
    p.m().present(app(77, chromium), std::nullopt);
    // Opened again from this app itself, the browser is kept.
    p.m().present(app(4242, QString()), std::nullopt);
    p.m().useTab();
    ASSERT_EQ(p.scripts.calls.size(), 1u);
    EXPECT_EQ(p.scripts.calls[0].source, *ProfileEdge::script(QStringLiteral("com.google.Chrome"), true));
    EXPECT_EQ(p.m().clip.get(), clipAt(90));
  }
  {
    Player p;
    // A result without a success is put down to permissions, while an empty text is a successful
    // answer that holds no link. The two must lead to different messages.
    p.scripts.answer = [](const FakeScriptRunner::Call&) { return ScriptResult{}; };
    p.m().present(app(77, chromium), std::nullopt);
    p.m().useTab();
    EXPECT_EQ(p.m().hint.get(), "Check Automation permissions for Veltrax in Settings.");
    // An empty tab reads as no link.
    p.scripts.answer = [](const FakeScriptRunner::Call&) { return ScriptResult::of(ScriptValue::text(QString())); };
    p.m().useTab();
    EXPECT_EQ(p.m().hint.get(), "Video link required");
    // A browser that has quit.
    p.alive.erase(77);
    p.m().useTab();
    EXPECT_EQ(p.m().hint.get(), "Tab changed or unavailable. Try again.");
  }
  {
    // A read that takes more than 2 s gives up; its late answer changes nothing.
    Player p;
    p.scripts.answer = [](const FakeScriptRunner::Call&) {
      return ScriptResult::of(ScriptValue::text(QStringLiteral("https://youtu.be/M7lc1UVf-VE")));
    };
    // This delay runs in real time, while the player's limit of two seconds runs on the fake
    // clock. The limit can thus pass before the answer exists.
    p.scripts.delay = std::chrono::milliseconds(200);
    p.m().present(app(77, chromium), std::nullopt);
    p.m().useTab();
    p.clock.advance(Seconds(2.1));
    EXPECT_EQ(p.m().hint.get(), "Check Automation permissions for Veltrax in Settings.");
    // Waits out the 200 ms so that the late answer does arrive; without it the check below would
    // prove nothing.
    QTest::qWait(400);
    EXPECT_FALSE(p.m().clip.get());
  }
}

TEST(SideMovie, AChangeOfScreensMovesThePlayerToItsScreensNewArea) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.windowing.frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 875)}};
  p.windowing.screensChanged.send();
  // The lost strip is at the bottom of the screen, so in the rules' space the area starts at 900 -
  // 875 = 25. The window's bottom is then 25 + (875 - 420) / 2 = 252.5, rounded to 253.
  EXPECT_EQ(p.m().area(), QRectF(0, 25, 1440, 875));
  EXPECT_EQ(p.m().bounds(), QRect(960, 900 - 253 - 420, 480, 420));
}

TEST(SideMovie, ClicksToTheVideoServiceOpenOutside) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  EXPECT_TRUE(p.web().ask({clipAt(0).request().url, true, true, false}));
  // The page is refused the address at once, but it opens outside on a later turn of the loop.
  // Hence the empty list right after the question.
  EXPECT_FALSE(p.web().ask({QUrl("https://www.youtube.com/watch?v=M7lc1UVf-VE"), true, true, true}));
  EXPECT_TRUE(p.opened.empty());
  p.turn();
  ASSERT_EQ(p.opened.size(), 1u);
  EXPECT_EQ(p.opened[0], QUrl("https://www.youtube.com/watch?v=M7lc1UVf-VE"));
  // The failed page's link opens the clip's watch page.
  p.m().openAddress();
  EXPECT_EQ(p.opened.back(), QUrl(clipAt(0).address()));
}

// The check is scripted, so the files need not exist.
class SideMovieFiles : public ::testing::Test {
protected:
  QUrl movie(const char* name) { return QUrl::fromLocalFile(QStringLiteral("/movies/") + QString::fromLatin1(name)); }
};

TEST_F(SideMovieFiles, APassingFileReplacesTheClip) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.m().resize();
  // From here until pendingCheck is called the file counts as being read.
  p.m().playFile(movie("CLIP.MOV"));
  EXPECT_TRUE(p.m().readingFile.get());
  EXPECT_TRUE(p.m().sourceBusy());
  // The clip plays on while the file is read.
  EXPECT_TRUE(p.m().webView());
  p.pendingCheck(movie("CLIP.MOV"));
  EXPECT_FALSE(p.m().readingFile.get());
  EXPECT_FALSE(p.m().webView());
  EXPECT_FALSE(p.m().clip.get());
  ASSERT_TRUE(p.m().filePlayer.get());
  ASSERT_EQ(p.players.size(), 1u);
  EXPECT_EQ(p.players[0]->current, movie("CLIP.MOV"));
  EXPECT_TRUE(p.players[0]->playing());
  EXPECT_EQ(p.m().fileTitle(), "CLIP");
  // The clip had been made large. A file starts at the normal size again, and the bounds shrink
  // with it.
  EXPECT_FALSE(p.m().large.get());
  EXPECT_FALSE(p.m().editing.get());
  EXPECT_EQ(p.m().bounds(), QRect(960, 240, 480, 420));
  // A failure during playback ends the file and opens the editor with the message.
  p.players[0]->fail();
  EXPECT_FALSE(p.m().filePlayer.get());
  EXPECT_TRUE(p.m().editing.get());
  EXPECT_EQ(p.m().hint.get(), "Cannot play this file.");
}

TEST_F(SideMovieFiles, AFailingFileLeavesTheClipPlaying) {
  Player p;
  p.m().present(std::nullopt, clipAt(0));
  p.m().playFile(movie("text.mp4"));
  // An empty answer means the check did not accept the file.
  p.pendingCheck(std::nullopt);
  EXPECT_EQ(p.m().hint.get(), "Cannot play this file.");
  EXPECT_TRUE(p.m().webView());
  EXPECT_EQ(p.m().clip.get(), clipAt(0));
  EXPECT_FALSE(p.m().readingFile.get());
}

TEST_F(SideMovieFiles, WithoutTheDecoderAPassingFileFailsAndTheClipPlaysOn) {
  Player p;
  // The check passes, but no player can be made. The clip must survive that, so the player has to
  // be made before the clip is given up.
  p.decoder = false;
  p.m().present(std::nullopt, clipAt(0));
  p.m().playFile(movie("clip.mp4"));
  p.pendingCheck(movie("clip.mp4"));
  EXPECT_EQ(p.m().hint.get(), "Cannot play this file.");
  EXPECT_FALSE(p.m().filePlayer.get());
  EXPECT_FALSE(p.m().readingFile.get());
  EXPECT_TRUE(p.m().webView());
  EXPECT_EQ(p.m().clip.get(), clipAt(0));
}

TEST_F(SideMovieFiles, OnlyTheLatestCheckCounts) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  p.m().playFile(movie("clip.mp4"));
  // A copy, since the next playFile overwrites pendingCheck.
  auto first = p.pendingCheck;
  p.m().playFile(movie("CLIP.MOV"));
  auto second = p.pendingCheck;
  first(movie("clip.mp4"));
  EXPECT_FALSE(p.m().filePlayer.get());
  // The stale answer must not end the waiting for the second check either.
  EXPECT_TRUE(p.m().readingFile.get());
  second(movie("CLIP.MOV"));
  EXPECT_EQ(p.m().fileTitle(), "CLIP");
  // Closed while a file is read: nothing starts afterwards.
  p.m().playFile(movie("clip.mp4"));
  auto third = p.pendingCheck;
  p.m().close();
  EXPECT_FALSE(p.m().readingFile.get());
  // An answer that comes after close finds no window to play in and must not create a player.
  third(movie("clip.mp4"));
  EXPECT_FALSE(p.m().filePlayer.get());
}

TEST_F(SideMovieFiles, TheChooserOpensOnlyWhenNothingElseIsUnderWay) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  p.m().choosing = true;
  p.m().chooseFile();
  EXPECT_TRUE(p.m().playerWindow()->findChildren<QDialog*>().isEmpty());
  p.m().choosing = false;
  p.m().chooseFile();
  p.m().chooseFile();
  // The second call finds the first dialog still open and adds none.
  EXPECT_EQ(p.m().playerWindow()->findChildren<QDialog*>().size(), 1);
  p.m().close();
}

}  // namespace
