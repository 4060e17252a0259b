/*
 * Gives menus the theme's look through an event filter on the application. The filter catches the
 * polish event Qt sends a widget before it is first shown and passes menus on to `apply`, so code
 * that opens a menu need not style it.
 */
#include "ui/MenuLook.h"

#include "ui/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace {

class Filter final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish)
      if (auto* menu = qobject_cast<QMenu*>(watched)) MenuLook::apply(*menu);
    // The event goes on to the menu, which still needs its own polishing.
    return false;
  }
};

}  // namespace

namespace MenuLook {

QString styleSheet() {
  return QStringLiteral(
             "QMenu { background-color: %1; color: %2; border: 1px solid %3; padding: 4px 0px; }"
             " QMenu::item { padding: 6px 20px 6px 26px; background: transparent; }"
             " QMenu::item:selected { background-color: %3; }"
             " QMenu::item:disabled { color: %4; }"
             " QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }"
             " QMenu::indicator { width: 13px; height: 13px; left: 8px; }")
      .arg(css(tile()), css(paper()), css(chip()), css(fade()));
}

void apply(QMenu& menu) {
  static const QString sheet = styleSheet();
  // Setting a style sheet or font makes Qt restyle the menu, so one that already has the look is
  // left alone.
  if (menu.styleSheet() != sheet) menu.setStyleSheet(sheet);
  if (menu.font() != uiFont(13)) menu.setFont(uiFont(13));
}

void install() {
  // Becomes null when the application deletes the filter it owns.
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installed) return;
  installed = new Filter(app);
  app->installEventFilter(installed);
}

}  // namespace MenuLook
