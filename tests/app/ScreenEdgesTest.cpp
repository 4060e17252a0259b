// The screen-edge rule and drag tracking on the edge timer, with a fake pointer and clock.
#include "app/LaunchFixture.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr double tick = 0.085;
const QPoint leftMiddle(0, 450);
const QPoint rightMiddle(1439, 450);
const QPoint away(700, 450);

struct Edges : Launch {
  Edges() : Launch({"--background"}) { m().edges = true; }
  // Rests the pointer for `ticks` edge ticks.
  void rest(QPoint at, int ticks, Qt::MouseButtons buttons = Qt::NoButton) {
    input.setPointer(at, buttons);
    run(tick * ticks);
  }
  // Whether the edge tick read the pointer at each of the next `ticks` periods, or at none.
  bool keepsTicking(int ticks = 4) {
    const int before = input.reads;
    run(tick * ticks);
    return input.reads >= before + ticks;
  }
  bool resting(int ticks = 4) {
    const int before = input.reads;
    run(tick * ticks);
    return input.reads == before;
  }
};

TEST(ScreenEdges, ADwellAtTheLeftEdgeOpensTheSwitchPageOnce) {
  Edges l;
  l.rest(leftMiddle, 3);
  EXPECT_FALSE(l.visible());  // armed at the first sample, 0.17 s ago
  l.rest(leftMiddle, 1);
  ASSERT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::jump);
  EXPECT_FALSE(l.m().right.get());
  EXPECT_EQ(l.windowing.activations, 0);  // an edge never takes the focus
  l.c->hide();
  l.rest(leftMiddle, 10);
  EXPECT_FALSE(l.visible());  // the same stay fires once
  l.rest(away, 1);
  l.rest(leftMiddle, 4);
  EXPECT_TRUE(l.visible());
}

TEST(ScreenEdges, WhereAndHowThePointerRests) {
  struct Case {
    const char* name;
    QPoint at;
    Qt::MouseButtons buttons;
    bool opens;
  };
  for (const Case& t :
       {Case{"second pixel from the left", {1, 450}, Qt::NoButton, true},
        Case{"third pixel", {2, 450}, Qt::NoButton, false}, Case{"top 14 % of the edge", {0, 125}, Qt::NoButton, false},
        Case{"just inside the middle part", {0, 127}, Qt::NoButton, true},
        Case{"a button held: a drag along the edge", leftMiddle, Qt::LeftButton, false},
        Case{"right edge", rightMiddle, Qt::NoButton, true},
        Case{"second pixel from the right", {1438, 450}, Qt::NoButton, true}}) {
    Edges l;
    l.rest(t.at, 5, t.buttons);
    EXPECT_EQ(l.visible(), t.opens) << t.name;
  }
}

TEST(ScreenEdges, TheRightEdgeOpensThePulsePageUnlessThePointerMovedOn) {
  Edges l;
  l.rest(rightMiddle, 4);
  ASSERT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::pulse);
  EXPECT_TRUE(l.m().right.get());

  Edges moved;
  moved.m().followX = true;
  moved.rest(rightMiddle, 3);
  // The front tab is read, and by then the pointer is 6 pt from the edge.
  bool looked = false;
  moved.c->evaluateEdge(
      rightMiddle, Qt::NoButton, moved.clock.now() + std::chrono::milliseconds(100),
      [&]() -> QCoro::Task<ProfileEdge::Match> {
        looked = true;
        co_return ProfileEdge::Match{ProfileEdge::Match::Kind::profile, QStringLiteral("alice"), {}};
      },
      [] {
        return PointerState{QPoint(1433, 450), Qt::NoButton};
      });
  EXPECT_TRUE(looked);
  EXPECT_FALSE(moved.visible());
}

TEST(ScreenEdges, AProfileInTheFrontTabOpensTheScannerAtTheEdge) {
  Edges l;
  l.m().followX = true;
  l.rest(rightMiddle, 3);
  l.c->evaluateEdge(
      rightMiddle, Qt::NoButton, l.clock.now() + std::chrono::milliseconds(100),
      []() -> QCoro::Task<ProfileEdge::Match> {
        co_return ProfileEdge::Match{ProfileEdge::Match::Kind::profile, QStringLiteral("alice"), {}};
      },
      [] {
        return PointerState{QPoint(1437, 450), Qt::NoButton};
      });
  ASSERT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  EXPECT_TRUE(l.m().right.get());
  EXPECT_EQ(l.m().scanner->input.get(), QStringLiteral("@alice"));
  EXPECT_EQ(l.windowing.activations, 0);
}

