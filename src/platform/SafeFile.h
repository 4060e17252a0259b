#pragma once
// Replacing a small file whole: a reader finds the old bytes or the new ones, never a mix, and
// once `replace` has said yes the new ones survive a power loss.

#include "platform/Clock.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace SafeFile {

// Writes `bytes` to a temporary file beside `path` ("<name>.XXXXXX"), syncs it, renames it over
// `path` (or over the file a symbolic link at `path` names) and syncs the folder. On any failure
// before the rename the file at `path` stays as it was; the error's text. `permissions` apply to
// the new file; without them it keeps the old file's.
std::optional<QString> replace(const QString& path, const QByteArray& bytes,
                               std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Removes the temporary files that `replace` left beside `path` when the process ended during a
// save: regular files of this user named as above and last changed over ten minutes before
// `now`, so that a save still running in another process keeps its own.
void removeLeftovers(const QString& path, Date now);

// The call that makes a file's or a folder's contents durable (fsync); tests swap it to watch
// or fail it. Returns the call it replaces.
using SyncCall = int (*)(int fd);
SyncCall setSyncCall(SyncCall call);

}  // namespace SafeFile
