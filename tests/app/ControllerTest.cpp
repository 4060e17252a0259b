/*
 * Runs the app's controller inside Launch, a fixture with a fake clock, pointer, workspace,
 * recognizer and screen capture, and checks start-up, page changes, hover reading, edge drops and
 * panel resizing. A test sets model fields or calls the controller, then lets delayed work happen
 * by advancing the fake clock or turning the Qt event loop, and reads the result from the model,
 * the panel or the fakes. The optional function given to Launch prepares state that start-up
 * itself must see. HoverWindow::shared() and ScannerHosts are process-wide, so the tests that
 * change them set them back.
 */
#include "app/LaunchFixture.h"
#include "app/Panel.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/DEXView.h"
#include "dex/Market.h"
#include "hover/AccessHelp.h"
#include "hover/HoverPreferences.h"
#include "hover/HoverWindow.h"
#include "panel/Deck.h"
#include "panel/Pages.h"
#include "panel/Switcher.h"
#include "platform/LensWindow.h"
#include "platform/Process.h"
#include "platform/TextRecognizer.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/fake/FakeWorkspace.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Whether a widget of type T stands under `root`. findChild would take any widget for a type that
// declares no meta-object of its own.
template <class T>
bool holdsA(const QWidget& root) {
  const QList<QWidget*> all = root.findChildren<QWidget*>();
  return std::any_of(all.begin(), all.end(), [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; });
}

RunningApplication app(qint64 pid, const QString& path) {
  RunningApplication a;
  a.pid = pid;
  a.name = QStringLiteral("App");
  a.bundlePath = path;
  return a;
}

// The information may carry a path or a server's words: markup in it is shown as written.
TEST(Controller, TheAlertShowsItsTextsAsWritten) {
  const QString message = QStringLiteral("<i>Chrome</i> · DEX");
  const QString information =
      QStringLiteral("<b>Couldn't</b> write <a href=\"https://example.com\">~/.config</a> & more");
  const std::unique_ptr<QMessageBox> box = Controller::alertBox(message, information);
  QStringList shown;
  for (const QLabel* label : box->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    // An AutoText label lets Qt guess from the text, so it counts as rich exactly when that guess
    // would say so.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // For a rich label, what the user sees is the text left after the HTML is parsed. Unescaped
    // markup would lose its tags here, and the comparison with the original string would fail.
    QTextDocument page;
    page.setHtml(label->text());
    shown << (rich ? page.toPlainText() : label->text());
  }
  EXPECT_TRUE(shown.contains(message)) << shown.join(" | ").toStdString();
  EXPECT_TRUE(shown.contains(information)) << shown.join(" | ").toStdString();
}

TEST(Controller, FirstPageRule) {
  struct Case {
    QStringList args;
    bool shown;
    Page page;
    bool lookedUp;
  };
  // --background keeps the panel hidden and beats a page flag, and --scanner beats --market. Flags
  // match whole and by case, so --scanner2 and --Scanner open the jump page as if no flag were
  // given.
  for (const Case& t :
       {Case{{}, true, Page::jump, false}, Case{{"--background"}, false, Page::jump, false},
        Case{{"--background", "--scanner"}, false, Page::jump, false},
        Case{{"--scanner", "--market"}, true, Page::scanner, false}, Case{{"--market"}, true, Page::dex, true},
        Case{{"--scanner2"}, true, Page::jump, false}, Case{{"--Scanner"}, true, Page::jump, false}}) {
    Launch l(t.args);
    EXPECT_EQ(l.visible(), t.shown) << t.args;
    EXPECT_EQ(l.m().page.get(), t.page) << t.args;
    // The demo token is looked up only when --market decides the page: with --scanner beside it,
    // the token must stay unset.
    EXPECT_EQ(l.m().market->token() == aiDemoAddress, t.lookedUp) << t.args;
    EXPECT_TRUE(l.c->statusItem());
  }
}

