#pragma once
// Heavy libraries that only some actions need live in modules beside the executable, loaded on
// first use, so that a run that never takes those actions never maps them.

#include <QString>

namespace Module {

// The address of `symbol` in the module `fileName` in the executable's own folder (read from
// /proc/self/exe), loading the module on the first call. None when it is missing or does not
// load; the loader's reason goes to standard error once. Any thread.
void* symbol(const QString& fileName, const char* symbol);
// The same for the module file at `path`; tests name the build's own.
void* symbolAt(const QString& path, const char* symbol);
// Where the module `fileName` is looked for: the executable's folder; empty when it is unknown.
QString besideExecutable(const QString& fileName);

}  // namespace Module
