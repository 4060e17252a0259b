#include "dex/DEXDropView.h"

#include "dex/DEXTab.h"

#include "model/RTFText.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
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
  DEXTab{left, lit}.paint(p, QRectF(rect()));
}
