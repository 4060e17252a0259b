/*
 * Screens picture bytes from the cheapest test to the dearest: byte count, signature, decoder
 * check, declared dimensions, and only then the full decode and scaling.
 */
#include "platform/Thumbnail.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The file type from the first bytes, whatever image plugins Qt has: only these four are read.
QByteArray pictureType(const QByteArray& data) {
  if (data.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (data.startsWith("\xFF\xD8\xFF")) return "jpeg";
  if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return "gif";
  if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return "webp";
  return {};
}

}  // namespace

std::optional<QImage> pictureThumbnail(const QByteArray& data) {
  if (data.isEmpty() || data.size() > maxPictureBytes) return std::nullopt;
  const QByteArray type = pictureType(data);
  if (type.isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, type);
  // Passing true would make the reader ignore `type` and pick a plugin from the bytes alone.
  reader.setDecideFormatFromContent(false);
  if (!reader.canRead()) return std::nullopt;
  const QSize size = reader.size();
  const qint64 w = size.width(), h = size.height();
  // An unknown size is -1 by -1 and fails here too. The area has its own limit: 4096 x 4096 just
  // passes, 6144 x 6144 does not.
  if (w < 8 || h < 8 || w > 6144 || h > 6144 || w * h > 16'777'216) return std::nullopt;
  // Judged before the EXIF turn: 1500 x 500 gets 768 and becomes 768 x 256, while 1000 x 1000 gets
  // 384.
  const int limit = 2 * h < w ? 768 : 384;
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  if (image.width() > limit || image.height() > limit)
    image = image.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}
