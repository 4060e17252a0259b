// The screen-edge rule alone: samples of a scripted pointer at the edge tick's pace on a fake clock.
#include "app/EdgeRule.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = EdgeAction::Kind;

constexpr Seconds tick{0.085};
const QRect screen(0, 0, 1440, 900);
const QPoint leftMiddle(0, 450);
const QPoint rightMiddle(1439, 450);
const QPoint away(700, 450);

struct Rule {
  FakeClock clock;
  EdgeRule rule;
  EdgeSample sample{.screen = screen};

  // Samples the pointer at `at` once a tick for `ticks` ticks; what the rule asked for, in order.
  std::vector<Kind> rest(QPoint at, int ticks) {
    std::vector<Kind> asked;
    sample.pointer = at;
    for (int i = 0; i < ticks; ++i) {
      const EdgeAction action = rule.step(sample, clock.now());
      if (action.kind != Kind::none) asked.push_back(action.kind);
      clock.advance(tick);
    }
    return asked;
  }
};

TEST(EdgeRule, ARestLongerThanTheDwellOpensOncePerRest) {
  Rule r;
  EXPECT_TRUE(r.rest(leftMiddle, 3).empty());  // armed at the first sample, 0.17 s ago at the third
  EXPECT_EQ(r.rest(leftMiddle, 1), std::vector<Kind>{Kind::openLeft});
  EXPECT_TRUE(r.rest(leftMiddle, 10).empty());
  r.rest(away, 1);
  EXPECT_EQ(r.rest(leftMiddle, 4), std::vector<Kind>{Kind::openLeft});

  // A held button, or the other side, starts the rest anew.
  Rule held;
  held.rest(leftMiddle, 2);
  held.sample.buttons = Qt::LeftButton;
  EXPECT_TRUE(held.rest(leftMiddle, 4).empty());
  EXPECT_FALSE(held.rule.armed());
  held.sample.buttons = Qt::NoButton;
  held.rest(leftMiddle, 2);
  EXPECT_EQ(held.rest(rightMiddle, 4), std::vector<Kind>{Kind::openRight});
}

TEST(EdgeRule, TheRightEdgeReadsTheFrontTabOneReadAtATime) {
  Rule r;
  r.sample.followX = true;
  const EdgeAction first = [&] {
    r.rest(rightMiddle, 3);
    return r.rule.step(r.sample, r.clock.now());
  }();
  EXPECT_EQ(first, (EdgeAction{Kind::readTab, screen}));
  EXPECT_TRUE(r.rule.readingFrontTab());
  r.rest(away, 1);
  EXPECT_TRUE(r.rest(rightMiddle, 6).empty());  // a second rest while the read runs
  r.rule.tabRead();
  r.rest(away, 1);
  EXPECT_EQ(r.rest(rightMiddle, 4), std::vector<Kind>{Kind::readTab});

  struct Case {
    QPoint at;
    Qt::MouseButtons buttons;
    bool still;
  };
  for (const Case& c : {Case{rightMiddle, Qt::NoButton, true}, Case{{1436, 450}, Qt::NoButton, true},
                        Case{{1433, 450}, Qt::NoButton, false}, Case{rightMiddle, Qt::LeftButton, false},
                        Case{{1439, 100}, Qt::NoButton, false}, Case{{1500, 450}, Qt::NoButton, false}})
    EXPECT_EQ(EdgeRule::stillAtRight(screen, c.at, c.buttons), c.still) << c.at.x() << ',' << c.at.y();
}

TEST(EdgeRule, AnEdgePanelHidesHalfASecondAfterThePointerLeftIt) {
  Rule r;
  r.rest(leftMiddle, 4);
  r.rule.shown(true);
  r.sample.panelShown = true;
  r.sample.panel = QRect(0, 120, 317, 614);
  EXPECT_TRUE(r.rest(QPoint(0, 300), 20).empty());  // never entered, still in the band
  r.rest(QPoint(150, 400), 2);
  EXPECT_TRUE(r.rest(QPoint(317 + 10, 400), 10).empty());  // within the margin
  EXPECT_TRUE(r.rest(QPoint(317 + 30, 400), 6).empty());   // outside since 0.425 s
  EXPECT_EQ(r.rest(QPoint(317 + 30, 400), 1), std::vector<Kind>{Kind::hide});

  // Typing holds it; a panel kept open, or opened another way, never hides here.
  for (const auto& hold : std::vector<std::function<void(Rule&)>>{[](Rule& t) { t.sample.typing = true; },
                                                                  [](Rule& t) { t.rule.keepOpen(); },
                                                                  [](Rule& t) { t.rule.shown(false); }}) {
    Rule t;
    t.rule.shown(true);
    t.sample.panelShown = true;
    t.sample.panel = QRect(0, 120, 317, 614);
    t.rest(QPoint(150, 400), 1);
    hold(t);
    EXPECT_TRUE(t.rest(away + QPoint(400, 0), 20).empty());
  }
}

TEST(EdgeRule, EdgesOffDisarmsAndNoScreenChangesNothing) {
  Rule r;
  r.rest(leftMiddle, 3);
  r.sample.edgesOn = false;
  r.rest(leftMiddle, 1);
  EXPECT_FALSE(r.rule.armed());
  r.sample.edgesOn = true;
  EXPECT_TRUE(r.rest(leftMiddle, 3).empty());  // a fresh rest
  EXPECT_EQ(r.rest(leftMiddle, 1), std::vector<Kind>{Kind::openLeft});

  Rule between;
  between.rest(leftMiddle, 2);
  between.sample.screen = std::nullopt;
  EXPECT_TRUE(between.rest(leftMiddle, 6).empty());
  EXPECT_TRUE(between.rule.armed());  // armed from before, neither fired nor reset
}

}  // namespace
