/*
 * Frames the player's content in a floating window and turns what the user does there into two
 * callbacks, `activity` and `cancel`. trackPointer() puts the window on the application as an
 * event filter; from then on, mouse, wheel, enter and key events that reach the window's QWindow
 * are looked at before a child gets them. Pointer events go on to their child, while a key that
 * matches a shortcut is carried out here and stops. Outline changes and resizes both end in
 * applyShape().
 */
#include "video/MovieWindow.h"

#include "ui/EdgeShape.h"
#include "video/MovieInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

MovieWindow::MovieWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowTitle(QStringLiteral("Veltrax Video"));
  // Replaced by the first placement.
  setGeometry(0, 0, 480, 290);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

MovieWindow::~MovieWindow() {
  qApp->removeEventFilter(this);
}

void MovieWindow::setContent(QWidget* content) {
  // The content never sizes the window: only the player's placement does.
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout()->addWidget(content);
}

void MovieWindow::trackPointer(QWidget* view) {
  // A null `view` turns the filter's work off, although the filter itself stays installed.
  pointerArea = view;
  setMouseTracking(true);
  if (view) view->setMouseTracking(true);
  qApp->installEventFilter(this);
}

void MovieWindow::setOutline(bool onRight, bool shape) {
  if (onRight == right && shape == shaped) return;
  right = onRight;
  shaped = shape;
  applyShape();
}

// The shape has to follow the size too, and setOutline() returns early when side and mode are
// unchanged.
void MovieWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyShape();
}

void MovieWindow::applyShape() {
  EdgeShape{right}.shape(*this, shaped);
}

bool MovieWindow::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the window passes its QWindow first, whichever child it is for.
  if (!pointerArea || watched != windowHandle()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (MovieInput::activity(event->type(), mouse->button(), mouse->buttons(), 0)) activity();
      return false;
    }
    case QEvent::Wheel:
    case QEvent::Enter:
      activity();
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (MovieInput::activity(event->type(), Qt::NoButton, Qt::NoButton, key->key())) activity();
      // Activity is reported first, since a close shortcut ends the player. True keeps the key
      // from the focused child; false lets it travel on.
      return keyEquivalent(key);
    }
    default:
      return false;
  }
}

bool MovieWindow::keyEquivalent(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  auto* line = qobject_cast<QLineEdit*>(focus);
  auto* text = qobject_cast<QTextEdit*>(focus);
  auto* plain = qobject_cast<QPlainTextEdit*>(focus);
  const MovieInput::Key action =
      MovieInput::key(event->key(), event->modifiers(), event->nativeModifiers(), line || text || plain);
  if (action == MovieInput::Key::pass) return false;
  if (action == MovieInput::Key::close) {
    cancel();
    return true;
  }
  // The three field classes share no base class with these edit methods, so a generic lambda is
  // instantiated for each.
  auto edit = [action](auto* field) {
    switch (action) {
      case MovieInput::Key::paste:
        field->paste();
        break;
      case MovieInput::Key::copy:
        field->copy();
        break;
      case MovieInput::Key::selectAll:
        field->selectAll();
        break;
      case MovieInput::Key::cut:
        field->cut();
        break;
      default:
        break;
    }
    return true;
  };
  if (line) return edit(line);
  if (text) return edit(text);
  return edit(plain);
}

void MovieWindow::keyPressEvent(QKeyEvent* event) {
  // Escape that no child took.
  if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}
