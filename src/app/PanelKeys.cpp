// Keys of the panel. Escape, the editing shortcuts and the Switch-list keys come with the
// keyboard handling; until then every key goes on to the focused control.
#include "app/Controller.h"

bool Controller::handle(int key, Qt::KeyboardModifiers modifiers) {
  (void)key, (void)modifiers;
  transient = false;
  return false;
}
