#pragma once
// The root view of the side panel. It draws from the model and reports user actions only
// through the model. For now it shows the page and the notice line; the pages come with the
// panel shell.

#include <QWidget>

class Model;
class QLabel;

class Deck final : public QWidget {
  Q_OBJECT
public:
  Deck(Model& m, QWidget* parent = nullptr);
  Model& m;

private:
  void refresh();
  QLabel* title;
  QLabel* notice;
  bool refreshQueued = false;
};