TEST(ScreenEdges, AnEdgePanelClosesHalfASecondAfterThePointerLeaves) {
  Edges l;
  l.rest(leftMiddle, 4);
  ASSERT_TRUE(l.visible());
  // Never entered: it stays while the pointer stays in the band.
  l.rest(QPoint(0, 300), 20);
  EXPECT_TRUE(l.visible());
  // Inside, then just beyond the 18 pt margin.
  const QRect frame = l.panel().geometry();
  l.rest(frame.center(), 2);
  l.rest(QPoint(frame.right() + 10, frame.center().y()), 10);
  EXPECT_TRUE(l.visible());  // within the margin
  l.rest(QPoint(frame.right() + 30, frame.center().y()), 6);
  EXPECT_TRUE(l.visible());  // 0.425 s outside
  l.rest(QPoint(frame.right() + 30, frame.center().y()), 1);
  EXPECT_FALSE(l.visible());
}

TEST(ScreenEdges, AnEdgePanelStaysWhileTypingOrAfterAKey) {
  struct Case {
    const char* name;
    std::function<void(Launch&)> act;
  };
  for (const Case& t : {Case{"query", [](Launch& l) { l.m().query = QStringLiteral("te"); }},
                        Case{"set name", [](Launch& l) { l.m().draft = QStringLiteral("Work"); }},
                        Case{"any key", [](Launch& l) { l.c->handle(Qt::Key_A, Qt::NoModifier); }}}) {
    Edges l;
    l.rest(leftMiddle, 4);
    ASSERT_TRUE(l.visible()) << t.name;
    l.rest(l.panel().geometry().center(), 1);
    t.act(l);
    l.rest(away + QPoint(400, 0), 12);
    EXPECT_TRUE(l.visible()) << t.name;
  }
}

TEST(ScreenEdges, APanelOpenedAnyOtherWayNeverClosesOnPointerMoves) {
  Edges l;
  l.c->toggle();
  l.rest(l.panel().geometry().center(), 1);
  l.rest(away + QPoint(400, 0), 20);
  EXPECT_TRUE(l.visible());
}

TEST(ScreenEdges, EdgesOffDisarmsCompletely) {
  Edges l;
  l.rest(leftMiddle, 3);
  l.m().edges = false;
  l.rest(leftMiddle, 1);
  l.m().edges = true;
  l.rest(leftMiddle, 1);
  EXPECT_FALSE(l.visible());  // a fresh dwell starts
  l.rest(leftMiddle, 3);
  EXPECT_TRUE(l.visible());
}

TEST(ScreenEdges, WhatTheTickLeavesAlone) {
  Edges l;
  l.m().scanner->connectingBrowser = true;
  l.rest(leftMiddle, 6);
  EXPECT_FALSE(l.visible());
  l.m().scanner->connectingBrowser = false;
  l.parts().dragEdge().active = true;  // a drag is tracked at the edge
  l.rest(leftMiddle, 6);
  EXPECT_FALSE(l.visible());
  EXPECT_FALSE(l.parts().edgeRule().armed());
}

TEST(ScreenEdges, TheEdgeTickRestsUntilPointerInputWhileItHasNothingToDecide) {
  // The edges on, the pointer away from them, no panel and no feature on.
  Edges l;
  l.input.setPointer(away);
  l.run(tick * 2);
  ASSERT_TRUE(l.input.waitingForInput());
  const int resting = l.input.reads;
  l.run(tick * 30);
  EXPECT_EQ(l.input.reads, resting);

  // Input wakes it, and the first tick reads the pointer at once: the dwell is timed from the
  // pointer's arrival. The dwell keeps it ticking.
  l.input.setPointer(leftMiddle);
  l.run(0.001);
  EXPECT_EQ(l.input.reads, resting + 1);
  EXPECT_TRUE(l.parts().edgeRule().armed());
  l.run(tick * 2);
  EXPECT_FALSE(l.input.waitingForInput());
  EXPECT_FALSE(l.visible());
  l.run(tick);  // 0.256 s after the arrival
  EXPECT_TRUE(l.visible());

  // The panel keeps it ticking until the pointer has left and the panel closed; then it rests.
  l.rest(away, 8);
  EXPECT_FALSE(l.visible());
  EXPECT_TRUE(l.input.waitingForInput());

  // A panel hidden with the pointer still at the edge, which opens it once a stay: nothing to
  // time until the pointer moves.
  l.rest(leftMiddle, 4);
  ASSERT_TRUE(l.visible());
  l.c->hide();
  l.run(tick * 2);
  EXPECT_TRUE(l.input.waitingForInput());

  // A press resumes it, as a drag may start.
  const int beforePress = l.input.reads;
  l.rest(leftMiddle, 3, Qt::LeftButton);
  EXPECT_GE(l.input.reads, beforePress + 3);
  EXPECT_FALSE(l.input.waitingForInput());

  // With the edges off, the same.
  Edges off;
  off.m().edges = false;
  off.input.setPointer(leftMiddle);
  off.run(tick * 2);
  ASSERT_TRUE(off.input.waitingForInput());
  // Switching the edges on at rest looks at the pointer again.
  off.m().edges = true;
  off.run(tick * 5);
  EXPECT_TRUE(off.visible());
}

