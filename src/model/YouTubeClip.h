#pragma once
// One playable video of the public video service: an 11-character id and a start second.
// A clip exists only in a valid state: every way of making one ends in `make`.

#include "platform/WebRequest.h"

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

  // A link to a clip: the short link, the main host's watch, embed, shorts and live pages, or the
  // privacy-enhanced embed page; http or https, no user, password or port; the start from "t" or
  // "start" (or a "t=" fragment). At most 2048 bytes, no white space or backslash anywhere.
  static std::optional<YouTubeClip> from(const QString& link);
  // Seconds from "90", "90s", "1m30s" or "1h2m3s" (units in that order, each once); none for
  // anything else or a text over 12 bytes. No upper limit on the total here.
  static std::optional<qint64> seconds(const QString& text);

  // The watch address: the main host's "www." form, "v=" and the id, and "&t=<start>s" after a
  // start. Reading it back gives the same clip.
  QString address() const;
  // The privacy-enhanced embedded player: the embed host's "www." form, "/embed/<id>" with
  // "playsinline=1&controls=1" and "&start=<start>" after a start, a 22 s time-out, and a
  // "Referer" of "https://<bundle identifier>/" when the build has an identifier.
  WebRequest request() const;
  static constexpr int requestTimeout = 22;  // seconds

  QString id;
  qint64 start = 0;

  bool operator==(const YouTubeClip&) const = default;

private:
  YouTubeClip(QString i, qint64 s) : id(std::move(i)), start(s) {}
};