TEST(Controller, WithoutTheRecognizerModuleTheAppStartsAndTheLensAsksForARetry) {
  // The fixture receives a raw pointer to this recognizer, so it is declared before the launch and
  // is destroyed after it.
  const std::unique_ptr<TextRecognizer> missing =
      TextRecognizer::fromModule(QStringLiteral("/nonexistent/veltrax-ocr.so"));
  Launch l({}, [&](Launch& launch) { launch.parts().services().recognizer = missing.get(); });
  ASSERT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::jump);
  const auto* switcher = l.panel().findChild<Switcher*>();
  ASSERT_TRUE(switcher);
  EXPECT_TRUE(switcher->isVisible());

  l.input.setPointer(QPoint(300, 200));
  l.c->scanAtCursor();
  // The lens waits before it captures, and that wait runs on the fake clock, so the clock has to
  // be moved before a read can begin.
  l.run(0.2);
  // The read fails on a pool thread; its answer comes back on this one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return l.parts().lens().active(); }, 10000));
  // The newest lens panel is the last one in the list. Its single label proves that the retry hint
  // stands alone, without a partial result beside it.
  const auto labels = l.parts().lens().panels.back()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "Retry · Alt+Shift+D");
}

TEST(Controller, AnAppStartedInTheTrayBuildsThePanelsPagesWhenItFirstShows) {
  Launch l({"--background"});
  // A hidden start makes neither the deck nor its switcher; the first toggle below makes both.
  EXPECT_FALSE(l.parts().deckBuilt());
  EXPECT_FALSE(l.panel().findChild<Switcher*>());
  l.c->toggle();
  ASSERT_TRUE(l.parts().deckBuilt());
  const auto* switcher = l.panel().findChild<Switcher*>();
  ASSERT_TRUE(switcher);
  EXPECT_TRUE(switcher->isVisible());
}

// The first show of another page makes neither the scanner page nor the DEX page: each is made
// when it first shows.
TEST(Controller, TheScannerAndDEXPagesWaitForTheirFirstShow) {
  Launch l({"--background"});
  l.c->toggle();
  // Turning the loop gives queued work its chance to run, so the two absence checks below would
  // also catch a page built a moment late.
  QCoreApplication::processEvents();
  Panel& panel = l.panel();
  ASSERT_TRUE(panel.findChild<Switcher*>());
  EXPECT_FALSE(holdsA<ScannerView>(panel));
  EXPECT_FALSE(holdsA<DEXView>(panel));

  l.c->show(Page::dex);
  QCoreApplication::processEvents();
  auto* dex = panel.findChild<DEXView*>();
  ASSERT_TRUE(dex);
  EXPECT_TRUE(dex->isVisible());
  // Showing one of the two pages must not build the other along with it.
  EXPECT_FALSE(holdsA<ScannerView>(panel));
  l.c->show(Page::scanner);
  QCoreApplication::processEvents();
  auto* scanner = panel.findChild<ScannerView*>();
  ASSERT_TRUE(scanner);
  EXPECT_TRUE(scanner->isVisible());
}

TEST(Controller, TheRecognizerLoadsAtStartOnlyWhenImagesAreScanned) {
  Launch plain({"--background"});
  // This is real time, not the fake clock: a load started by mistake gets a tenth of a second to
  // show up in the count.
  QTest::qWait(100);
  EXPECT_EQ(plain.recognizer.prepared, 0);
  // The hot key starts loading it as the lens waits to capture.
  plain.c->scanAtCursor();
  EXPECT_TRUE(QTest::qWaitFor([&] { return plain.recognizer.prepared == 1; }, 10000));

  // Both hover switches are set before start-up, so the load has to come from the start itself,
  // with no hot key pressed.
  Launch images({"--background"}, [](Launch& l) {
    l.m().hoverDEX = true;
    l.m().hoverImages = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return images.recognizer.prepared >= 1; }, 10000));
}

