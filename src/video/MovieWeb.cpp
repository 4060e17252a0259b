/*
 * Hosts one borrowed widget at a time in a margin-free layout, and gives up the old one only while
 * it is still its child.
 */
#include "video/MovieWeb.h"

#include <QVBoxLayout>

MovieWeb::MovieWeb(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void MovieWeb::setView(QWidget* view) {
  if (view == shown) return;
  if (shown && shown->parent() == this) {
    layout()->removeWidget(shown);
    shown->hide();
    shown->setParent(nullptr);
  }
  shown = view;
  if (!view) return;
  layout()->addWidget(view);
  view->show();
}
