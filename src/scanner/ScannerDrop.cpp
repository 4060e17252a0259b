/*
 * Turns drags over a transparent overlay into one input and paints the box beneath it. Enter, move
 * and drop events all pass through `answer`, so what a drag is offered and what a drop does follow
 * one rule. The box lays out its texts twice, in `heightForWidth` and in `paintEvent`, with the
 * same fonts, widths and gaps; a change to one has to be made in the other. The target does not
 * light the box itself: its `changed` callback has to be connected to `setActive` from outside.
 */
#include "scanner/ScannerDrop.h"

#include "scanner/ScannerPage.h"
#include "ui/DropRule.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr int symbolSize = 21, gap = 6, pad = 16, boxMinimum = 112;

QFont titleFont() {
  return uiFont(14, QFont::DemiBold);
}
QFont noteFont() {
  return uiFont(12);
}

// Answers a drag by the rule: copy or link, set on the event itself, or refused.
bool answer(QDropEvent* event) {
  const Qt::DropAction op = DropRule::decide(event->mimeData(), event->possibleActions());
  if (op == Qt::IgnoreAction) {
    event->ignore();
    return false;
  }
  event->setDropAction(op);
  event->accept();
  return true;
}

}  // namespace

ScannerDropTarget::ScannerDropTarget(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  setAttribute(Qt::WA_TranslucentBackground);
}

void ScannerDropTarget::dragEnterEvent(QDragEnterEvent* event) {
  changed(answer(event));
}

// Qt would otherwise take the source's proposed action, which may be a move.
void ScannerDropTarget::dragMoveEvent(QDragMoveEvent* event) {
  answer(event);
}

void ScannerDropTarget::dragLeaveEvent(QDragLeaveEvent*) {
  changed(false);
}

void ScannerDropTarget::dropEvent(QDropEvent* event) {
  // Qt sends no leave event after a drop, so the highlight has to be ended here, also for a drop
  // that is then refused.
  changed(false);
  if (!answer(event)) return;
  const std::optional<DEXInput> input = DEXInput::dropped(DropRule::pasteboard(*event->mimeData()));
  // The source learns that nothing was read; the receiver still hears of the drop.
  if (!input) event->ignore();
  receive(input);
}

ScannerDropBox::ScannerDropBox(QWidget* parent) : QWidget(parent), area(new ScannerDropTarget(this)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(ScannerPage::dropBox(false).title);
}

void ScannerDropBox::setActive(bool on) {
  if (on == lit) return;
  lit = on;
  setAccessibleName(ScannerPage::dropBox(lit).title);
  update();
}

int ScannerDropBox::heightForWidth(int width) const {
  const ScannerPage::DropBox box = ScannerPage::dropBox(lit);
  const int inner = std::max(1, width - 2 * pad);
  const QRect title = QFontMetrics(titleFont()).boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, box.title);
  const QRect note = QFontMetrics(noteFont()).boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, box.note);
  // The parts other than text take 32 + 21 + 3 + 6 + 6 = 68, so the box stays at 112 until title
  // and note together are taller than 44.
  return std::max(boxMinimum, 2 * pad + symbolSize + 3 + gap + title.height() + gap + note.height());
}

QSize ScannerDropBox::sizeHint() const {
  return QSize(300, heightForWidth(300));
}

void ScannerDropBox::resizeEvent(QResizeEvent*) {
  area->setGeometry(rect());
}

void ScannerDropBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ScannerPage::DropBox box = ScannerPage::dropBox(lit);
  // Half the pen's width of 1.2, so that the border is not cut off at the widget's edge.
  const QRectF frame = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
  p.fillPath(curve(QRectF(rect())), lit ? withAlpha(ember(), 0.18) : dropBoxFill());
  QPen border(lit ? ember() : dropBoxBorder(), 1.2);
  // Qt measures dashes in pen widths; dividing by 1.2 gives dashes of 5 and gaps of 4 pixels.
  if (!lit) border.setDashPattern({5 / 1.2, 4 / 1.2});
  p.setPen(border);
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve(frame));

  const int inner = std::max(1, width() - 2 * pad);
  const QRect titleBox =
      QFontMetrics(titleFont()).boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap | Qt::AlignHCenter, box.title);
  const QRect noteBox =
      QFontMetrics(noteFont()).boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap | Qt::AlignHCenter, box.note);
  const int content = symbolSize + 3 + gap + titleBox.height() + gap + noteBox.height();
  // With texts 40 high in total, the content is 76, and in a box of 112 it starts at 18.
  int y = (height() - content) / 2;
  const QPixmap symbol = Symbols::pixmap(box.symbol, symbolSize, ember(), devicePixelRatioF());
  p.drawPixmap(QPointF((width() - symbolSize) / 2.0, y), symbol);
  y += symbolSize + 3 + gap;
  p.setPen(paper());
  p.setFont(titleFont());
  p.drawText(QRect(pad, y, inner, titleBox.height()), Qt::TextWordWrap | Qt::AlignHCenter, box.title);
  y += titleBox.height() + gap;
  p.setPen(fade());
  p.setFont(noteFont());
  p.drawText(QRect(pad, y, inner, noteBox.height()), Qt::TextWordWrap | Qt::AlignHCenter, box.note);
}
