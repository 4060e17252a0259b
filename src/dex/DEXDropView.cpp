/*
 * Answers the drag events over the tab and turns a drop into one DEXInput. Entering with
 * acceptable data lights the tab, leaving or dropping puts it out, and `lit` doubles as the
 * condition for taking a drop. `accept` passes the input to `finish`, which the owner sets.
 */
#include "dex/DEXDropView.h"

#include "dex/DEXTab.h"
#include "ui/DropRule.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

DEXDropView::DEXDropView(bool l, QWidget* parent) : QWidget(parent), left(l) {
  setFixedSize(width, height);
  setAcceptDrops(true);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(QStringLiteral("DEX"));
}

void DEXDropView::highlight(bool on) {
  if (on == lit) return;
  lit = on;
  update();
}

bool DEXDropView::accept(const PasteboardContents& board) {
  const std::optional<DEXInput> input = DEXInput::dropped(board);
  // Put out before `finish` runs, so the owner no longer sees a hot view and needn't hold the
  // panel open.
  highlight(false);
  if (!input) return false;
  if (finish) finish(input);
  return true;
}

void DEXDropView::dragEnterEvent(QDragEnterEvent* event) {
  const Qt::DropAction op = DropRule::decide(event->mimeData(), event->possibleActions());
  if (op == Qt::IgnoreAction) {
    event->ignore();
    return;
  }
  // Set before a plain `accept`: `acceptProposedAction` would put the source's own proposal back.
  event->setDropAction(op);
  event->accept();
  highlight(true);
}

// Each move answers again: Qt would otherwise take the source's proposed action, a move.
void DEXDropView::dragMoveEvent(QDragMoveEvent* event) {
  const Qt::DropAction op = DropRule::decide(event->mimeData(), event->possibleActions());
  if (op == Qt::IgnoreAction) {
    event->ignore();
    return;
  }
  event->setDropAction(op);
  event->accept();
}

void DEXDropView::dragLeaveEvent(QDragLeaveEvent*) {
  highlight(false);
}

void DEXDropView::dropEvent(QDropEvent* event) {
  const Qt::DropAction op = DropRule::decide(event->mimeData(), event->possibleActions());
  // `accept` stands last because it already delivers the input; the cheaper refusals must come
  // before it.
  if (!lit || op == Qt::IgnoreAction || !accept(DropRule::pasteboard(*event->mimeData()))) {
    highlight(false);
    event->ignore();
    return;
  }
  event->setDropAction(op);
  event->accept();
}

void DEXDropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DEXTab{left, lit}.paint(p, QRectF(rect()));
}
