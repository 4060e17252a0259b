#pragma once
// The status item: a tray icon whose left click toggles the panel and whose right click opens the
// command menu, built anew each time from the state of that moment.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;

enum class StatusClick { left, right };

enum class StatusAction { showMovie, dex, scanner, aimAtToken, toggleChrome, toggle, settings, openGuide, quit };

struct StatusMenuItem {
  QString title;
  StatusAction action;
  bool checked = false;
  bool enabled = true;
  bool operator==(const StatusMenuItem&) const = default;
};

struct StatusMenuState {
  bool lensKeyHeld = false;                   // the Alt+Shift+D registration is held: item 4 shows it as its hint
  bool bridgeOn = false;                      // the browser bridge's manifest is installed: item 5's check mark
  QString chrome = QStringLiteral("Chrome");  // how item 5 names the browser the bridge serves
};

// The menu's items in order.
QList<StatusMenuItem> statusMenuItems(StatusMenuState state);

class StatusItem final : public QObject {
  Q_OBJECT
public:
  explicit StatusItem(std::function<void(StatusClick)> clicked);
  ~StatusItem() override;

  // Opens a menu of `items` under the pointer; it is dropped again once it closes.
  void popUp(const QList<StatusMenuItem>& items, std::function<void(StatusAction)> chosen);
  void setToolTip(const QString& text);
  QString toolTip() const;
  // A tray host is there to show the icon.
  bool shown() const;
  // A short message from the tray, where a tray shows one; `message` keeps the latest asked for.
  void showMessage(const QString& title, const QString& text);
  QString message;

  QSystemTrayIcon* icon;
  QPointer<QMenu> menu;  // the open menu, while one is open
};
