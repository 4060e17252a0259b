// Showing, placing, sliding and hiding the panel, on doubles.
#include "app/LaunchFixture.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "platform/NotificationCenter.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"
#include "support/QtPrinters.h"
#include "support/ScrollBars.h"

#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct Shown : Launch {
  Shown() : Launch({"--background"}) {}
  int focusJumps = 0;
  Subscription jumps =
      NotificationCenter::defaultCenter().observe(QStringLiteral("focusJump"), [this] { ++focusJumps; });
};

TEST(Presentation, FrameForEachPageAndState) {
  struct Case {
    const char* name;
    Page page;
    std::function<void(Model&)> state;
    QSize size;
  };
  // The fake screen's visible frame is 805 pt tall: every height below fits.
  const std::vector<Case> cases{
      {"switch", Page::jump, {}, {317, 614}},
      {"switch unfolded", Page::jump, [](Model& m) { m.expanded = QStringLiteral("/a"); }, {317, 668}},
      {"scanner start", Page::scanner, {}, {420, 497}},
      {"scanner start, automation refused",
       Page::scanner,
       [](Model& m) {
         m.scanner->automationDenied = true;
         m.followX = true;
         m.edges = true;
       },
       {420, 633}},
      {"scanner with a handle", Page::scanner, [](Model& m) { m.scanner->handle = QStringLiteral("a"); }, {420, 812}},
      {"dex empty", Page::dex, {}, {420, 632}},
      {"dex proposed", Page::dex, [](Model& m) { m.proposedAsset = QStringLiteral("$AI"); }, {420, 812}},
      {"sets", Page::sets, {}, {317, 668}},
      {"pulse playing", Page::pulse, [](Model& m) { m.track = QStringLiteral("song"); }, {317, 651}},
      {"pulse", Page::pulse, {}, {317, 665}},
      {"settings", Page::settings, {}, {365, 824}},
      {"library", Page::library, {}, {317, 666}},
      {"tools", Page::tools, {}, {317, 666}},
  };
  for (const Case& t : cases) {
    Shown l;
    l.c->show(t.page);
    if (t.state) t.state(l.m());
    const QRect frame = l.c->frame();
    EXPECT_EQ(frame.size(), t.size) << t.name;
    // Centred on the visible frame's middle (25 + 805 / 2).
    EXPECT_NEAR(frame.center().y() + 0.5, 427.5, 1) << t.name;
  }
}

// The scanner's start page is framed to hold its content: at either start frame nothing is cut
// and there is nothing to scroll.
TEST(Presentation, TheScannerStartFitsItsFrame) {
  struct Case {
    const char* name;
    std::function<void(Model&)> state;
  };
  const Case cases[] = {
      {"start", {}},
      {"start with the browser access card",
       [](Model& m) {
         m.scanner->automationDenied = true;
         m.followX = true;
         m.edges = true;
       }},
  };
  for (const Case& t : cases) {
    Shown l;
    if (t.state) t.state(l.m());
    l.c->show(Page::scanner);
    // Layout requests climb one level per turn of the loop.
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(l.panel().geometry(), l.c->frame()) << t.name;
    auto* page = l.panel().findChild<ScannerView*>();
    ASSERT_TRUE(page && page->isVisible()) << t.name;
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 0) << t.name << ": the content is taller than its frame by " << bar->maximum();
  }
}

// Every page scrolls with the kit's slim bar, never Qt's own with its arrows.
TEST(Presentation, EveryPageScrollsWithThePanelsSlimBar) {
  Shown l;
  for (Page page : allPages) {
    l.c->show(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(stockScrollBars(l.panel()), "") << rawValue(page).toStdString();
  }
}

TEST(Presentation, SmallScreensClampTheFrame) {
  Shown l;
  l.windowing.frames = {ScreenFrames{QRect(0, 0, 400, 540), QRect(0, 20, 400, 500)}};
  l.c->show(Page::jump);
  // min(522 + 92, 500 + 50), centred on the visible frame's middle
  EXPECT_EQ(l.panel().geometry(), QRect(0, 20 + 250 - 275, 317, 550));
  l.c->show(Page::dex);
  EXPECT_EQ(l.panel().geometry().width(), 400);  // exactly as wide as the viewport
}

TEST(Presentation, ThePanelOpensOnTheScreenUnderThePointer) {
  Shown l;
  l.windowing.frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 805)},
                        ScreenFrames{QRect(1440, -200, 1280, 1024), QRect(1440, -200, 1280, 1000)}};
  l.input.setPointer(QPoint(2000, 100));
  l.c->show(Page::pulse);
  EXPECT_EQ(l.panel().geometry().right(), 1440 + 1280 - 1);
  l.input.setPointer(QPoint(-50, -50));  // between screens: the main screen
  l.c->show(Page::jump);
  EXPECT_EQ(l.panel().geometry().left(), 0);
}

