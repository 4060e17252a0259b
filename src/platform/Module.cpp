#include "platform/Module.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

#include <dlfcn.h>

void* Module::symbol(const QString& fileName, const char* name) {
  // A module that failed stays failed: a second attempt would only print the reason again.
  static QHash<QString, void*> loaded;
  auto held = loaded.constFind(fileName);
  if (held == loaded.cend()) {
    const QString folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(fileName));
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::fprintf(stderr, "Veltrax: %s\n", dlerror());
    held = loaded.insert(fileName, handle);
  }
  if (!*held) return nullptr;
  return dlsym(*held, name);
}
