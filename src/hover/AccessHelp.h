#pragma once
// The accessibility card: whether the app may read other applications, and, when it may not, a
// button that turns the session's accessibility on. It asks afresh every 2 seconds while it is on
// screen.

#include "platform/AccessibilityTrust.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class AccessHelp final : public QWidget {
public:
  struct Look {
    bool granted;
    QString text;
    QString spoken;  // the text without its symbol, as a screen reader reads it
  };
  static Look look(bool trusted);
  // The button's action: nothing in demo and test runs.
  static void openSettings();

  // `ask` hands a fresh answer of the trust check to its callback.
  using Ask = std::function<void(std::function<void(bool)>)>;
  explicit AccessHelp(Ask ask = &AccessibilityTrust::refresh, QWidget* parent = nullptr);
  void refresh();
  void show(bool trusted);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  Ask ask;
  QLabel* text;
  QPushButton* button;
  QTimer* poll;
};
