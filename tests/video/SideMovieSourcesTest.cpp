// The player's streaming services and window mirrors on doubles: a scripted engine, the fake
// clock, a scripted script runner, picker and window streams.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeScreenCapture.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeWebView.h"
#include "platform/fake/FakeWindowCapture.h"
#include "platform/fake/FakeWindowing.h"
#include "support/QtPrinters.h"
#include "video/MovieCrop.h"
#include "video/MovieWindow.h"
#include "video/SideMovie.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Owns the doubles and the player built on them. The doubles are declared before movie, so movie
// is destroyed first and its references and callbacks stay valid until then. The pointers in webs
// do not own the pages.
struct Player {
  MemorySettingsStore store;
  FakeClock clock;
  FakeWindowing windowing;
  FakeScriptRunner scripts;
  FakeScreenCapture picker;
  FakeWindowCapture capture;
  std::vector<FakeWebView*> webs;
  std::vector<QUrl> started;  // start pages opened with the default handler
  bool handlerOpens = true;
  std::optional<QString> defaultBrowser;
  bool engine = true;  // whether the web engine's module loads
  int hoverStops = 0;
  std::unique_ptr<SideMovie> movie;

  Player() {
    windowing.frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 900)}};
    // The initialisers are positional, so a new part in the middle shifts the ones after it. 4242
    // stands for this app's own process; a window that belongs to it cannot be mirrored.
    movie = std::make_unique<SideMovie>(MovieParts{store,
                                                   clock,
                                                   windowing,
                                                   [] { return QPoint(100, 100); },
                                                   &scripts,
                                                   4242,
                                                   false,
                                                   [this](const WebView::Settings& s) -> std::unique_ptr<WebView> {
                                                     // The flag is read when a page is asked for, so a
                                                     // test can switch the engine on between a failure
                                                     // and a retry.
                                                     if (!engine) return nullptr;
                                                     auto web = std::make_unique<FakeWebView>(s);
                                                     webs.push_back(web.get());
                                                     return std::unique_ptr<WebView>(std::move(web));
                                                   },
                                                   {},
                                                   [](const QUrl&) {},
                                                   [](qint64) { return true; },
                                                   {},
                                                   &picker,
                                                   &capture,
                                                   [this] { ++hoverStops; },
                                                   [this] { return defaultBrowser; },
                                                   [this](const QUrl& url) {
                                                     started.push_back(url);
                                                     return handlerOpens;
                                                   }});
  }
  ~Player() {
    // Work posted while closing may still call back into the doubles, so it is run here, before
    // the members go.
    movie->close();
    QCoreApplication::processEvents();
  }
  SideMovie& m() { return *movie; }
  void turn() {
    // Several passes let work that one pass queues run in the next, such as an update that follows
    // a posted close.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

// A desktop file name, as Linux reports it; the expected scripts below are those for
// "com.google.Chrome".
RunningApplication chromium() {
  RunningApplication a;
  a.pid = 77;
  a.bundleIdentifier = QStringLiteral("chromium.desktop");
  return a;
}

TEST(SideMovieServices, ChoosingAServiceInThePlayerShowsItsPage) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  p.m().hint = QStringLiteral("old");
  // Choosing in the editor records the service and clears the old message, but makes no page. That
  // waits for launch.
  p.m().selectService(MovieService::netflix);
  EXPECT_EQ(p.m().sourceChoice.get(), MovieService::netflix);
  EXPECT_EQ(p.m().hint.get(), "");
  EXPECT_TRUE(p.webs.empty());
  // "Library" opens the service at its start page; a second launch without a link keeps it.
  p.m().launch(MovieService::netflix, std::nullopt);
  ASSERT_TRUE(p.m().cinema.get());
  EXPECT_FALSE(p.m().sourceChoice.get());
  EXPECT_FALSE(p.m().editing.get());
  ASSERT_EQ(p.webs.size(), 1u);
  EXPECT_EQ(p.webs[0]->loads.at(0).url, QUrl("https://www.netflix.com/"));
  EXPECT_EQ(p.webs[0]->settings.size, QSize(448, 252));
  // Kept to compare identity: the same page object must survive a second launch, and the count of
  // loads shows that it was not reloaded either.
  const auto first = p.m().cinema.get();
  p.m().launch(MovieService::netflix, std::nullopt);
  EXPECT_EQ(p.m().cinema.get(), first);
  EXPECT_EQ(p.webs[0]->loads.size(), 1u);
  // Asked for again from the editor without a link, the page stays and the editor closes.
  p.m().changeLink();
  p.m().link = QStringLiteral("typed");
  // The hint has to be set after the link, because a change of the link clears it. In the other
  // order the check for an empty hint below would pass without launch doing anything.
  p.m().hint = QStringLiteral("old");
  // The editor's 417 and the 252 high video make 669; once the editor closes, 168 and 252 make
  // 420.
  EXPECT_EQ(p.m().bounds().height(), 669);
  p.m().launch(MovieService::netflix, std::nullopt);
  EXPECT_EQ(p.m().cinema.get(), first);
  EXPECT_EQ(p.webs[0]->loads.size(), 1u);
  EXPECT_FALSE(p.m().editing.get());
  EXPECT_EQ(p.m().link.get(), "");
  EXPECT_EQ(p.m().hint.get(), "");
  EXPECT_EQ(p.m().bounds().height(), 420);
  // A link of the same service goes to the same page; one of the other service is ignored.
  p.m().launch(MovieService::netflix, CinemaLink::from("https://tv.apple.com/us/movie/x/umc.cmc.sample"));
  EXPECT_EQ(p.webs[0]->loads.size(), 1u);
  // The editor is opened by hand so that the check below can show that an accepted link closes it.
  p.m().editing = true;
  p.m().launch(MovieService::netflix, CinemaLink::from("netflix.com/title/80100172"));
  EXPECT_EQ(p.m().cinema.get(), first);
  ASSERT_EQ(p.webs[0]->loads.size(), 2u);
  // The link came in as a title address and is loaded as the watch address of the same number.
  EXPECT_EQ(p.webs[0]->loads[1].url, QUrl("https://www.netflix.com/watch/80100172"));
  EXPECT_FALSE(p.m().editing.get());
  // Back in the bar clears the choice.
  p.m().selectService(std::nullopt);
  EXPECT_FALSE(p.m().sourceChoice.get());
}

