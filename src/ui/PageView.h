#pragma once
// A view of the panel: drawn again from the model each time the root view refreshes while it is
// shown. Views keep no model state of their own; `render` reads what it needs every time.

#include <QWidget>

class PageView : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  virtual void render() = 0;
};