TEST(Presentation, WhichEdgeEachPageOpensAt) {
  struct Case {
    Page page;
    bool dexLeft;
    bool right;
  };
  for (const Case& t : {Case{Page::pulse, true, true}, Case{Page::jump, false, false}, Case{Page::sets, false, false},
                        Case{Page::library, false, false}, Case{Page::tools, false, false},
                        Case{Page::settings, false, false}, Case{Page::dex, true, false}, Case{Page::dex, false, true},
                        Case{Page::scanner, false, true}, Case{Page::scanner, true, false}}) {
    Shown l;
    l.m().dexLeft = t.dexLeft;
    l.c->show(t.page);
    EXPECT_EQ(l.m().right.get(), t.right) << rawValue(t.page) << " dexLeft " << t.dexLeft;
  }
  // The DEX page opened from a scanner page at the right edge stays there.
  Shown l;
  l.c->show(Page::scanner);
  l.m().dexLeft = true;
  l.m().right = true;
  l.c->show(Page::dex, {.passive = true});
  EXPECT_TRUE(l.m().fromScanner);
  EXPECT_TRUE(l.m().right.get());
}

TEST(Presentation, WithoutACompositorTheWindowTakesTheOutline) {
  Shown l;
  l.windowing.composited = false;
  l.c->show(Page::jump);
  const QRegion left = l.panel().mask();
  const QSize size = l.panel().size();
  ASSERT_FALSE(left.isEmpty());
  // Inside the body along the straight side; outside in the fillet above it and in the far
  // side's rounded corner.
  EXPECT_TRUE(left.contains(QPoint(2, size.height() / 2)));
  EXPECT_TRUE(left.contains(QPoint(2, 30)));
  EXPECT_FALSE(left.contains(QPoint(40, 5)));
  EXPECT_FALSE(left.contains(QPoint(size.width() - 3, 49)));
  EXPECT_FALSE(left.contains(QPoint(size.width() - 3, size.height() - 49)));
  EXPECT_TRUE(left.contains(QPoint(size.width() - 3, size.height() / 2)));

  // At the right edge the outline is mirrored; a resize reshapes it.
  l.c->show(Page::pulse);
  ASSERT_TRUE(l.m().right.get());
  const QRegion right = l.panel().mask();
  const int w = l.panel().width();
  EXPECT_EQ(right.boundingRect().width(), w);
  EXPECT_TRUE(right.contains(QPoint(w - 2, 30)));
  EXPECT_TRUE(right.contains(QPoint(w - 2, l.panel().height() - 30)));
  EXPECT_FALSE(right.contains(QPoint(w - 41, 5)));
  EXPECT_FALSE(right.contains(QPoint(2, 49)));

  // A compositor that starts meanwhile is seen at the next show: the window is a plain
  // rectangle again, its corners see-through.
  l.c->hide();
  l.windowing.composited = true;
  l.c->show(Page::jump);
  EXPECT_TRUE(l.panel().mask().isEmpty());
  EXPECT_TRUE(l.panel().testAttribute(Qt::WA_TranslucentBackground));
}

TEST(Presentation, EdgeAndPassiveShowsNeverActivate) {
  Shown l;
  l.c->show(Page::jump, {.atEdge = true});
  QCoreApplication::processEvents();
  EXPECT_EQ(l.windowing.activations, 0);
  EXPECT_EQ(l.focusJumps, 0);
  l.c->hide();
  l.c->toggle();  // the hot key's and the tray's form
  QCoreApplication::processEvents();
  EXPECT_EQ(l.windowing.activations, 1);
  EXPECT_EQ(l.focusJumps, 1);  // posted on the next turn of the loop
  l.c->show(Page::dex, {.passive = true});
  QCoreApplication::processEvents();
  EXPECT_EQ(l.windowing.activations, 1);
  EXPECT_EQ(l.focusJumps, 1);
}

