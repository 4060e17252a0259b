/*
 * Gives names and icons for paths of desktop entries, ordinary files and window classes, and
 * remembers both. Names are read at once, under a lock. Icons are read later: `icon` queues an
 * unknown path and returns an empty icon, a timer reads one path per turn of the event loop, and
 * `iconsLoaded` tells views to ask again. The icon state has no lock and belongs to the main
 * thread, where the timer runs.
 */
#include "platform/AppFiles.h"

#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

const QString windowClassScheme = QStringLiteral("wm-class:");

struct Names {
  std::mutex mutex;
  QHash<QString, QString> byPath;
};

Names& names() {
  static Names n;
  return n;
}

std::optional<DesktopEntry> entryAt(const QString& path) {
  if (!path.endsWith(u".desktop")) return std::nullopt;
  return DesktopEntries::parse(path, QFileInfo(path).fileName(), DesktopEntries::messagesLocale());
}

struct Icons {
  QHash<QString, QIcon> loaded;
  std::deque<QString> queue;
  bool scheduled = false;
  Stream<> done;

  void schedule() {
    // One pending timer is enough, since `step` schedules the next itself. Without an application
    // object the paths just stay queued.
    if (scheduled || queue.empty() || !QCoreApplication::instance()) return;
    scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { step(); });
  }

  void step() {
    scheduled = false;
    if (queue.empty()) return;
    const QString path = queue.front();
    queue.pop_front();
    QIcon icon = read(path);
    // Reading one pixmap now puts the theme's file in the cache, so the first paint finds it.
    if (!icon.isNull()) icon.pixmap(QSize(32, 32));
    // A null icon is stored too, so a path without one is not queued again at every paint.
    loaded.insert(path, icon);
    // Sent only when the queue is empty: three icons asked for together cause one redraw, not
    // three.
    if (queue.empty())
      done.send();
    else
      schedule();
  }

  static QIcon read(const QString& path) {
    // Nothing on disk; the theme may still have an icon under the class's name.
    if (AppFiles::isWindowClassPath(path)) return QIcon::fromTheme(path.mid(windowClassScheme.size()).toLower());
    if (std::optional<DesktopEntry> entry = entryAt(path)) {
      if (QDir::isAbsolutePath(entry->icon)) return QIcon(entry->icon);
      if (!entry->icon.isEmpty()) {
        QIcon themed = QIcon::fromTheme(entry->icon);
        if (!themed.isNull()) return themed;
      }
      return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull()) themed = QIcon::fromTheme(type.genericIconName());
    return themed;
  }
};

Icons& icons() {
  static Icons i;
  return i;
}

}  // namespace

namespace AppFiles {

QString displayName(const QString& path) {
  Names& n = names();
  {
    std::lock_guard lock(n.mutex);
    auto it = n.byPath.constFind(path);
    if (it != n.byPath.constEnd()) return *it;
  }
  const std::optional<DesktopEntry> entry = entryAt(path);
  // "wm-class:Foo" gives "Foo", a readable desktop entry its own name, and "/a/report.tar.gz"
  // gives "report.tar". The lock is not held while the file is read, so two threads may both read
  // it; the later insert stands.
  const QString name = isWindowClassPath(path) ? path.mid(windowClassScheme.size())
                       : entry                 ? entry->name
                                               : QFileInfo(path).completeBaseName();
  std::lock_guard lock(n.mutex);
  n.byPath.insert(path, name);
  return name;
}

void rememberNames(const std::vector<std::pair<QString, QString>>& pathsAndNames) {
  Names& n = names();
  std::lock_guard lock(n.mutex);
  for (const auto& [path, name] : pathsAndNames) n.byPath.insert(path, name);
}

QIcon icon(const QString& path) {
  Icons& i = icons();
  auto it = i.loaded.constFind(path);
  if (it != i.loaded.constEnd()) return *it;
  if (std::find(i.queue.begin(), i.queue.end(), path) == i.queue.end()) i.queue.push_back(path);
  i.schedule();
  return {};
}

Stream<>& iconsLoaded() {
  return icons().done;
}

void rememberIcon(const QString& path, const QIcon& icon) {
  Icons& i = icons();
  i.loaded.insert(path, icon);
  // A path left in the queue would be read later and its result would replace the icon given here.
  i.queue.erase(std::remove(i.queue.begin(), i.queue.end(), path), i.queue.end());
  // Views drew the old icon (or none); they draw again on this.
  i.done.send();
}

QString windowClassPath(const QString& windowClass) {
  return windowClassScheme + windowClass;
}

bool isWindowClassPath(const QString& path) {
  return path.startsWith(windowClassScheme);
}

}  // namespace AppFiles