TEST(ScreenEdges, WhileThePointerMovesTheTickKeepsItsPeriod) {
  Edges l;
  l.input.setPointer(away);
  l.run(tick * 2);
  ASSERT_TRUE(l.input.waitingForInput());
  const int resting = l.input.reads;
  // A device reports every 10 ms; each report ends a rest.
  for (int i = 1; i <= 50; ++i) {
    l.input.setPointer(away + QPoint(i, 0));
    l.run(0.01);
  }
  EXPECT_GE(l.input.reads, resting + 5);
  EXPECT_LE(l.input.reads, resting + 7);
}

TEST(ScreenEdges, FeaturesKeepTheTickOnlyWhileTheyDecide) {
  RunningApplication browser;
  browser.pid = 77;
  browser.bundleIdentifier = QStringLiteral("chromium.desktop");
  RunningApplication editor;
  editor.pid = 88;
  editor.bundleIdentifier = QStringLiteral("org.gnome.TextEditor.desktop");

  // The contract pill reads a watched browser in front about once a second; with another
  // application in front it has nothing to read until the front changes.
  Edges pill;
  pill.workspace.frontmost = browser;
  pill.m().xContracts = true;
  pill.input.setPointer(away);
  EXPECT_TRUE(pill.keepsTicking());
  EXPECT_EQ(pill.parts().xPanel().source, 77);
  pill.workspace.activate(editor);
  pill.run(tick * 2);
  EXPECT_TRUE(pill.resting());
  pill.workspace.activate(browser);
  EXPECT_TRUE(pill.keepsTicking());
  EXPECT_EQ(pill.parts().xPanel().source, 77);

  // Hover mode times the pointer's rest and reads there once; then it waits for a move.
  Edges hover;
  hover.workspace.frontmost = editor;
  hover.m().hoverDEX = true;
  hover.input.setPointer(away);
  EXPECT_TRUE(hover.keepsTicking(2));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        hover.run(tick);
        return hover.input.waitingForInput();
      },
      5000));
  EXPECT_TRUE(hover.resting());
  EXPECT_TRUE(hover.parts().lens().dwell.fired);
  hover.input.setPointer(away + QPoint(40, 0));
  EXPECT_TRUE(hover.keepsTicking(2));
}

TEST(ScreenEdges, TheDropEdgePausesOverTheScannerStart) {
  Edges l;
  l.m().dragDEX = true;
  l.c->show(Page::scanner);
  l.input.setPointer(l.panel().geometry().center(), Qt::LeftButton);  // a drag over the panel
  l.run(tick * 2);
  EXPECT_FALSE(l.parts().dragEdge().tracking);
  l.input.setPointer(away - QPoint(400, 0), Qt::LeftButton);
  l.run(0.05);
  EXPECT_TRUE(l.parts().dragEdge().tracking);
}

TEST(ScreenEdges, TheDragTickRunsFromAPressUntilTheButtonsAreUp) {
  Edges l;
  auto dragTicking = [&] { return l.clock.repeating().size() == 3; };
  l.input.setPointer(away);
  l.run(tick);
  EXPECT_FALSE(dragTicking());  // stopped at its first idle tick
  l.input.setPointer(away, Qt::LeftButton);
  l.run(tick);
  EXPECT_TRUE(dragTicking());
  l.run(0.2);
  EXPECT_TRUE(dragTicking());  // the whole press long
  l.input.setPointer(away);    // released with no drop target shown
  l.run(0.05);
  EXPECT_FALSE(dragTicking());
}

}  // namespace
