#pragma once
// One playable video of the public video service: an 11-character id and a start second.
// A clip exists only in a valid state: every way of making one ends in `make`.

#include <QByteArray>
#include <QString>

#include <optional>

class YouTubeClip {
public:
  static constexpr qint64 maxStart = 604800;  // seven days
  static constexpr qsizetype maxMessage = 96;

  // The clip when `id` is 11 of A–Z, a–z, 0–9, "-" and "_" and `start` lies in 0...maxStart.
  static std::optional<YouTubeClip> make(const QString& id, qint64 start);

  // The clip message of the browser extension: at most 96 bytes of a JSON object with exactly
  // the string members "youtube" (the id) and "start" (seconds in plain decimal: no sign, no
  // leading zero, no spaces).
  static std::optional<YouTubeClip> chrome(const QByteArray& message);

  // A link to a video. The link rules come with the side player; until then no text is one.
  static std::optional<YouTubeClip> from(const QString&) { return std::nullopt; }

  QString id;
  qint64 start = 0;

  bool operator==(const YouTubeClip&) const = default;

private:
  YouTubeClip(QString i, qint64 s) : id(std::move(i)), start(s) {}
};
