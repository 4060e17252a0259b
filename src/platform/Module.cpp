#include "platform/Module.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <mutex>

#include <dlfcn.h>

QString Module::besideExecutable(const QString& fileName) {
  const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (self.isEmpty()) return QString();
  return QDir(QFileInfo(self).absolutePath()).filePath(fileName);
}

void* Module::symbolAt(const QString& path, const char* name) {
  // A module that failed stays failed: a second attempt would only print the reason again. The
  // recogniser loads from its worker threads, the web engine from the main one.
  static std::mutex lock;
  static QHash<QString, void*> loaded;
  const std::lock_guard hold(lock);
  auto held = loaded.constFind(path);
  if (held == loaded.cend()) {
    void* handle = path.isEmpty() ? nullptr : dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      std::fprintf(stderr, "Veltrax: %s\n", path.isEmpty() ? "the executable's folder is unknown" : dlerror());
    held = loaded.insert(path, handle);
  }
  if (!*held) return nullptr;
  return dlsym(*held, name);
}

void Module::refusedVersion(const QString& path) {
  std::fprintf(stderr, "Veltrax: %s: built for another version of the app\n", QFile::encodeName(path).constData());
}

void* Module::symbol(const QString& fileName, const char* name) {
  return symbolAt(besideExecutable(fileName), name);
}
