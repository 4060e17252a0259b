#pragma once
// What the player window does with a key or a pointer event, apart from any widget.

#include <QEvent>
#include <Qt>

namespace MovieInput {

enum class Key { pass, close, paste, copy, selectAll, cut };

// Ctrl alone (no Shift, Alt, Meta, and no Caps Lock, which X reports only in the native
// modifiers' Lock bit) with W closes the player, and with V, C, A or X edits the focused text
// field; any other key, or those letters without a text field, goes on to the focused widget.
Key key(int key, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers, bool textFocus);

// Whether an event counts as the user's activity in the window: presses of the left or right
// button, the left button's release, moves (also while the left button drags), key presses other
// than lone modifiers, the wheel, and the pointer entering. A right or middle release, a key
// release and a modifier key are not.
bool activity(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int key);

}  // namespace MovieInput
