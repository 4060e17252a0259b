#include "platform/LensWindow.h"

#include <QKeyEvent>

LensWindow::LensWindow(Kind k) : QWidget(nullptr), kind(k) {
  Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
  if (kind == Kind::keyed) {
    flags |= Qt::Tool;
  } else {
    // Outside the window manager's reach, it can neither be activated nor raise itself over the
    // application under it.
    flags |= Qt::ToolTip | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  if (kind == Kind::passive) flags |= Qt::WindowTransparentForInput;
  setWindowFlags(flags);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(kind == Kind::keyed ? Qt::StrongFocus : Qt::NoFocus);
}

void LensWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (cancel) cancel();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
