// The screen-edge rule and drag tracking on the edge timer, with a fake pointer and clock.
#include "app/LaunchFixture.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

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

TEST(ScreenEdges, TheEdgeTickRestsOnlyWhileTheEdgesAreOff) {
  // A pointer warped to the edge sends no input that would wake a resting tick.
  Edges l;
  l.input.setPointer(away);
  l.run(tick * 2);
  EXPECT_FALSE(l.input.waitingForInput());
  const int reads = l.input.reads;
  l.run(tick * 10);
  EXPECT_EQ(l.input.reads, reads + 10);  // one read a tick
  l.input.warpPointer(leftMiddle);
  l.run(tick * 3);
  EXPECT_FALSE(l.visible());
  l.run(tick);
  EXPECT_TRUE(l.visible());

  // With the edges off and nothing else to time, it waits for the next input.
  Edges off;
  off.m().edges = false;
  off.input.setPointer(leftMiddle);
  off.run(tick * 2);
  ASSERT_TRUE(off.input.waitingForInput());
  const int resting = off.input.reads;
  off.run(tick * 10);
  EXPECT_EQ(off.input.reads, resting);
  // A press resumes it, as a drag may start.
  off.input.setPointer(leftMiddle, Qt::LeftButton);
  off.run(tick * 3);
  EXPECT_GE(off.input.reads, resting + 3);
  off.input.setPointer(leftMiddle);
  off.run(tick * 2);
  // Switching the edges on at rest looks at the pointer again.
  off.m().edges = true;
  off.run(tick * 5);
  EXPECT_TRUE(off.visible());

  // With a hover feature on, the lens needs its ticks at rest too.
  Edges hover;
  hover.m().edges = false;
  hover.m().hoverDEX = true;
  hover.input.setPointer(away);
  hover.run(tick * 3);
  EXPECT_FALSE(hover.input.waitingForInput());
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
