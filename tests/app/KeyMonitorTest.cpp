#include "app/KeyMonitor.h"
#include "app/Panel.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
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
    monitor = std::make_unique<KeyMonitor>(
        panel,
        [this](int key, Qt::KeyboardModifiers) {
          keys.push_back(key);
          return consume;
        },
        [this](quint32 code) { return places.value(code, Qt::Key_unknown); });
  }
  // The US keys at the places of a few X keycodes.
  QHash<quint32, Qt::Key> places{{10, Qt::Key_1},     {11, Qt::Key_2}, {12, Qt::Key_3}, {58, Qt::Key_M},
                                 {59, Qt::Key_Comma}, {39, Qt::Key_S}, {29, Qt::Key_Y}};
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

// Shift, and layouts that print other characters there, leave the digit row and the comma their
// place; every other key keeps the character it types.
TEST(KeyMonitor, TheDigitRowAndTheCommaGoByTheirPlace) {
  struct Case {
    const char* press;
    int key;  // as Qt reads it
    quint32 code;
    Qt::KeyboardModifiers modifiers;
    int heard;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const Case cases[] = {
      {"Ctrl+1", Qt::Key_1, 10, ctrl, Qt::Key_1},
      {"Ctrl+Shift+1", Qt::Key_Exclam, 10, ctrlShift, Qt::Key_1},
      {"Ctrl+Shift+2", Qt::Key_At, 11, ctrlShift, Qt::Key_2},
      {"Ctrl+Shift+3", Qt::Key_NumberSign, 12, ctrlShift, Qt::Key_3},
      {"Ctrl+Shift+comma", Qt::Key_Less, 59, ctrlShift, Qt::Key_Comma},
      {"French Ctrl+&", Qt::Key_Ampersand, 10, ctrl, Qt::Key_1},
      {"French Ctrl+Shift+2", Qt::Key_2, 11, ctrlShift, Qt::Key_2},
      {"French Ctrl+; beside the comma", Qt::Key_Semicolon, 59, ctrl, Qt::Key_Comma},
      {"French Ctrl+comma", Qt::Key_Comma, 58, ctrl, Qt::Key_Comma},
      {"Ctrl+Shift+S", Qt::Key_S, 39, ctrlShift, Qt::Key_S},
      {"German Ctrl+Z at the US Y", Qt::Key_Z, 29, ctrl, Qt::Key_Z},
      {"a key of no known place", Qt::Key_Escape, 9, Qt::NoModifier, Qt::Key_Escape},
  };
  PanelWithField p;
  ASSERT_TRUE(p.activate());
  p.consume = true;
  for (const Case& c : cases) {
    p.keys.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.code, 0, 0);
    QCoreApplication::sendEvent(p.panel.windowHandle(), &press);
    EXPECT_EQ(p.keys, std::vector<int>{c.heard}) << c.press;
  }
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
