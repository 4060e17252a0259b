#include "app/KeyMonitor.h"
#include "app/Panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct PanelWithField {
  Panel panel;
  QLineEdit* field = nullptr;
  std::vector<int> keys;
  bool consume = false;
  std::unique_ptr<KeyMonitor> monitor;

  PanelWithField() {
    // The field sits two containers deep, as the panel's search field does.
    auto* content = new QWidget;
    auto* row = new QWidget(content);
    (new QVBoxLayout(content))->addWidget(row);
    field = new QLineEdit(row);
    (new QVBoxLayout(row))->addWidget(field);
    panel.setContent(content);
    monitor = std::make_unique<KeyMonitor>(panel, [this](int key, Qt::KeyboardModifiers) {
      keys.push_back(key);
      return consume;
    });
  }
  bool activate() {
    panel.show();
    panel.activateWindow();
    if (!QTest::qWaitForWindowActive(&panel)) return false;
    field->setFocus();
    return true;
  }
  void press(Qt::Key key) { QTest::keyClick(panel.windowHandle(), key); }
};

TEST(KeyMonitor, EachPressReachesTheHandlerOnceBeforeTheFocusedField) {
  PanelWithField p;
  ASSERT_TRUE(p.activate());
  // The field ignores Down, which then travels up through its containers to the panel.
  p.press(Qt::Key_Down);
  EXPECT_EQ(p.keys, std::vector<int>{Qt::Key_Down});

  p.field->setText("ab");
  p.press(Qt::Key_Left);
  EXPECT_EQ(p.keys.size(), 2u);
  EXPECT_EQ(p.field->cursorPosition(), 1);  // not consumed: the field moved its cursor

  p.consume = true;
  p.press(Qt::Key_Left);
  EXPECT_EQ(p.keys.size(), 3u);
  EXPECT_EQ(p.field->cursorPosition(), 1);  // consumed before the field saw it
}

TEST(KeyMonitor, KeysReachTheHandlerWhileThePanelHoldsTheFocusThatItsWidgetsMissed) {
  PanelWithField p;
  ASSERT_TRUE(p.activate());
  // What a quick hide and show leaves on X: Qt's focus window is the panel, its widgets count no
  // active window.
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QGuiApplication::focusWindow(), p.panel.windowHandle());
  ASSERT_FALSE(p.panel.isActiveWindow());
  p.press(Qt::Key_Escape);
  EXPECT_EQ(p.keys, std::vector<int>{Qt::Key_Escape});
}

TEST(KeyMonitor, KeysOfAnotherWindowAreLeftAlone) {
  PanelWithField p;
  ASSERT_TRUE(p.activate());
  QWidget other;
  auto* otherField = new QLineEdit(&other);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  otherField->setFocus();
  QTest::keyClick(other.windowHandle(), Qt::Key_A);
  EXPECT_TRUE(p.keys.empty());
  EXPECT_EQ(otherField->text(), "a");
}

}  // namespace