// The buttons of the player's window that show, by their accessible name or text.
std::vector<QAbstractButton*> shown(QWidget& window, const QString& name) {
  std::vector<QAbstractButton*> found;
  // isVisibleTo asks whether the button would show if the window did, so the result does not
  // depend on the window really being on a screen. Buttons on hidden pages of the window are left
  // out.
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&window) && (b->accessibleName() == name || b->text() == name)) found.push_back(b);
  return found;
}

TEST(SideMovieServices, BackBesideAChosenServiceReturnsToTheSourceList) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  QWidget& window = *p.m().playerWindow();
  p.turn();
  EXPECT_TRUE(shown(window, "Back").empty());
  // The same road is taken with the mouse and with the keyboard. Both rounds start by choosing the
  // service again, so the second also proves that going back left the player ready for another
  // choice.
  for (const bool byKey : {false, true}) {
    p.m().selectService(MovieService::apple);
    p.m().link = QStringLiteral("typed");
    p.m().hint = QStringLiteral("old");
    p.turn();
    const std::vector<QAbstractButton*> backs = shown(window, "Back");
    // An assertion and not an expectation, since the next lines index the list.
    ASSERT_EQ(backs.size(), 1u) << byKey;
    if (byKey) {
      backs[0]->setFocus(Qt::TabFocusReason);
      QTest::keyClick(backs[0], Qt::Key_Space);
    } else {
      QTest::mouseClick(backs[0], Qt::LeftButton);
    }
    EXPECT_FALSE(p.m().sourceChoice.get()) << byKey;
    EXPECT_EQ(p.m().link.get(), "") << byKey;
    EXPECT_EQ(p.m().hint.get(), "") << byKey;
    // Going back leaves the chosen service, not the editor: the source list is part of it.
    EXPECT_TRUE(p.m().editing.get()) << byKey;
    p.turn();
    EXPECT_TRUE(shown(window, "Back").empty()) << byKey;
  }
}

