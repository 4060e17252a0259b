#pragma once
// The tray icon standing for the status item. A click toggles the panel; the menu comes later.

#include <QObject>

class QSystemTrayIcon;

class StatusItem final : public QObject {
  Q_OBJECT
public:
  explicit StatusItem(std::function<void()> clicked);
  ~StatusItem() override;
  QSystemTrayIcon* icon;
};
