// The shared painted controls as a screen reader meets them.
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tool tip must show markup from outside as literal text, so it arrives escaped inside a <qt>
// wrapper, with & as &amp;. The accessible description has to hold the original string, or a
// screen reader would read the escapes aloud.
TEST(Controls, APlainToolTipReachesScreenReadersWithoutItsMarkup) {
  PlainButton button;
  const QString outside = QStringLiteral("<b>Alpha</b> & Co");
  setPlainToolTip(&button, outside);
  EXPECT_EQ(button.toolTip(), QStringLiteral("<qt>&lt;b&gt;Alpha&lt;/b&gt; &amp; Co</qt>"));
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&button);
  ASSERT_TRUE(access);
  EXPECT_EQ(access->text(QAccessible::Description), outside);
}

// Cut to its lines on screen, the text reaches a screen reader whole, as a label's.
TEST(Controls, ClampedTextReadsAsALabelOfItsWholeText) {
  ClampedText text(1);
  text.resize(60, 20);
  const QString whole = QStringLiteral("Music player not answering");
  text.setText(whole);
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&text);
  ASSERT_TRUE(access);
  EXPECT_EQ(access->role(), QAccessible::StaticText);
  EXPECT_EQ(access->text(QAccessible::Name), whole);
  // The interface obtained earlier is asked again, so the name has to follow the text, also when
  // it becomes empty.
  text.setText(QString());
  EXPECT_EQ(access->text(QAccessible::Name), QString());
}

// Counts ring-coloured pixels in a grab of the button after each kind of focus: none without focus
// or after a mouse click, a full outline after Tab.
TEST(Controls, TheFocusRingShowsOnlyForTheKeyboard) {
  QWidget window;
  auto* button = new PlainButton(&window);
  button->label(QStringLiteral("Library"), uiFont(14));
  button->pad = QMargins(6, 4, 6, 4);
  button->resize(button->sizeHint());
  auto* other = new PlainButton(&window);
  other->move(0, 40);
  window.resize(200, 80);
  window.show();
  // Keyboard focus needs an active window, so the test stops here if activation fails.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto ringPixels = [&] {
    const QImage image = button->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // A pixel counts when red and blue lie within 40 of the ember colour and green is above
        // 120.
        n += std::abs(c.red() - ember().red()) < 40 && std::abs(c.blue() - ember().blue()) < 40 && c.green() > 120;
      }
    return n;
  };
  EXPECT_EQ(ringPixels(), 0);
  button->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(button->hasFocus());
  EXPECT_EQ(ringPixels(), 0);
  // Focus has to leave the button first: setting it on a widget that already has it would bring no
  // new focus event with the Tab reason.
  other->setFocus(Qt::TabFocusReason);
  button->setFocus(Qt::TabFocusReason);
  // More pixels than the button's perimeter means an outline thicker than one pixel, not a few
  // stray matches.
  EXPECT_GT(ringPixels(), 2 * (button->width() + button->height()));
}

}  // namespace