TEST(Controller, StagedRequestsBeatTheFlags) {
  // With both requests staged the scanner page wins, and both requests override --background,
  // which would otherwise keep the panel hidden.
  Launch scanner({"--background"}, [](Launch& l) {
    l.parts().scannerPage() = true;
    l.parts().stagedAsset() = QStringLiteral("$WETH");
  });
  EXPECT_TRUE(scanner.visible());
  EXPECT_EQ(scanner.m().page.get(), Page::scanner);
  EXPECT_EQ(scanner.parts().stagedAsset(), QStringLiteral("$WETH"));  // staged and never used

  // Alone, the staged asset opens the DEX page and moves to proposedAsset. The staged slot is
  // emptied, so the same request cannot be taken twice.
  Launch token({"--background"}, [](Launch& l) { l.parts().stagedAsset() = QStringLiteral("$WETH"); });
  EXPECT_TRUE(token.visible());
  EXPECT_EQ(token.m().page.get(), Page::dex);
  EXPECT_EQ(token.m().proposedAsset.get(), QStringLiteral("$WETH"));
  EXPECT_FALSE(token.parts().stagedAsset());
}

TEST(Controller, RecentsStartWithTheFrontmostApp) {
  Launch none;
  EXPECT_TRUE(none.m().recent.isEmpty());
  // The frontmost app must be set before start-up, because the recents list and lastExternal are
  // checked without any later app switch.
  Launch with({}, [](Launch& l) { l.workspace.frontmost = app(7, "/usr/share/applications/a.desktop"); });
  EXPECT_EQ(with.m().recent, QStringList{"/usr/share/applications/a.desktop"});
  EXPECT_EQ(with.parts().lastExternal()->pid, 7);
}

TEST(Controller, ThreeTimersAtTheirIntervals) {
  Launch l({"--background"});
  auto timers = l.clock.repeating();
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_DOUBLE_EQ(timers[0].first.count(), 0.04);
  EXPECT_DOUBLE_EQ(timers[0].second.count(), 0);
  EXPECT_DOUBLE_EQ(timers[1].first.count(), 0.085);
  EXPECT_DOUBLE_EQ(timers[1].second.count(), 0.02);
  EXPECT_DOUBLE_EQ(timers[2].first.count(), 1);
  EXPECT_DOUBLE_EQ(timers[2].second.count(), 0.08);
  // The drag timer ticks the drop edge, which shows nothing without a drag.
  l.m().dexLeft = true;
  // 0.05 s is past the first timer's 0.04 s but short of 0.085 s and 1 s, so of the three only the
  // drag timer comes due.
  l.clock.advance(Seconds(0.05));
  EXPECT_FALSE(l.parts().dragEdge().active);
}

TEST(Controller, ClockMovesTheTimeOnlyOnVisibleOverviewPages) {
  Launch l({"--background"});
  const Date start = l.m().now.get();
  l.clock.advance(Seconds(1));
  EXPECT_EQ(l.m().now.get(), start);  // hidden
  // The tools page shows the time, so one tick brings the model level with the fake clock.
  l.c->show(Page::tools);
  l.clock.advance(Seconds(1));
  EXPECT_EQ(l.m().now.get(), l.clock.now());
  l.c->show(Page::jump);
  // Read after the page change, so that only the tick could move it and not the act of showing the
  // page.
  const Date before = l.m().now.get();
  l.clock.advance(Seconds(1));
  EXPECT_EQ(l.m().now.get(), before);
}

