#pragma once
// What the desktop shows for an application or file path: its name and its icon. Applications
// are desktop entries, so an entry's path shows the entry's Name and Icon.

#include "platform/Observable.h"

#include <QIcon>
#include <QString>

#include <utility>
#include <vector>

namespace AppFiles {
// A desktop entry's Name in the user's language; for any other path the last path component
// without its extension. Cached per path; safe on any thread.
QString displayName(const QString& path);
// Names already read elsewhere (the workspace's index of entries), so no entry is read twice.
void rememberNames(const std::vector<std::pair<QString, QString>>& pathsAndNames);

// An application that no desktop entry describes goes by its window class: a path that names no
// file ("wm-class:XClock"), shown with the class as its name and its window's own icon.
QString windowClassPath(const QString& windowClass);
bool isWindowClassPath(const QString& path);

// The entry's Icon from the user's icon theme, or the icon of the file's type. Main thread.
// Loaded lazily and never while drawing: the first request gives a null icon and queues the load,
// which runs one icon per turn of the event loop; `iconsLoaded` fires when the queue is empty.
QIcon icon(const QString& path);
Stream<>& iconsLoaded();
// An icon found elsewhere (a window's own), which `icon` gives for `path` from now on. Main thread.
void rememberIcon(const QString& path, const QIcon& icon);
}  // namespace AppFiles
