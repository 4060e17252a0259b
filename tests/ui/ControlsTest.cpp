// The shared painted controls as a screen reader meets them.
#include "ui/Controls.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

TEST(Controls, APlainToolTipReachesScreenReadersWithoutItsMarkup) {
  PlainButton button;
  const QString outside = QStringLiteral("<b>Alpha</b> & Co");
  setPlainToolTip(&button, outside);
  EXPECT_EQ(button.toolTip(), QStringLiteral("<qt>&lt;b&gt;Alpha&lt;/b&gt; &amp; Co</qt>"));
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&button);
  ASSERT_TRUE(access);
  EXPECT_EQ(access->text(QAccessible::Description), outside);
}

}  // namespace
