/*
 * Builds the scrolling body of a page in nested layers: an edge-to-edge layout on the page holds a
 * scroll area, whose content widget carries the stack that callers fill. slimScrollBars() styles
 * the area's vertical bar from the theme colours and can also be applied to an area built
 * elsewhere.
 */
#include "ui/ScrollPage.h"

#include "ui/Theme.h"

#include <QScrollArea>
#include <QScrollBar>

QVBoxLayout* scrollPage(QWidget* page, int spacing, QScrollArea** area) {
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  slimScrollBars(scroll);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget();
  content->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(8, 0, 8, 0);
  stack->setSpacing(spacing);
  // The content is created without a parent; setWidget() makes the scroll area its owner. Its
  // layout is already in place, as QScrollArea requires.
  scroll->setWidget(content);
  outer->addWidget(scroll);
  if (area) *area = scroll;
  return stack;
}

void slimScrollBars(QScrollArea* area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only the bar is styled: a style sheet on the area would give its content a light background.
  area->verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                     "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
          .arg(css(paper(), 0.22)));
}
