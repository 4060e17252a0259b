#pragma once
// The borderless floating side panel. Its size and place come only from Controller::frame.

#include <QWidget>

class Panel final : public QWidget {
  Q_OBJECT
public:
  Panel();
  void setContent(QWidget* content);

  // The editing shortcuts of the panel's text fields, for keys the controller left alone: Ctrl
  // alone with V, C, A or X, while an editable field has the focus. True when it handled the key.
  bool performKeyEquivalent(int key, Qt::KeyboardModifiers modifiers);
};
