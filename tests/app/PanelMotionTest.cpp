// The panel's slides and the end of a hide alone, on the fake clock.
#include "app/PanelMotion.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Motion {
  FakeClock clock;
  PanelMotion motion{clock};
  std::vector<double> steps;
  int hidden = 0;

  void hide(bool animate, double to = 317) {
    motion.hide(
        animate, 0, to, [this](double v) { steps.push_back(v); },
        [this] {
          EXPECT_TRUE(motion.closing());  // a hide set off from here is no second one
          ++hidden;
        });
  }
  void run(double seconds) { clock.advance(Seconds(seconds)); }
};

TEST(PanelMotion, TheSlideInEasesToRestOnTheClock) {
  Motion t;
  t.motion.slideInFrom(-317, [&](double v) { t.steps.push_back(v); });
  EXPECT_TRUE(t.motion.sliding());
  t.run(0.1);
  ASSERT_FALSE(t.steps.empty());
  EXPECT_GT(t.steps.back(), -317 * 0.3);  // an ease-out: most of the way after a third of the time
  EXPECT_LT(t.steps.back(), 0);
  t.run(0.21);
  EXPECT_EQ(t.steps.back(), 0);
  EXPECT_FALSE(t.motion.sliding());
}

TEST(PanelMotion, AHideEndsJustAfterItsSlideOut) {
  Motion t;
  t.hide(true);
  EXPECT_TRUE(t.motion.closing());
  t.run(0.14);
  EXPECT_EQ(t.steps.back(), 317);
  EXPECT_EQ(t.hidden, 0);
  t.run(0.004);
  EXPECT_EQ(t.hidden, 0);
  t.run(0.001);
  EXPECT_EQ(t.hidden, 1);
  EXPECT_FALSE(t.motion.closing());

  Motion still;
  still.hide(false);
  EXPECT_EQ(still.hidden, 1);  // at once
  EXPECT_TRUE(still.steps.empty());
  EXPECT_FALSE(still.motion.closing());
}

TEST(PanelMotion, AShowDuringTheSlideOutKeepsThePanel) {
  Motion t;
  const qint64 before = t.motion.show();
  t.hide(true);
  EXPECT_FALSE(t.motion.current(before));
  t.run(0.05);
  const qint64 again = t.motion.show();
  t.motion.stop();
  EXPECT_FALSE(t.motion.closing());
  EXPECT_TRUE(t.motion.current(again));
  const size_t steps = t.steps.size();
  t.run(0.5);
  EXPECT_EQ(t.hidden, 0);
  EXPECT_EQ(t.steps.size(), steps);  // the slide out stopped where it was
}

}  // namespace