TEST(Controller, HoverSwitchesManageTheScrollMonitor) {
  Launch l({"--background"});
  EXPECT_EQ(l.input.installed(), 0);
  l.m().hoverImages = true;  // alone it needs no monitor
  EXPECT_EQ(l.input.installed(), 0);
  // Read just before the next switch changes, to show that the change itself raises the number. A
  // read begun under an older generation counts as cancelled.
  const qint64 generation = l.parts().lens().hoverGeneration;
  l.m().hoverVideo = true;
  EXPECT_EQ(l.input.installed(), 1);
  EXPECT_GT(l.parts().lens().hoverGeneration, generation);  // any change cancels a hover read

  // The contract pill watching a browser in front: a scroll elsewhere reaches it, and switching
  // it off stops it.
  RunningApplication browser;
  browser.pid = 77;
  browser.bundleIdentifier = QStringLiteral("chromium.desktop");
  l.workspace.frontmost = browser;
  l.m().xContracts = true;
  // The pill learns of the front app by polling, so time must pass before its source becomes the
  // browser's pid.
  l.run(0.1);
  ASSERT_EQ(l.parts().xPanel().source, 77);
  const qint64 watching = l.parts().xPanel().generation;
  // The scroll must raise the pill's generation as it does the lens's, dropping whatever was being
  // read at the old scroll position.
  l.input.scroll();
  EXPECT_GT(l.parts().xPanel().generation, watching);
  l.m().xContracts = false;
  EXPECT_FALSE(l.parts().xPanel().source);
  l.m().hoverVideo = false;
  // hoverImages is still on here, yet the monitor goes: scanning images does not hold it by
  // itself.
  EXPECT_EQ(l.input.installed(), 0);
}

TEST(Controller, ScrollsOverThePanelAreNotSeenAsScrollsElsewhere) {
  Launch l;  // the panel shows the Switch page
  l.m().hoverDEX = true;
  ASSERT_EQ(l.input.installed(), 1);
  const qint64 generation = l.parts().lens().hoverGeneration;
  // The middle of the panel's own geometry, so the scroll belongs to the panel and must leave the
  // hover read alone.
  l.input.setPointer(l.panel().geometry().center());
  l.input.scroll();
  EXPECT_EQ(l.parts().lens().hoverGeneration, generation);  // the hover read goes on

  // Forty points to the right of the panel's corner, clear of its frame, the same scroll counts as
  // elsewhere and cancels the read.
  l.input.setPointer(l.panel().geometry().topRight() + QPoint(40, 0));
  l.input.scroll();
  EXPECT_GT(l.parts().lens().hoverGeneration, generation);
}

TEST(Controller, LeavingTheDEXPageDropsItsState) {
  Launch l;
  Model& m = l.m();
  l.c->show(Page::dex);
  m.dex->query = "$WETH";
  m.dex->error = "x";
  m.dex->author = QStringLiteral("someone");
  m.dex->evidence = VerifiedPost{};
  m.dex->stage = DEXStage{DEXStage::Selection{}};
  // Assigning the page is enough to trigger the reset; no controller call is involved. Without a
  // looked-up target, the query, author, evidence and stage all go.
  m.page = Page::jump;
  EXPECT_EQ(m.dex->query.get(), QString());
  EXPECT_FALSE(m.dex->author.get());
  EXPECT_FALSE(m.dex->evidence);
  EXPECT_FALSE(m.dex->stage.get());

  // Once a target is set the page has something to return to, so leaving it keeps the state, shown
  // here by the error text.
  lookup(m, "0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");  // sets a target
  m.page = Page::dex;
  m.dex->error = "kept";
  m.page = Page::pulse;
  EXPECT_EQ(m.dex->error.get(), QStringLiteral("kept"));
}

TEST(Controller, TheScanStopsUnlessTheScannersDEXPageIsShowing) {
  Launch l;
  Model& m = l.m();
  m.page = Page::scanner;
  // A stop ends a projects lookup under way ("…") as unavailable.
  const auto stopped = [&] { return m.scanner->status.get() != QStringLiteral("…"); };
  m.scanner->status = QStringLiteral("…");
  // This marks the DEX page as opened from the scanner, which lets the scan outlive the page
  // change. The step to pulse at the end has no such link and stops it.
  m.fromScanner = true;
  m.page = Page::dex;  // opened from the scanner
  EXPECT_FALSE(stopped());
  m.page = Page::scanner;
  EXPECT_FALSE(stopped());
  // The scan is still running when this line is reached, as the two checks above show, so the stop
  // can only come from this change.
  m.page = Page::pulse;
  EXPECT_TRUE(stopped());
}

