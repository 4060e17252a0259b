/*
 * Stateless rules that sort events: one maps a key press to a command, the other tells whether an
 * event counts as activity.
 */
#include "video/MovieInput.h"

namespace {

constexpr quint32 lockMask = 1u << 1;  // X's LockMask

// Pressed alone these do not count, but a letter typed with them arrives as its own key press and
// does.
bool modifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

}  // namespace

MovieInput::Key MovieInput::key(int key, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers, bool textFocus) {
  // An exact comparison, so Ctrl+Shift+W passes on; only the keypad flag is ignored.
  if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || (nativeModifiers & lockMask)) return Key::pass;
  switch (key) {
    case Qt::Key_W:
      return Key::close;
    case Qt::Key_V:
      return textFocus ? Key::paste : Key::pass;
    case Qt::Key_C:
      return textFocus ? Key::copy : Key::pass;
    case Qt::Key_A:
      return textFocus ? Key::selectAll : Key::pass;
    case Qt::Key_X:
      return textFocus ? Key::cut : Key::pass;
    default:
      return Key::pass;
  }
}

bool MovieInput::activity(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int key) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return button == Qt::LeftButton || button == Qt::RightButton;
    case QEvent::MouseButtonRelease:
      return button == Qt::LeftButton;
    case QEvent::MouseMove:
      // A move carries the buttons held: none or left alone counts, while right, or left and right
      // together, does not.
      return (buttons & ~Qt::LeftButton) == Qt::NoButton;
    case QEvent::KeyPress:
      return !modifierKey(key);
    case QEvent::Wheel:
    case QEvent::Enter:
      return true;
    default:
      return false;
  }
}
