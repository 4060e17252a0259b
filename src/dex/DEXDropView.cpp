#include "dex/DEXDropView.h"

#include "model/RTFText.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

const QStringList richTypes{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};

// The title of a dragged link, from the forms browsers offer beside the URL.
std::optional<QString> linkTitle(const QMimeData& data) {
  if (data.hasFormat(QStringLiteral("text/x-moz-url"))) {
    const QByteArray raw = data.data(QStringLiteral("text/x-moz-url"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    const QStringList lines = text.split(u'\n');
    if (lines.size() >= 2) return lines[1];
  }
  if (data.hasFormat(QStringLiteral("_NETSCAPE_URL"))) {
    const QStringList lines = QString::fromUtf8(data.data(QStringLiteral("_NETSCAPE_URL"))).split(u'\n');
    if (lines.size() >= 2) return lines[1];
  }
  return std::nullopt;
}

QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

}  // namespace

DEXDropView::DEXDropView(bool l, QWidget* parent) : QWidget(parent), left(l) {
  setFixedSize(width, height);
  setAcceptDrops(true);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(QStringLiteral("DEX"));
}

Qt::DropAction DEXDropView::operation(Qt::DropActions offered) {
  if (offered & Qt::CopyAction) return Qt::CopyAction;
  if (offered & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

void DEXDropView::highlight(bool on) {
  if (on == lit) return;
  lit = on;
  update();
}

bool DEXDropView::accept(const PasteboardContents& board) {
  const std::optional<DEXInput> input = DEXInput::dropped(board);
  highlight(false);
  if (!input) return false;
  if (finish) finish(input);
  return true;
}

PasteboardContents DEXDropView::pasteboard(const QMimeData& data) {
  PasteboardContents board;
  const QList<QUrl> urls = data.urls();
  if (urls.size() > 1) {
    for (const QUrl& url : urls) {
      PasteboardContents::Item item;
      item.types << (url.isLocalFile() ? PasteboardContents::fileURL : PasteboardContents::url);
      board.items.append(item);
    }
    return board;
  }
  PasteboardContents::Item item;
  if (urls.size() == 1) {
    const QUrl& url = urls.first();
    if (url.isLocalFile()) item.types << PasteboardContents::fileURL;
    item.types << PasteboardContents::url;
    // The URL as the source wrote it: the first line of the uri list, not QUrl's rewriting.
    QString written = QString::fromUtf8(data.data(QStringLiteral("text/uri-list"))).split(u'\n').value(0).trimmed();
    if (written.isEmpty()) written = url.toString(QUrl::FullyEncoded);
    item.strings[PasteboardContents::url] = written;
    if (const auto title = linkTitle(data)) {
      item.types << PasteboardContents::urlName;
      item.strings[PasteboardContents::urlName] = *title;
    }
  }
  if (data.hasText()) {
    item.types << PasteboardContents::plainText;
    item.strings[PasteboardContents::plainText] = data.text();
  }
  for (const QString& type : richTypes)
    if (data.hasFormat(type)) {
      item.types << PasteboardContents::rtf;
      item.data[PasteboardContents::rtf] = data.data(type);
      break;
    }
  if (!item.types.isEmpty()) board.items.append(item);
  return board;
}

bool DEXDropView::acceptable(const QMimeData& data) {
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) return false;
  if (data.hasUrls() || data.hasText()) return true;
  for (const QString& type : richTypes)
    if (data.hasFormat(type)) return true;
  return false;
}

void DEXDropView::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  // Secure keyboard entry has no Linux counterpart, so it never refuses a drag here.
  if (!data || !acceptable(*data)) {
    event->ignore();
    return;
  }
  const Qt::DropAction op = operation(event->possibleActions());
  if (op == Qt::IgnoreAction) {
    event->ignore();
    return;
  }
  event->setDropAction(op);
  event->accept();
  highlight(true);
}

void DEXDropView::dragLeaveEvent(QDragLeaveEvent*) { highlight(false); }

void DEXDropView::dropEvent(QDropEvent* event) {
  const Qt::DropAction op = operation(event->possibleActions());
  if (!lit || op == Qt::IgnoreAction || !event->mimeData() || !accept(pasteboard(*event->mimeData()))) {
    highlight(false);
    event->ignore();
    return;
  }
  event->setDropAction(op);
  event->accept();
}

void DEXDropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tab(left ? 0 : width - 82, (height - 126) / 2.0, 82, 126);
  // Square corners against the screen edge, rounded ones away from it.
  QPainterPath shape;
  const double r = 25;
  if (left) {
    shape.moveTo(tab.left(), tab.top());
    shape.lineTo(tab.right() - r, tab.top());
    shape.quadTo(tab.right(), tab.top(), tab.right(), tab.top() + r);
    shape.lineTo(tab.right(), tab.bottom() - r);
    shape.quadTo(tab.right(), tab.bottom(), tab.right() - r, tab.bottom());
    shape.lineTo(tab.left(), tab.bottom());
  } else {
    shape.moveTo(tab.right(), tab.top());
    shape.lineTo(tab.left() + r, tab.top());
    shape.quadTo(tab.left(), tab.top(), tab.left(), tab.top() + r);
    shape.lineTo(tab.left(), tab.bottom() - r);
    shape.quadTo(tab.left(), tab.bottom(), tab.left() + r, tab.bottom());
    shape.lineTo(tab.right(), tab.bottom());
  }
  shape.closeSubpath();
  QColor glow(0x70, 0xE8, 0xC7);
  glow.setAlphaF(lit ? 0.38 : 0.16);
  p.setPen(QPen(glow, lit ? 8 : 5));
  p.drawPath(shape);
  p.setPen(QPen(rgb(0x70E8C7), 1.5));
  p.setBrush(rgb(lit ? 0x80F5CF : 0x142B28));
  p.drawPath(shape);

  const QColor ink = rgb(lit ? 0x0F2923 : 0x85F4D0);
  const QPointF c = tab.center();
  // A rising chart line over two axes, then "DEX".
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QRectF icon(c.x() - 11, c.y() - 26, 22, 20);
  p.drawPolyline(QPolygonF{icon.topLeft(), icon.bottomLeft(), icon.bottomRight()});
  p.drawPolyline(QPolygonF{{icon.left() + 4, icon.bottom() - 5}, {icon.left() + 10, icon.bottom() - 11},
                           {icon.left() + 14, icon.bottom() - 8}, {icon.right(), icon.top() + 2}});
  QFont font = p.font();
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(tab.left(), c.y() + 2, tab.width(), 24), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("DEX"));
}
