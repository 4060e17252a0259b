#pragma once
// The accessibility card: whether the app may read other applications, and, when it may not, a
// button that turns the session's accessibility on. It asks afresh every 2 seconds.

#include "platform/AccessibilityTrust.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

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

private:
  Ask ask;
  QLabel* text;
  QPushButton* button;
};
