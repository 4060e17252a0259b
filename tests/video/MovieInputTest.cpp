/*
 * Pins down two pure decisions about input events: which action a key press stands for, and
 * whether an event counts as activity. Both tests are tables of plain values, so no window or
 * event object is needed. The near misses matter as much as the hits, since a key that is not
 * answered with pass would be taken from whatever has the focus.
 */
#include "video/MovieInput.h"

#include <gtest/gtest.h>

namespace {

using MovieInput::Key;

TEST(MovieInput, CtrlWClosesAndTheEditingKeysNeedATextField) {
  // These are X11's modifier bits as they arrive in the native state. Num Lock must not disturb a
  // shortcut, while Caps Lock turns Ctrl+W into pass.
  constexpr quint32 capsLock = 1u << 1, numLock = 1u << 4;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 native;
    bool text;
    Key action;
  } cases[] = {
      {Qt::Key_W, Qt::ControlModifier, 0, false, Key::close},
      {Qt::Key_W, Qt::ControlModifier, numLock, true, Key::close},
      {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, 0, false, Key::pass},
      {Qt::Key_W, Qt::ControlModifier, capsLock, false, Key::pass},
      {Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, 0, false, Key::pass},
      {Qt::Key_W, Qt::MetaModifier, 0, false, Key::pass},
      {Qt::Key_W, Qt::NoModifier, 0, false, Key::pass},
      {Qt::Key_V, Qt::ControlModifier, 0, true, Key::paste},
      {Qt::Key_V, Qt::ControlModifier, 0, false, Key::pass},
      {Qt::Key_C, Qt::ControlModifier, 0, true, Key::copy},
      {Qt::Key_A, Qt::ControlModifier, 0, true, Key::selectAll},
      {Qt::Key_X, Qt::ControlModifier, 0, true, Key::cut},
      {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, 0, true, Key::pass},
      {Qt::Key_Q, Qt::ControlModifier, 0, true, Key::pass},
  };
  // Closing ignores the text flag; the four editing actions need it, so Ctrl+V without a text
  // field passes.
  for (const auto& c : cases)
    EXPECT_EQ(MovieInput::key(c.key, c.modifiers, c.native, c.text), c.action) << c.key << ' ' << c.modifiers.toInt();
}

TEST(MovieInput, WhatCountsAsActivity) {
  // As in Qt's mouse events, button is the one that changed and buttons are those still held. A
  // release therefore has NoButton in buttons, and a move has NoButton in button.
  const struct {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    int key;
    bool activity;
  } cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 0, true},
      {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 0, true},
      {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, 0, false},
      {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 0, true},
      {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 0, false},
      {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 0, true},
      {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 0, true},
      {QEvent::MouseMove, Qt::NoButton, Qt::RightButton, 0, false},
      {QEvent::KeyPress, Qt::NoButton, Qt::NoButton, Qt::Key_Space, true},
      {QEvent::KeyPress, Qt::NoButton, Qt::NoButton, Qt::Key_Shift, false},
      {QEvent::KeyRelease, Qt::NoButton, Qt::NoButton, Qt::Key_Space, false},
      {QEvent::Wheel, Qt::NoButton, Qt::NoButton, 0, true},
      {QEvent::Enter, Qt::NoButton, Qt::NoButton, 0, true},
      {QEvent::Leave, Qt::NoButton, Qt::NoButton, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MovieInput::activity(c.type, c.button, c.buttons, c.key), c.activity) << int(c.type) << ' ' << c.key;
}

}  // namespace