TEST(Controller, WindowPickerWritesTheStoreButNotTheField) {
  Launch l({"--background"});
  l.m().hoverDEX = true;
  HoverWindow::shared().waiting = true;
  // While the picker waits, the store already says false although the field still says true. The
  // field follows only when onStop runs.
  EXPECT_EQ(l.store.rawBoolean("hoverDEX"), false);
  EXPECT_TRUE(l.m().hoverDEX.get());
  HoverWindow::shared().waiting = false;
  // The shared window is no longer waiting at this point, so the stop ends hover reading in the
  // model and nothing process-wide stays changed for later tests.
  HoverWindow::shared().onStop();
  EXPECT_FALSE(l.m().hoverDEX.get());
}

TEST(Controller, EdgeDrops) {
  struct Case {
    const char* name;
    std::optional<DEXInput> input;
    bool dragDEX, scannerShowing, freeX;
    std::optional<Page> page;  // none: nothing happens
    QString review;
  };
  const DEXInput post = DEXInput::post("alice", "1790000000000000009");
  // A profile goes to the scanner and a token to the DEX page. A post goes to the scanner only if
  // that page is showing and the free reader is on; the next two rows each turn one of these off
  // and land on the DEX page.
  for (const Case& t : {Case{"off", DEXInput::token("$WETH"), false, false, false, std::nullopt, {}},
                        Case{"none", std::nullopt, true, false, false, std::nullopt, {}},
                        Case{"profile", DEXInput::profile("alice"), true, false, false, Page::scanner, "@alice"},
                        // The post's link is scanned: its author is the account on show.
                        Case{"post in free scanner", post, true, true, true, Page::scanner, "@alice"},
                        Case{"post elsewhere", post, true, false, true, Page::dex, {}},
                        Case{"post with paid reader", post, true, true, false, Page::dex, {}},
                        Case{"token", DEXInput::token("$WETH"), true, false, false, Page::dex, {}}}) {
    Launch l({"--background"});
    l.m().dragDEX = t.dragDEX;
    l.m().scanner->freeX = t.freeX;
    // The panel is shown for the scanner rows alone, so in the others a visible panel afterwards
    // can only come from the drop.
    if (t.scannerShowing) l.c->show(Page::scanner);
    l.parts().dragEdge().receive(t.input);
    if (!t.page) {
      // An ignored drop must leave the panel as it was and stage nothing on the DEX page.
      EXPECT_EQ(l.visible(), t.scannerShowing) << t.name;
      EXPECT_FALSE(l.m().dex->stage.get()) << t.name;
      continue;
    }
    EXPECT_TRUE(l.visible()) << t.name;
    EXPECT_EQ(l.m().page.get(), *t.page) << t.name;
    // For the DEX rows the expected text is empty, which also proves that the drop did not leak
    // into the scanner's field.
    EXPECT_EQ(l.m().scanner->input.get(), t.review) << t.name;
  }
}

TEST(Controller, ContractPillOpensOnlyWhileThePanelIsHidden) {
  Launch l({"--background"});
  l.parts().xPanel().open(DEXInput::token("$WETH"));
  EXPECT_FALSE(l.visible());  // contract detection is off
  l.m().xContracts = true;
  // With detection on and the panel showing, the same call must not take the user off the page
  // they are reading.
  l.c->show(Page::pulse);
  l.parts().xPanel().open(DEXInput::token("$WETH"));
  EXPECT_EQ(l.m().page.get(), Page::pulse);
  // Hiding the panel is the last condition: the third call, with the same token, now opens the DEX
  // page and fills its query.
  l.c->hide();
  l.parts().xPanel().open(DEXInput::token("$WETH"));
  EXPECT_EQ(l.m().page.get(), Page::dex);
  EXPECT_EQ(l.m().dex->query.get(), QStringLiteral("$WETH"));
}