// The lens's card held the focus and is gone: the DEX page it opens takes the keys, so Escape and
// a click elsewhere reach the panel, not the window under the card.
TEST(Presentation, APassiveShowTakesOverTheFocusOfAWindowJustHidden) {
  Shown l;
  l.windowing.focusHidden = true;
  l.c->show(Page::dex, {.passive = true});
  EXPECT_EQ(l.windowing.activations, 1);
  EXPECT_TRUE(l.windowing.isKeyWindow(l.panel()));
  l.windowing.resignActive();
  EXPECT_FALSE(l.visible());
  // A show from the screen edge never takes it.
  l.c->show(Page::jump, {.atEdge = true});
  EXPECT_EQ(l.windowing.activations, 1);
}

TEST(Presentation, TheSlideRunsOnTheClockAndMovesTheWindow) {
  Shown l;
  l.workspace.reducedMotion = false;
  l.c->show(Page::jump);
  const QRect placed = l.c->frame();
  EXPECT_EQ(l.m().shift.get(), -317);  // just outside the left edge
  EXPECT_EQ(l.panel().geometry(), placed.translated(-317, 0));
  QCoreApplication::processEvents();
  l.run(0.1);
  EXPECT_GT(l.m().shift.get(), -317);
  EXPECT_LT(l.m().shift.get(), 0);
  l.run(0.25);
  EXPECT_EQ(l.m().shift.get(), 0);
  EXPECT_EQ(l.panel().geometry(), placed);

  // Sliding out towards the right edge, ordered out only 0.145 s later.
  l.c->show(Page::pulse);
  l.run(0.4);
  l.c->hide();
  EXPECT_TRUE(l.parts().motion().closing());
  l.run(0.142);
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.m().shift.get(), 317);
  l.run(0.005);
  EXPECT_FALSE(l.visible());
  EXPECT_FALSE(l.parts().motion().closing());
}

TEST(Presentation, ReducedMotionSkipsBothSlides) {
  Shown l;
  l.c->show(Page::jump);
  EXPECT_EQ(l.m().shift.get(), 0);
  const qint64 version = l.m().version;
  l.c->hide();
  EXPECT_FALSE(l.visible());  // at once, not after 0.145 s
  EXPECT_EQ(l.m().version, version + 1);
}

TEST(Presentation, AShowDuringTheSlideOutKeepsThePanel) {
  Shown l;
  l.workspace.reducedMotion = false;
  l.c->show(Page::jump);
  l.run(0.4);
  l.m().query = QStringLiteral("abc");
  l.c->hide();
  l.run(0.05);
  l.c->toggle();  // while closing: shows again
  EXPECT_FALSE(l.parts().motion().closing());
  l.run(0.5);  // the stale completion does nothing
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.m().shift.get(), 0);
}

TEST(Presentation, AQuietShowKeepsWhatIsOnScreen) {
  Shown l;
  l.workspace.reducedMotion = false;
  l.c->show(Page::dex);
  l.run(0.4);
  l.m().editingWidgets = true;
  l.c->show(Page::dex, {.passive = true});
  EXPECT_EQ(l.m().shift.get(), 0);  // no slide replayed
  EXPECT_TRUE(l.m().editingWidgets.get());
  EXPECT_EQ(l.windowing.activations, 1);
}

