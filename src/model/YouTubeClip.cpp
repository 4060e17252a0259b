#include "model/YouTubeClip.h"

#include "platform/JsonStrings.h"

#include <algorithm>
#include <charconv>

namespace {

bool isIDChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}

// The number only when writing it back in base 10 gives the same text.
std::optional<qint64> canonicalInteger(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  qint64 value = 0;
  const char* end = bytes.constData() + bytes.size();
  const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  char written[24];
  const auto out = std::to_chars(written, written + sizeof written, value);
  if (QByteArrayView(written, out.ptr - written) != QByteArrayView(bytes)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<YouTubeClip> YouTubeClip::make(const QString& id, qint64 start) {
  if (id.size() != 11 || !std::all_of(id.begin(), id.end(), isIDChar)) return std::nullopt;
  if (start < 0 || start > maxStart) return std::nullopt;
  return YouTubeClip(id, start);
}

std::optional<YouTubeClip> YouTubeClip::chrome(const QByteArray& message) {
  if (message.size() > maxMessage) return std::nullopt;
  const auto members = jsonStringObject(message);
  if (!members || members->size() != 2) return std::nullopt;
  const auto id = members->constFind(QStringLiteral("youtube"));
  const auto start = members->constFind(QStringLiteral("start"));
  if (id == members->cend() || start == members->cend()) return std::nullopt;
  const std::optional<qint64> seconds = canonicalInteger(*start);
  if (!seconds) return std::nullopt;
  return make(*id, *seconds);
}