TEST(SideMovieServices, WithoutTheEngineAPageFailsAndRetryLoadsIt) {
  Player p;
  // Set before launch, because that is when the page is asked for and the factory returns null.
  p.engine = false;
  p.m().present(std::nullopt, std::nullopt);
  p.m().launch(MovieService::netflix, std::nullopt);
  p.turn();
  QWidget& window = *p.m().playerWindow();
  ASSERT_EQ(shown(window, "Retry").size(), 1u);
  p.engine = true;
  // The click is all that happens here. The service is not passed again, so the player must have
  // kept it through the failure to load its start page.
  QTest::mouseClick(shown(window, "Retry")[0], Qt::LeftButton);
  p.turn();
  ASSERT_EQ(p.webs.size(), 1u);
  ASSERT_EQ(p.webs[0]->loads.size(), 1u);
  EXPECT_EQ(p.webs[0]->loads[0].url, QUrl("https://www.netflix.com/"));
  EXPECT_TRUE(p.webs[0]->view.isVisibleTo(&window));
  EXPECT_TRUE(shown(window, "Retry").empty());
}

TEST(SideMovieServices, AServiceKeepsItsStoreForTheRun) {
  Player p;
  p.m().present(std::nullopt, std::nullopt);
  p.m().launch(MovieService::apple, std::nullopt);
  // Holding the store keeps its address from being reused, so the comparison after the player has
  // closed really means the same store and not a new one at the old place.
  const std::shared_ptr<WebStore> apple = p.webs.at(0)->store();
  p.m().launch(MovieService::netflix, std::nullopt);
  EXPECT_NE(p.webs.at(1)->store(), apple);
  p.m().close();
  p.m().present(std::nullopt, std::nullopt);
  p.m().launch(MovieService::apple, std::nullopt);
  // The third page belongs to the second window, after another service and a close in between; the
  // store is the first one still.
  EXPECT_EQ(p.webs.at(2)->store(), apple);
  // A clip ends the page.
  p.m().load(*YouTubeClip::make("M7lc1UVf-VE", 0));
  EXPECT_FALSE(p.m().cinema.get());
  // Ending the page blanks it once and takes away its navigation callback, so it can no longer ask
  // the player anything.
  EXPECT_EQ(p.webs.at(2)->blanks, 1);
  EXPECT_FALSE(p.webs.at(2)->decide);
}

TEST(SideMovieServices, BrowserServicesOpenBesideThePlayer) {
  Player p;
  p.m().present(chromium(), std::nullopt);
  // "opened" is the answer that counts as success. Any other text, like "done" below, is treated
  // as a failure and goes to the default handler.
  p.scripts.answer = [](const FakeScriptRunner::Call&) { return ScriptResult::of(ScriptValue::text("opened")); };
  p.m().selectService(MovieService::prime);
  ASSERT_EQ(p.scripts.calls.size(), 1u);
  // The player stands at the right edge of a 1440 × 900 screen, 420 high, centred.
  EXPECT_EQ(p.scripts.calls[0].source,
            *MovieService(MovieService::prime).windowScript("com.google.Chrome", QRect(960, 240, 480, 420)));
  p.turn();
  // After success the player steps aside by closing; the event loop is turned first, as the checks
  // in this test do throughout.
  EXPECT_FALSE(p.m().visible());
  EXPECT_TRUE(p.started.empty());

  // A script error falls back to the default handler; an unanswered one does not.
  const struct {
    ScriptResult result;
    bool handlerOpens;
    bool fellBack;
    bool closed;
  } cases[] = {
      {ScriptResult{ScriptResult::Status::failed, std::nullopt, -1743}, true, true, true},
      {ScriptResult::of(ScriptValue::text("done")), true, true, true},
      {ScriptResult{ScriptResult::Status::failed, std::nullopt, -1743}, false, true, false},
      {ScriptResult{ScriptResult::Status::failed, std::nullopt, -1712}, true, false, false},
  };
  for (const auto& c : cases) {
    // The list grows over the rounds, so without clearing it a row that must not fall back would
    // see the address left by an earlier one.
    p.started.clear();
    p.m().present(chromium(), std::nullopt);
    // The answer refers to this round's row, so it is replaced before a script can run in the next
    // round.
    p.scripts.answer = [&](const FakeScriptRunner::Call&) { return c.result; };
    p.handlerOpens = c.handlerOpens;
    p.m().selectService(MovieService::disney);
    p.turn();
    EXPECT_EQ(!p.started.empty(), c.fellBack);
    if (c.fellBack) {
      EXPECT_EQ(p.started[0], QUrl("https://www.disneyplus.com/"));
    }
    EXPECT_EQ(p.m().visible(), !c.closed);
    if (!c.closed) {
      EXPECT_EQ(p.m().hint.get(), "Couldn’t open this app.");
    }
    // Two rows leave the player open with its message. Closing it gives the next row a fresh
    // start.
    p.m().close();
  }
}