TEST(Presentation, HidingDropsTheDEXAndScannerWork) {
  Shown l;
  l.c->show(Page::dex);
  lookup(l.m(), "0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
  l.m().fromScanner = true;
  // A stop ends a projects lookup under way ("…") as unavailable.
  l.m().scanner->status = QStringLiteral("…");
  l.c->hide();
  EXPECT_TRUE(l.m().dex->target.get());  // a shown token stays for the next show
  EXPECT_FALSE(l.m().fromScanner);
  EXPECT_NE(l.m().scanner->status.get(), QStringLiteral("…"));
  l.c->show(Page::dex);
  l.m().proposedAsset = QStringLiteral("$AI");
  l.m().dex->stage = DEXStage{DEXStage::Selection{}};
  l.c->hide();
  EXPECT_FALSE(l.m().dex->target.get());
  EXPECT_FALSE(l.m().proposedAsset.get());
}

TEST(Presentation, LosingTheFocusHidesThePanel) {
  Shown l;
  l.c->toggle();
  ASSERT_TRUE(l.visible());
  l.m().scanner->connectingBrowser = true;
  l.windowing.resignActive();
  EXPECT_TRUE(l.visible());  // the scanner is connecting a browser
  l.m().scanner->connectingBrowser = false;
  l.c->toggle();
  l.c->toggle();
  l.windowing.resignActive();
  EXPECT_FALSE(l.visible());
}

// A press in another program takes the focus before the drag it may start: the panel waits for
// the button to come up, and stays only when a drag ended over it.
TEST(Presentation, AFocusLossDuringAPressWaitsForItsEnd) {
  const struct {
    const char* press;
    bool drag;
    bool endsOverPanel;
    bool stays;
  } cases[] = {
      {"a drag dropped on the panel", true, true, true},
      {"a drag that ended elsewhere", true, false, false},
      {"a press moved onto the panel without a drag", false, true, false},
      {"a click elsewhere", false, false, false},
  };
  for (const auto& c : cases) {
    Shown l;
    l.c->toggle();
    ASSERT_TRUE(l.visible());
    const QRect frame = l.panel().geometry();
    const QPoint elsewhere(frame.right() + 300, frame.center().y());
    l.input.setPointer(elsewhere, Qt::LeftButton);
    l.windowing.resignActive();
    EXPECT_TRUE(l.visible()) << c.press;
    l.input.dragSource = c.drag;
    l.clock.advance(Seconds(0.04));
    l.input.setPointer(c.endsOverPanel ? frame.center() : elsewhere, Qt::LeftButton);
    l.clock.advance(Seconds(0.04));
    EXPECT_TRUE(l.visible()) << c.press << ": the button is still held";
    l.input.setPointer(c.endsOverPanel ? frame.center() : elsewhere);
    l.clock.advance(Seconds(0.04));
    EXPECT_EQ(l.visible(), c.stays) << c.press;
  }
}

TEST(Presentation, OnlyTokenTextOpensTheDEXPage) {
  Shown l;
  l.c->openSelectedAsset(QStringLiteral("not a token"));
  EXPECT_FALSE(l.visible());
  EXPECT_EQ(l.m().dex->query.get(), QString());
  l.c->openSelectedAsset(QStringLiteral("$weth"));
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::dex);
  EXPECT_EQ(l.windowing.activations, 0);
}

TEST(Presentation, TheVideoPlayerPlaysBesideTheAppBeforeUs) {
  Shown l;
  RunningApplication editor;
  editor.pid = 77;
  editor.bundleIdentifier = QStringLiteral("chromium.desktop");
  editor.bundlePath = QStringLiteral("/usr/share/applications/chromium.desktop");
  l.workspace.activate(editor);
  RunningApplication self;
  self.pid = 4242;
  l.workspace.activate(self);
  l.c->show(Page::pulse);
  l.c->showMovie();
  EXPECT_FALSE(l.visible());
  EXPECT_TRUE(l.parts().movie().visible());
  // Opened from the browser before us, the player reads that browser's front tab.
  ASSERT_TRUE(l.parts().movie().tabBrowser());
  EXPECT_EQ(l.parts().movie().tabBrowser()->pid, 77);
  l.parts().movie().close();
}

}  // namespace

namespace {

TEST(Presentation, AResizeDuringTheSlideInLandsOnTheNewFrame) {
  Shown l;
  l.workspace.reducedMotion = false;
  l.c->show(Page::jump);
  QCoreApplication::processEvents();
  // The resizes of the show itself leave the frame to the slide: an animation of its own would
  // pull the panel to its end at once and then fight the slide over it.
  for (const QPropertyAnimation* a : l.panel().findChildren<QPropertyAnimation*>())
    EXPECT_NE(a->state(), QAbstractAnimation::Running);
  l.run(0.1);
  l.m().expanded = QStringLiteral("/a");  // a taller Switch page
  QCoreApplication::processEvents();
  l.run(0.3);
  EXPECT_EQ(l.panel().geometry(), l.c->frame());
  EXPECT_EQ(l.parts().placed(), l.c->frame());
}

}  // namespace
