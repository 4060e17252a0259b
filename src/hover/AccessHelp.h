#pragma once
// The accessibility card: whether the app may read other applications, and, when it may not, a
// button that turns the session's accessibility on. It asks afresh every 2 seconds.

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
  };
  static Look look(bool trusted);
  // The button's action: nothing in demo and test runs.
  static void openSettings();

  explicit AccessHelp(std::function<bool()> trusted, QWidget* parent = nullptr);
  void refresh();

private:
  std::function<bool()> trusted;
  QLabel* text;
  QPushButton* button;
};
