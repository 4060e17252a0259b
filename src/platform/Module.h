#pragma once
// Heavy libraries that only some actions need live in modules beside the executable, loaded on
// first use, so that a run that never takes those actions never maps them.

#include <QString>

#include <utility>

namespace Module {

// The address of `symbol` in the module `fileName` in the executable's own folder (read from
// /proc/self/exe), loading the module on the first call. None when it is missing or does not
// load; the loader's reason goes to standard error once. Any thread.
void* symbol(const QString& fileName, const char* symbol);
// The same for the module file at `path`; tests name the build's own.
void* symbolAt(const QString& path, const char* symbol);
// Where the module `fileName` is looked for: the executable's folder; empty when it is unknown.
QString besideExecutable(const QString& fileName);
// `chosen` when a test or caller named a module, else the module `fileName` beside the executable.
inline QString chosenOrBeside(const QString& chosen, const char* fileName) {
  return chosen.isEmpty() ? besideExecutable(QString::fromLatin1(fileName)) : chosen;
}

// Says on standard error that the module at `path` was built for another version of the app.
void refusedVersion(const QString& path);

// What the entry `entryName` of the module at `path` makes when called with `version` and `args`;
// none when the module is missing or refuses the version (which is said once here). The module
// stays loaded for the rest of the process: what it makes lives in it.
template <class T, class... Args>
T* create(const QString& path, const char* entryName, int version, Args&&... args) {
  using Entry = T* (*)(int, Args...);
  const auto entry = reinterpret_cast<Entry>(symbolAt(path, entryName));
  T* made = entry ? entry(version, std::forward<Args>(args)...) : nullptr;
  if (entry && !made) refusedVersion(path);
  return made;
}

}  // namespace Module
