#pragma once
// Heavy libraries that only some actions need live in modules beside the executable, loaded on
// first use, so that a run that never takes those actions never maps them.

#include <QString>

namespace Module {

// The address of `symbol` in the module `fileName` in the executable's own folder (read from
// /proc/self/exe), loading the module on the first call. None when it is missing or does not
// load; the loader's reason goes to standard error once. Main thread only.
void* symbol(const QString& fileName, const char* symbol);

}  // namespace Module
