#pragma once
// The borderless floating side panel. Its size and place come only from Controller::frame.

#include <QWidget>

class Panel final : public QWidget {
  Q_OBJECT
public:
  Panel();
  void setContent(QWidget* content);

  // The window's outline, with the straight side at the right when `right`. With `shaped` (no
  // compositor draws the see-through corners) the window itself takes that shape; without it
  // the window stays a translucent rectangle, whose edges the content antialiases.
  struct Outline {
    bool right = false;
    bool shaped = false;
  };
  void setOutline(Outline outline);

  // The editing shortcuts of the panel's text fields, for keys the controller left alone: Ctrl
  // alone with V, C, A or X, while an editable field has the focus. True when it handled the key.
  bool performKeyEquivalent(int key, Qt::KeyboardModifiers modifiers);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyShape();

  bool right = false;
  bool shaped = false;
};