TEST(SideMovieServices, OtherBrowsersGetTheDefaultHandler) {
  Player p;
  RunningApplication brave;
  brave.pid = 78;
  brave.bundleIdentifier = QStringLiteral("brave-browser.desktop");
  p.m().present(brave, std::nullopt);
  p.m().selectService(MovieService::kinopoisk);
  p.turn();
  // This browser gets no script at all, so its service goes straight to the default handler.
  EXPECT_TRUE(p.scripts.calls.empty());
  ASSERT_EQ(p.started.size(), 1u);
  EXPECT_EQ(p.started[0], QUrl("https://hd.kinopoisk.ru/"));
  // No browser recorded: the desktop's https handler chooses the script.
  p.m().present(std::nullopt, std::nullopt);
  // Set after the player was presented, so this passes only if the default browser is looked up
  // when the service is chosen.
  p.defaultBrowser = QStringLiteral("com.google.Chrome");
  p.m().selectService(MovieService::prime);
  EXPECT_EQ(p.scripts.calls.size(), 1u);
}

// The mirror.

TEST(SideMovieMirror, OutputSizes) {
  // The window's pixels are fitted into 1920 by 1200 without enlarging, then made even. 3000 by
  // 2000 takes the smaller factor, 1200 / 2000 = 0.6, and becomes 1800 by 1200. 333 drops to 332,
  // a scale of 0.5 counts as 1, and 1 by 1 is raised to 2 by 2.
  const struct {
    QSizeF points;
    double scale;
    QSize pixels;
  } cases[] = {
      {{1000, 600}, 2, {1920, 1152}}, {{800, 500}, 2, {1600, 1000}}, {{3000, 2000}, 1, {1800, 1200}},
      {{1440, 900}, 2, {1920, 1200}}, {{600, 900}, 2, {800, 1200}},  {{333, 200}, 1, {332, 200}},
      {{333, 200}, 0.5, {332, 200}},  {{48, 48}, 1, {48, 48}},       {{1, 1}, 1, {2, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WindowFeed::outputSize(c.points, c.scale), c.pixels) << c.points.width() << "x" << c.points.height();
}

// Starts from a playing clip with the editor open. Window 9 belongs to another process and can be
// mirrored; window 10 has the same size but belongs to process 4242, the player's own.
struct Mirror : Player {
  Mirror() {
    picker.pids[9] = 500;
    picker.pids[10] = 4242;
    capture.sizes[9] = QSize(800, 600);
    capture.sizes[10] = QSize(800, 600);
    m().present(std::nullopt, *YouTubeClip::make("M7lc1UVf-VE", 0));
    m().changeLink();
  }
  QImage frame() const {
    // Takes the size of the newest stream, so a window must have been picked and its stream
    // started before this is called.
    QImage image(capture.started.back().size, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
};

TEST(SideMovieMirror, APickedWindowBecomesLiveAtItsFirstFrame) {
  Mirror p;
  p.m().chooseWindow();
  EXPECT_EQ(p.hoverStops, 1);
  EXPECT_TRUE(p.m().choosing.get());
  EXPECT_TRUE(p.picker.picking());
  // A second choice while the picker is open does nothing.
  p.m().chooseWindow();
  EXPECT_EQ(p.hoverStops, 1);
  p.picker.answer(9);
  ASSERT_EQ(p.capture.started.size(), 1u);
  EXPECT_EQ(p.capture.started[0].size, QSize(800, 600));
  // The clip plays on until the mirror shows its first frame.
  EXPECT_TRUE(p.m().clip.get());
  EXPECT_FALSE(p.m().feed.get());
  // This frame is the switch: until it comes the stream runs beside the clip, and with it the feed
  // appears and the clip is dropped.
  p.capture.live()->frame(p.frame());
  ASSERT_TRUE(p.m().feed.get());
  EXPECT_FALSE(p.m().clip.get());
  EXPECT_FALSE(p.m().choosing.get());
  EXPECT_FALSE(p.m().editing.get());
  EXPECT_EQ(p.m().feed.get()->extent, QSize(800, 600));
  EXPECT_FALSE(p.m().feed.get()->picture().isNull());
  p.m().chooseWindow();
  EXPECT_EQ(p.capture.started.size(), 1u);
  // A live mirror whose window goes ends without a message and opens the editor.
  p.m().feed.get()->region = QRectF(0.25, 0.25, 0.5, 0.5);
  // Kept so that the feed can still be looked at after the player has let go of it; its crop must
  // be reset as well.
  const auto live = p.m().feed.get();
  p.capture.live()->stopped();
  EXPECT_FALSE(p.m().feed.get());
  EXPECT_TRUE(p.m().editing.get());
  EXPECT_EQ(p.m().hint.get(), "");
  EXPECT_FALSE(live->region.get());
  EXPECT_FALSE(p.capture.live());
}

TEST(SideMovieMirror, WindowsThatCannotBeMirrored) {
  // A cancelled pick is not an error and leaves no message. The limit is 48 in width, so 47 fails.
  // Window 11 has neither an owner nor a size in the doubles.
  const struct {
    const char* what;
    std::optional<quint64> window;
    QSize size;
    bool error;
  } cases[] = {
      {"cancelled", std::nullopt, {}, false},
      {"too narrow", 9, {47, 600}, true},
      {"just large enough", 9, {48, 48}, false},
      {"this app's own", 10, {800, 600}, true},
      {"gone", 11, {}, true},
  };
  for (const auto& c : cases) {
    Mirror p;
    // An empty QSize is not valid and leaves the prepared size alone. The size goes to window 9 in
    // all rows, so the app's own window is refused for its process and not for its size.
    if (c.size.isValid()) p.capture.sizes[9] = c.size;
    p.m().chooseWindow();
    p.picker.answer(c.window);
    // The row is recognised by its label, so renaming it there means renaming it here. std::string
    // makes this a comparison of text and not of addresses.
    const bool accepted = std::string(c.what) == "just large enough";
    EXPECT_EQ(p.m().choosing.get(), accepted) << c.what;
    EXPECT_EQ(p.m().hint.get(), c.error ? "Window unavailable" : "") << c.what;
    EXPECT_TRUE(p.m().clip.get()) << c.what;
  }
}

TEST(SideMovieMirror, NoFrameWithinTenSecondsFails) {
  Mirror p;
  p.m().chooseWindow();
  p.picker.answer(9);
  // 9.9 seconds must still wait and 10.1 must have failed, which brackets the limit without
  // testing the exact instant.
  p.clock.advance(Seconds(9.9));
  EXPECT_TRUE(p.m().choosing.get());
  p.clock.advance(Seconds(0.2));
  EXPECT_FALSE(p.m().choosing.get());
  EXPECT_EQ(p.m().hint.get(), "Window unavailable");
  EXPECT_FALSE(p.capture.live());
  // A stream that stops before its first frame fails too; the picker held by another program
  // cannot start.
  p.m().chooseWindow();
  p.picker.answer(9);
  p.capture.live()->stopped();
  EXPECT_EQ(p.m().hint.get(), "Window unavailable");
  p.picker.grabHeld = true;
  // Cleared because the previous failure left the same text, which would hide a missing message
  // here.
  p.m().hint = QString();
  p.m().chooseWindow();
  EXPECT_FALSE(p.m().choosing.get());
  EXPECT_EQ(p.m().hint.get(), "Window unavailable");
}

TEST(SideMovieMirror, AnotherSourceStopsTheMirror) {
  Mirror p;
  p.m().chooseWindow();
  p.picker.answer(9);
  p.capture.live()->frame(p.frame());
  p.m().launch(MovieService::netflix, std::nullopt);
  EXPECT_FALSE(p.m().feed.get());
  // Dropping the feed is not enough: the capture stream itself has to end, or the window would go
  // on being recorded.
  EXPECT_FALSE(p.capture.live());
  EXPECT_TRUE(p.m().cinema.get());
  // Choosing while the picker is up, then closing: the picker ends too.
  p.m().changeLink();
  p.m().chooseWindow();
  EXPECT_TRUE(p.picker.picking());
  p.m().close();
  EXPECT_FALSE(p.picker.picking());
  EXPECT_FALSE(p.m().choosing.get());
}

TEST(MovieCrop, FitSelectAndFrame) {
  // 252 / 600 = 0.42 is the smaller factor, so the picture is 336 wide and sits (448 - 336) / 2 =
  // 56 from the left. An empty source gives an empty rectangle.
  EXPECT_EQ(MovieCrop::fit({800, 600}, {448, 252}), QRectF(56, 0, 336, 252));
  EXPECT_EQ(MovieCrop::fit({0, 0}, {448, 252}), QRectF());
  EXPECT_EQ(MovieCrop::frame(std::nullopt, {800, 600}, {448, 252}), QRectF(56, 0, 336, 252));
  const QRectF picture(56, 0, 336, 252);
  const struct {
    QRectF drag;
    std::optional<QRectF> region;
  } drags[] = {
      {{0, 30, 42, 32}, std::nullopt},
      {{308, 189, -168, -126}, QRectF(0.25, 0.25, 0.5, 0.5)},
      {{41, -13, 366, 278}, QRectF(0, 0, 1, 1)},
      {{100, 100, 36, 24}, QRectF(44.0 / 336, 100.0 / 252, 36.0 / 336, 24.0 / 252)},
      {{100, 100, 35.9, 200}, std::nullopt},
      {{100, 100, 200, 23.9}, std::nullopt},
  };
  // A drag may run backwards and is cut to the picture. From 308, 189 by -168, -126 it starts at
  // 140, 63; 140 - 56 = 84, and 84 / 336 = 0.25. What remains must be at least 36 by 24; a drag
  // beside the picture leaves nothing.
  for (const auto& c : drags) EXPECT_EQ(MovieCrop::select(c.drag, picture), c.region) << c.drag;
  const QRectF quarter = MovieCrop::frame(QRectF(0.25, 0.25, 0.5, 0.5), {336, 252}, {448, 252});
  // The region measures 168 by 126 in the source and fits twice, so the whole picture becomes 672
  // by 504. Its centre goes to the view's centre: 224 - 336 = -112 and 126 - 252 = -126.
  EXPECT_EQ(quarter, QRectF(-112, -126, 672, 504));
  EXPECT_EQ(MovieCrop::mask(QRectF(0.25, 0.25, 0.5, 0.5), quarter.size()), QRectF(168, 126, 336, 252));
  // The factor is 0.54 and the region 432 wide, so x is (480 - 432) / 2 = 24. y is -270 although
  // the region starts at 0, because region and frame count y from opposite edges.
  EXPECT_EQ(MovieCrop::frame(QRectF(0, 0, 0.5, 0.5), {1600, 1000}, {480, 270}), QRectF(24, -270, 864, 540));
}

}  // namespace
