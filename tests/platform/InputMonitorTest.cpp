/*
 * Checks that a screen point counts as over the app's own window only while that window is shown
 * and contains the point.
 */
#include "platform/InputMonitor.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(InputMonitor, OnlyAVisibleWindowOfOursCountsAsUnderThePointer) {
  QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  window.setGeometry(100, 100, 200, 300);
  EXPECT_FALSE(InputMonitor::isOverOwnWindow({150, 150}));  // not shown yet
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    QPoint at;
    bool ours;
  };
  // The window covers x 100 to 299 and y 100 to 399, so 299,399 is its last pixel while 300 and
  // 400 lie outside.
  for (const Case& c : {Case{{150, 150}, true}, Case{{100, 100}, true}, Case{{299, 399}, true}, Case{{300, 150}, false},
                        Case{{150, 400}, false}, Case{{5, 5}, false}})
    EXPECT_EQ(InputMonitor::isOverOwnWindow(c.at), c.ours) << c.at.x() << "," << c.at.y();
  window.hide();
  EXPECT_FALSE(InputMonitor::isOverOwnWindow({150, 150}));
}

}  // namespace
