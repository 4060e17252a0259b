#pragma once
// The borderless floating side panel. Its size and place come only from Controller::frame.

#include <QWidget>

class Panel final : public QWidget {
  Q_OBJECT
public:
  Panel();
  void setContent(QWidget* content);

  static constexpr int width = 317;
  static constexpr int height = 614;
};
