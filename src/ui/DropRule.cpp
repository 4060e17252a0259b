#include "ui/DropRule.h"

#include "platform/SecureInput.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace DropRule {

namespace {

const QStringList richTypes{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
// Chromium hands out a link that a page may not give away, a local file's above all, as this
// stand-in, with the link's own URL as the text.
const QString withheldLink = QStringLiteral("about:blank#blocked");

bool fileLink(const QUrl& url) {
  return url.isLocalFile() || url.toString() == withheldLink;
}

const QStringList linkForms{QStringLiteral("text/x-moz-url"), QStringLiteral("_NETSCAPE_URL")};

// The lines of a link form that browsers write beside the uri list: the link, then its title.
QStringList linkLines(const QMimeData& data, const QString& form) {
  if (!data.hasFormat(form)) return {};
  const QByteArray raw = data.data(form);
  // Mozilla's form is UTF-16.
  const QString text = form == linkForms[0]
                           ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                           : QString::fromUtf8(raw);
  return text.split(u'\n');
}

// The title of a dragged link, from the forms browsers offer beside the URL.
std::optional<QString> linkTitle(const QMimeData& data) {
  for (const QString& form : linkForms)
    if (const QStringList lines = linkLines(data, form); lines.size() >= 2) return lines[1];
  return std::nullopt;
}

// A file named in a browser's own link form, which Qt's list of URLs leaves out.
bool namesFile(const QMimeData& data) {
  return std::any_of(linkForms.begin(), linkForms.end(), [&](const QString& form) {
    const QStringList lines = linkLines(data, form);
    return !lines.isEmpty() && fileLink(QUrl(lines[0].trimmed()));
  });
}

}  // namespace

PasteboardContents pasteboard(const QMimeData& data) {
  PasteboardContents board;
  const QList<QUrl> urls = data.urls();
  if (urls.size() > 1) {
    for (const QUrl& url : urls) {
      PasteboardContents::Item item;
      item.types << (fileLink(url) ? PasteboardContents::fileURL : PasteboardContents::url);
      board.items.append(item);
    }
    return board;
  }
  PasteboardContents::Item item;
  if (urls.size() == 1) {
    const QUrl& url = urls.first();
    if (fileLink(url)) item.types << PasteboardContents::fileURL;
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
  if (!item.has(PasteboardContents::fileURL) && namesFile(data)) item.types << PasteboardContents::fileURL;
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

bool acceptable(const PasteboardContents& board) {
  if (board.general) return false;
  bool offered = false;
  for (const PasteboardContents::Item& item : board.items) {
    if (item.has(PasteboardContents::fileURL)) return false;
    offered = offered || item.has(PasteboardContents::url) || item.has(PasteboardContents::plainText) ||
              item.has(PasteboardContents::rtf);
  }
  return offered;
}

bool acceptable(const QMimeData& data) {
  return acceptable(pasteboard(data));
}

Qt::DropAction operation(Qt::DropActions offered) {
  if (offered & Qt::CopyAction) return Qt::CopyAction;
  if (offered & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

Qt::DropAction decide(const QMimeData* data, Qt::DropActions offered) {
  if (secureEventInput() || !data || !acceptable(*data)) return Qt::IgnoreAction;
  return operation(offered);
}

}  // namespace DropRule
