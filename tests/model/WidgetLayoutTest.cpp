/*
 * Checks how a WidgetLayout is built from stored name lists and how move and toggle then change
 * it. Each test makes its own layouts.
 */
#include "model/WidgetLayout.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using W = OverviewWidget;

TEST(WidgetLayout, BuildsFromStoredListsKeepingEveryWidgetOnce) {
  struct Case {
    QStringList order, hidden;
    QList<W> expectedOrder;
    QSet<W> expectedHidden;
  };
  const QList<W> defaults{W::meters, W::activity, W::calendar, W::music};
  for (const Case& c : {
           Case{{}, {}, defaults, {}},
           Case{{"music", "Music", "music", "x", "calendar"},
                {"Calendar", "activity"},
                {W::music, W::calendar, W::meters, W::activity},
                {W::activity}},
           // Never all hidden: the meters come back.
           Case{{}, {"meters", "activity", "calendar", "music"}, defaults, {W::activity, W::calendar, W::music}},
       }) {
    // In the second case "Music" and "x" match no widget and the repeated "music" is dropped,
    // leaving music, calendar; the unnamed meters and activity follow in default order.
    const WidgetLayout layout(c.order, c.hidden);
    EXPECT_EQ(layout.order, c.expectedOrder) << c.order;
    EXPECT_EQ(layout.hidden, c.expectedHidden) << c.hidden;
  }
  EXPECT_EQ(overviewWidget("meters"), W::meters);
  EXPECT_EQ(overviewWidget("Meters"), std::nullopt);
}

TEST(WidgetLayout, MoveSwapsOnlyWithinTheList) {
  WidgetLayout layout;
  layout.move(W::meters, -1);
  layout.move(W::music, 1);
  // Both moves point past an end, so nothing changes.
  EXPECT_EQ(layout, WidgetLayout());
  layout.move(W::meters, 2);
  // Positions 0 and 2 are swapped; shifting would have put activity first.
  EXPECT_EQ(layout.order, (QList<W>{W::calendar, W::activity, W::meters, W::music}));
}

TEST(WidgetLayout, ToggleKeepsOneWidgetVisible) {
  WidgetLayout layout({}, {"activity", "calendar"});
  layout.toggle(W::music);
  EXPECT_EQ(layout.visible(), QList<W>{W::meters});
  layout.toggle(W::meters);  // the last visible one stays
  EXPECT_EQ(layout.visible(), QList<W>{W::meters});
  layout.toggle(W::calendar);
  EXPECT_EQ(layout.visible(), (QList<W>{W::meters, W::calendar}));
  // Compared as a list, so hiddenRaw must give this exact sequence.
  EXPECT_EQ(layout.hiddenRaw(), (QStringList{"activity", "music"}));
}

}  // namespace
