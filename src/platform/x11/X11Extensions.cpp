#include "platform/x11/X11Extensions.h"

#include <dlfcn.h>

namespace X11Extensions {

// Local: the functions are reached through the tables alone, and nothing else binds to them.
Library::Library(const char* soname) : handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

Library::~Library() {
  if (handle && missing) dlclose(handle);
}

void* Library::find(const char* name) {
  void* address = handle ? dlsym(handle, name) : nullptr;
  if (!address) missing = true;
  return address;
}

}  // namespace X11Extensions