// The DEX flow reaches the scanner only through the model's AppActions, which the app answers.
TEST(Controller, AProfileForTheDEXPageGoesToTheScannerPage) {
  Launch l({"--background"});
  acceptDEX(l.m(), DEXInput::profile("alice"));
  EXPECT_EQ(l.m().scanner->input.get(), QStringLiteral("@alice"));
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  EXPECT_TRUE(l.visible());
  // The profile was handed over whole, so the DEX page is left without a stage of its own.
  EXPECT_FALSE(l.m().dex->stage.get());
}

TEST(Controller, TheDEXPagesMentionsShortcutFollowsTheDorEREdSwitch) {
  // Nothing may leave the machine: DorEREd is a closed local port here.
  const ScannerHosts before = ScannerHosts::current();
  ScannerHosts local = before;
  local.dorEREd = QUrl(QStringLiteral("http://127.0.0.1:9"));
  ScannerHosts::set(local);
  Launch l({"--background"});
  l.m().scanner->topEnabled = false;
  // An empty answer means the shortcut is not offered; with topEnabled set, the same symbol comes
  // back.
  EXPECT_FALSE(l.m().app.mentionSymbol(QStringLiteral("WETH")));
  l.m().scanner->topEnabled = true;
  EXPECT_EQ(l.m().app.mentionSymbol(QStringLiteral("WETH")), QStringLiteral("WETH"));
  // Starting from the DEX page makes the change to the scanner page visible in the check that
  // follows.
  l.m().app.openPage(Page::dex);
  l.m().app.showMentions(QStringLiteral("WETH"));
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  EXPECT_EQ(l.m().scanner->mentionSymbol.get(), QStringLiteral("WETH"));
  // The checks above are EXPECT, which does not leave the function on failure, so this line is
  // reached even then. An ASSERT added above it could skip the restore.
  ScannerHosts::set(before);
}

TEST(Controller, PanelActionsShowAndHideThePanel) {
  Launch l({"--background"});
  l.m().app.openPage(Page::sets);
  EXPECT_EQ(l.m().page.get(), Page::sets);
  EXPECT_TRUE(l.visible());
  l.m().app.dismiss();
  EXPECT_FALSE(l.visible());
}

}  // namespace

