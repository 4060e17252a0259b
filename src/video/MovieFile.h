#pragma once
// The local movie files the player takes: MP4, MOV and M4V, regular files whose content is an
// ISO or QuickTime movie that pulls no media from other files, that the media backend can
// play and that has a picture.

#include "platform/MoviePlayer.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

namespace MovieFile {

// "mp4", "mov", "m4v", in this order.
const QStringList& extensions();
// The content type of each extension, in the same order; one the desktop cannot map is left out.
QStringList types();

// Whether the content is an ISO or QuickTime movie that needs no other file: its first box is
// one such a movie may begin with, every box header reads, it holds no more boxes than any real
// movie (100000), and it holds no data reference to another file (a `dref` entry without the
// self-reference flag, in a track or in user data) and no reference movie (`rmra`). The decoder
// probes content, not names: a playlist named .mp4 would play the files it lists.
bool selfContained(QIODevice& file);

// The check of a chosen file. `done` runs on `context`'s thread with the URL when the file
// passes, none when it fails; never when `token` is cancelled first. The file's content is read
// on another thread, then a player of `makePlayer` reads the movie as playback would; without a
// player (the decoder cannot be loaded) every file fails.
using Check = std::function<void(const QUrl& url, CancelToken token, std::function<void(std::optional<QUrl>)> done)>;
void validatedAsset(const QUrl& url, CancelToken token, QObject* context, MoviePlayer::Factory makePlayer,
                    std::function<void(std::optional<QUrl>)> done);

}  // namespace MovieFile
