#pragma once
// The one look of every menu the app shows, dark as the panel: the tray's command menu, the rows'
// and pages' menus, and the edit menus Qt builds for text fields. A menu is a window of its own
// and inherits no palette from the widget it opens over, so each menu takes the look as Qt first
// polishes it, from one filter on the application.

#include <QString>

class QMenu;

namespace MenuLook {
// The menus' style sheet, in the theme's colours.
QString styleSheet();
void apply(QMenu& menu);
// From now on every menu takes the look. Needs the application object; a second call does nothing.
void install();
}  // namespace MenuLook