namespace {

TEST(Controller, ResizeTriggerRefitsOnlyAVisiblePanel) {
  Launch l;
  // With reduced motion the frame jumps instead of sliding, so a single turn of the loop is enough
  // to see the refit.
  l.workspace.setReduceMotion(true);
  // Read once for the trials below, so the assignments expected to refit must leave frame() itself
  // unchanged.
  const QRect target = l.c->frame();
  const QRect elsewhere = target.translated(40, 0);
  // Moves the panel off its place, makes one assignment, and reports whether the next turn of the
  // loop brought the panel back.
  auto refits = [&](auto assign) {
    l.panel().setGeometry(elsewhere);
    assign();
    EXPECT_EQ(l.panel().geometry(), elsewhere);  // delivered on the next turn of the loop
    QCoreApplication::processEvents();
    return l.panel().geometry() == target;
  };
  EXPECT_TRUE(refits([&] { l.m().track = "song"; }));
  EXPECT_TRUE(refits([&] { l.m().scanner->moreExamples = true; }));
  EXPECT_TRUE(refits([&] { l.m().proposedAsset = QStringLiteral("$AI"); }));
  EXPECT_FALSE(refits([&] { l.m().cursor = 3; }));  // not a trigger

  l.workspace.setReduceMotion(false);
  l.panel().setGeometry(elsewhere);
  l.m().expanded = QStringLiteral("/a");
  QCoreApplication::processEvents();
  EXPECT_EQ(l.panel().findChildren<QPropertyAnimation*>().size(), 1);  // slides over 0.18 s

  // A hidden panel must stay where it was put, even though the assignment to track is a trigger,
  // as shown above.
  l.c->hide();
  l.panel().setGeometry(elsewhere);
  l.m().track = "other";
  QCoreApplication::processEvents();
  EXPECT_EQ(l.panel().geometry(), elsewhere);
}

TEST(Controller, ResizesRetargetOneAnimation) {
  Launch l;
  l.workspace.setReduceMotion(false);
  // The panel starts 40 points off its place, so that the refit has a distance to slide.
  l.panel().setGeometry(l.c->frame().translated(40, 0));
  // Three triggers in one turn, as at launch or when the DEX page resets.
  l.m().expanded = QStringLiteral("/a");
  l.m().scanner->moreExamples = true;
  l.m().proposedAsset = QStringLiteral("$AI");
  QCoreApplication::processEvents();
  // One animation for three triggers shows that they are gathered into a single refit. Separate
  // slides would pull the same geometry against each other.
  auto animations = l.panel().findChildren<QPropertyAnimation*>();
  ASSERT_EQ(animations.size(), 1);
  EXPECT_EQ(animations[0]->state(), QAbstractAnimation::Running);
  EXPECT_EQ(animations[0]->endValue().toRect(), l.c->frame());

  l.m().right = true;  // a new target while the first slide runs
  l.m().expanded = QStringLiteral("/b");
  QCoreApplication::processEvents();
  // Looked up again to count: the running slide must have been given the new end, not joined by a
  // second one.
  animations = l.panel().findChildren<QPropertyAnimation*>();
  ASSERT_EQ(animations.size(), 1);
  EXPECT_EQ(animations[0]->state(), QAbstractAnimation::Running);
  // frame() is asked afresh here, after right has changed, so an animation still heading for the
  // earlier place would fail.
  EXPECT_EQ(animations[0]->endValue().toRect(), l.c->frame());

  l.workspace.setReduceMotion(true);  // the frame jumps, and no slide pulls it back
  l.m().expanded = QStringLiteral("/c");
  QCoreApplication::processEvents();
  // This reads the animation found earlier, so the object must outlive its stop and not be deleted
  // when it ends.
  EXPECT_EQ(animations[0]->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(l.panel().geometry(), l.c->frame());
}

TEST(Controller, PreferencesAskTheScreenCaptureAndQuit) {
  Launch l;
  Model& m = l.m();
  m.hoverVideo = true;
  settings::setScanImages(m, true);  // the display can be read
  EXPECT_TRUE(m.hoverImages.get());
  // The fake display starts out readable, so turning the switch on must not raise a request.
  EXPECT_EQ(l.capture.requests, 0);
  m.hoverImages = false;
  l.capture.granted = false;
  settings::setScanImages(m, true);  // asked once, refused
  // A refused request leaves the switch off and puts the reason in the notice.
  EXPECT_EQ(l.capture.requests, 1);
  EXPECT_FALSE(m.hoverImages.get());
  EXPECT_EQ(m.notice.get(), "Allow Screen Recording for Veltrax");
  // A grant given during the request takes effect in the same call, with no second attempt by the
  // user.
  l.capture.grantOnRequest = true;
  settings::setScanImages(m, true);
  EXPECT_TRUE(m.hoverImages.get());
  EXPECT_EQ(m.app.windowChosen(), HoverWindow::shared().active());

  // The hover block and the accessibility card stand on the Preferences page.
  m.page = Page::settings;
  Deck& deck = *l.parts().panel().findChild<Deck*>();
  deck.refresh();
  QWidget* page = deck.pageView(Page::settings);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(holdsA<HoverPreferences>(*page));
  EXPECT_TRUE(holdsA<AccessHelp>(*page));
  m.app.quit();
  // The fixture counts the request to quit, so the test process itself goes on running.
  EXPECT_EQ(l.quits, 1);
}

}  // namespace
