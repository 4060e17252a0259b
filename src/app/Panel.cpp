/*
 * A frameless, translucent, always-on-top window that holds the content and keeps its outline in
 * step with its size. setOutline and resizeEvent both end in applyShape, which passes the stored
 * side and shape flag to EdgeShape. Editing shortcuts go straight to whichever text field has the
 * focus.
 */
#include "app/Panel.h"

#include "ui/EdgeShape.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

Panel::Panel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("Veltrax"));
  // Replaced on every show.
  setGeometry(0, 0, 317, 614);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void Panel::setContent(QWidget* content) {
  // The content never sizes the window.
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout()->addWidget(content);
}

void Panel::setOutline(Outline outline) {
  // An unchanged outline skips the reshaping; a new size still gets it through resizeEvent.
  if (outline.right == right && outline.shaped == shaped) return;
  right = outline.right;
  shaped = outline.shaped;
  applyShape();
}

void Panel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyShape();
}

void Panel::applyShape() {
  EdgeShape{right}.shape(*this, shaped);
}

bool Panel::performKeyEquivalent(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag is masked out before the comparison, so Ctrl+Shift+V is turned down but a
  // keypad flag beside Ctrl is not.
  if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  auto edit = [key](auto* field) {
    switch (key) {
      case Qt::Key_V:
        field->paste();
        return true;
      case Qt::Key_C:
        field->copy();
        return true;
      case Qt::Key_A:
        field->selectAll();
        return true;
      case Qt::Key_X:
        field->cut();
        return true;
      default:
        return false;
    }
  };
  // With no focused widget every cast below gives null and the key is reported as unhandled.
  QWidget* focus = focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) return edit(line);
  if (auto* text = qobject_cast<QTextEdit*>(focus); text && !text->isReadOnly()) return edit(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus); plain && !plain->isReadOnly()) return edit(plain);
  return false;
}
